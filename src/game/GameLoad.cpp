// The game window's start-up, housekeeping, menu handlers and quitting.
#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QTextDocumentWriter>
#include <QTimer>

#include "app/App.h"
#include "core/Numbers.h"
#include "core/RunTimeError.h"
#include "core/SafeName.h"
#include "core/WireText.h"
#include "downloads/DownloadIndicator.h"
#include "downloads/PictureStore.h"
#include "game/Game.h"
#include "game/GameWindows.h"
#include "input/ClientCommands.h"
#include "input/GameMacros.h"
#include "login/AccountRecords.h"
#include "login/ServerLink.h"
#include "panels/GamePanels.h"
#include "platform/Dialogs.h"
#include "platform/Ending.h"
#include "skin/GameSkin.h"
#include "sound/SoundAndMusic.h"
#include "speech/GameSpeech.h"
#include "text/AwayCalls.h"
#include "text/GameTextLog.h"
#include "text/TextMenu.h"
#include "text/TextWindow.h"
#include "voice/GameVoice.h"

namespace gr {

namespace {
constexpr int kMaxCommandsPerMinute = 600;

// What leaving the game keeps for the next run, whether the player quits or reconnects: the mouse bindings
// and the text buffer's size.
void KeepForNextRun(GamePanels& panels, App& app, int bufferSize) {
    panels.SaveBindings();
    app.SaveSetting(QStringLiteral("Buffer_Size"), QString::number(bufferSize));
}
} // namespace

void Game::Form_Load() {
    // Every step stands alone: a failing one is skipped.
    auto step = [this](auto&& body) {
        if (Ended()) return;
        try {
            body();
        } catch (const RunTimeError&) {
        }
    };
    auto setting = [this](const char* key) { return app.GetSetting(QString::fromLatin1(key)); };
    step([&] { Layout.InputBoxRects = DefaultGameLayout().InputBoxRects; });
    step([&] {
        // The log starts before anything of the session is printed.
        TextLog->ReadOption();
    });
    step([&] {
        // The skin the player chose; one whose file is gone is forgotten. Without a skin the bars keep
        // their built-in colours.
        const QString skin = setting("Skin");
        Panels->BarColours[4] = "&H0000C000";
        Panels->BarColours[6] = "&H00FF0000";
        if (skin.isEmpty()) return;
        if (!Skin->LoadSkin(skin)) app.SaveSetting(QStringLiteral("Skin"), QString());
    });
    step([&] {
        Audio->ReadOptions();
        Voice->ReadOption();
        Hide_When_Maximising->setChecked(setting("Hide_When_Maximising").isEmpty());
        Away->Notify_When_Away->setChecked(setting("Notify_When_Away").isEmpty());
        Reconnect_Automatically->setChecked(!setting("Reconnect_Automatically").isEmpty());
        Panels->ReadSwitches();
    });
    step([&] { Text->ReadOptions(); });
    step([&] { Speech->ReadOptions(); });
    step([&] {
        // The panels' pictures: from the data folder, or fetched from the web host while the placeholder
        // shows; the menu bar's corner says while downloads are left.
        PictureStore& store = app.Pictures();
        Panels->Pictures = &store;
        connect(&store, &PictureStore::pictureArrived, this, &Game::PictureArrived, Qt::UniqueConnection);
        if (!menuBar()->cornerWidget()) {
            auto* indicator = new DownloadIndicator(app.Downloader(), menuBar());
            indicator->setStyleSheet(QStringLiteral("color: #e8e0f0; padding: 0 8px;"));
            menuBar()->setCornerWidget(indicator);
        }
    });
    step([&] { Audio->Start(app.Audio(), app.Downloader(), app.DataFolder); });
    step([&] { ImStillOn->start(); });
    step([&] { Macros->Start(); });
    step([&] { Panels->ReadBindings(); });
    step([&] {
        const bool maximised = !setting("Start_Maximised").isEmpty();
        Start_Maximised->setChecked(maximised);
        if (maximised) showMaximized();
    });
    step([&] {
        // A window size asked for on the command line (twips).
        const SessionState& s = app.Session;
        if (s.StartWidth > 0 && s.StartHeight > 0 && !Start_Maximised->isChecked())
            resize(s.StartWidth / kTwipsPerPixel, s.StartHeight / kTwipsPerPixel);
    });
    step([&] { Voice->Listen(); });
    if (Ended()) return;
    WorkerEnabled = true;
    ScheduleWorker();
}

void Game::ImStillOn_Timer() {
    SendToServer("ImStillOn");
}

void Game::StuckKey_Timer() {
    if (CommandsThisMinute > kMaxCommandsPerMinute) {
        app.platform.dialogs.Message(QStringLiteral("Don't hold down macros"));
        app.platform.ending.End();
        return;
    }
    CommandsThisMinute = 0;
}

void Game::Quit_Game_Click() {
    if (Quitting) return;
    Quitting = true;
    KeepForNextRun(*Panels, app, TD->TextBufferSize);
    if (app.link) app.link->CloseComline();
    app.platform.ending.End();
}

void Game::ConnectionLost() {
    // What quitting keeps is kept; then nothing of this session runs on.
    if (SessionStopped) return;
    SessionStopped = true;
    KeepForNextRun(*Panels, app, TD->TextBufferSize);
    WorkerEnabled = false;
    for (QTimer* timer : {Worker, ImStillOn, StuckKey, Bots})
        if (timer) timer->stop();
    if (Commands) Commands->CheckTimer->stop();
    delete Voice; // the voice link goes with its partner's session
    Voice = nullptr;
    delete TextLog;
    TextLog = nullptr;
    Audio->StopAll(); // the music and the sounds still waiting for the session
    if (Speech) Speech->StopSpeaking();
    // Whatever of this window waits for the player (a dialog, a message, a menu) closes: the window goes
    // soon, and what the player chose there could not be sent anyway.
    if (QWidget* popup = QApplication::activePopupWidget(); popup && isAncestorOf(popup)) popup->close();
    for (QDialog* dialog : findChildren<QDialog*>())
        if (dialog->isVisible()) dialog->reject();
}

void Game::Disconnected() {
    // The window goes once control is back in the outermost event loop.
    if (Quitting) return;
    Quitting = true;
    ConnectionLost();
    hide();
    if (app.game == this) app.game = nullptr;
}

QString Game::NormalTitle() const {
    return QLatin1Char(' ') + FromWire(app.Session.CharacterName) + QStringLiteral(" - ") +
           app.Deployment.WebHostName();
}

} // namespace gr
