/*
 * Implements the application object. The constructor reads the deployment file, the machine
 * records and the settings store from the data folder, then installs the text interface for screen
 * readers. The setting calls file every key under the "Logon" section. Each service accessor
 * creates its service only on the first call and only when its pointer is still empty, so a test
 * can put its own recording device in place first. The picture store is built on the download
 * service, so it always asks for that service first.
 */
#include "app/App.h"

#include <QSettings>

#include "core/Bzip2Library.h"
#include "core/DataFolder.h"
#include "platform/DesktopNotifier.h"
#include "sound/SdlMedia.h"
#include "speech/SpeechEngine.h"
#include "downloads/Downloads.h"
#include "downloads/PictureStore.h"
#include "text/TextAccess.h"

namespace gr {

namespace {
// Every key lives in the "Logon" group: the key "Width" is stored and read as "Logon/Width".
QString LogonKey(const QString& key) { return QStringLiteral("Logon/") + key; }
} // namespace

// The members are initialised in the order the class declares them, so Deployment and Machine can
// read dataFolder but must not depend on Settings, which is opened last.
App::App(Platform platform_, const QString& dataFolder)
    : platform(platform_), DataFolder(dataFolder), Deployment(LoadDeployment(dataFolder)),
      Machine(MachineStorePath(dataFolder)), Bzip2Library(kBzip2LibraryName),
      Settings(OpenSettingsStore(dataFolder)) {
    // A screen reader reads the game text through our own interface of the text display.
    InstallTextAccess();
}

App::~App() = default;

QString App::GetSetting(const QString& key, const QString& def) const {
    const QVariant value = Settings->value(LogonKey(key));
    // An absent key gives an invalid QVariant and returns def. A key saved as an empty string is
    // valid, so it reads back as empty, not as def.
    return value.isValid() ? value.toString() : def;
}

void App::SaveSetting(const QString& key, const QString& value) { Settings->setValue(LogonKey(key), value); }

void App::RemoveSetting(const QString& key) { Settings->remove(LogonKey(key)); }

// Writes pending changes to permanent storage. main's ending calls this before the program quits,
// so saved settings are not lost.
void App::FlushSettings() { Settings->sync(); }

Downloads& App::Downloader() {
    if (!DownloadService) DownloadService = std::make_unique<gr::Downloads>(Deployment.Web, DataFolder);
    return *DownloadService;
}

Media& App::Audio() {
    if (!AudioDevice) AudioDevice = std::make_unique<SdlMedia>();
    return *AudioDevice;
}

SpeechEngine& App::Speaker() {
    if (!SpeechDevice) SpeechDevice = std::make_unique<SpeechdEngine>();
    return *SpeechDevice;
}

Notifier& App::Notices() {
    if (!Notifications) Notifications = std::make_unique<DesktopNotifier>();
    return *Notifications;
}

PictureStore& App::Pictures() {
    // Calling Downloader() first makes sure the download service exists before the store that
    // refers to it.
    if (!PictureCache) PictureCache = std::make_unique<PictureStore>(Downloader(), DataFolder);
    return *PictureCache;
}

} // namespace gr
