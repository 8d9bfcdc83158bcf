// The game's speech through the real speech-dispatcher (with a quiet voice of its generic module, on a
// socket of the test's own): game lines reach the service in order, one after the other as each is said.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "speech/SpeechEngine.h"
#include "support/GameFixture.h"
#include "support/WebHost.h"

namespace gr::test {
namespace {

class SpeechDispatcher : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        const QString program = QStandardPaths::findExecutable(QStringLiteral("speech-dispatcher"));
        ASSERT_FALSE(program.isEmpty()) << "speech-dispatcher is needed (scripts/deps.sh installs it)";
        QDir(Service.path()).mkpath(QStringLiteral("conf"));
        QFile conf(Service.filePath(QStringLiteral("conf/speechd.conf")));
        ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
        // The service with one quiet voice of its generic module, which runs a command for each text: the
        // client's side is all real, and the test does not wait for a synthesiser's 1,800 voices to be
        // listed under the sanitizers.
        conf.write("LogLevel 5\nAddModule \"quiet\" \"sd_generic\" \"quiet.conf\"\nDefaultModule quiet\n"
                   "AudioOutputMethod \"libao\"\n");
        conf.close();
        QDir(Service.path()).mkpath(QStringLiteral("conf/modules"));
        QFile voice(Service.filePath(QStringLiteral("conf/modules/quiet.conf")));
        ASSERT_TRUE(voice.open(QIODevice::WriteOnly));
        voice.write("GenericExecuteSynth \"sleep 0.2\"\nAddVoice \"en\" \"MALE1\" \"quiet\"\n"
                    "GenericLanguage \"en\" \"en\" \"utf-8\"\n");
        voice.close();
        socket = Service.filePath(QStringLiteral("speechd.sock"));
        daemon.setStandardInputFile(QProcess::nullDevice());
        daemon.setProcessChannelMode(QProcess::MergedChannels);
        daemon.start(program,
                     {QStringLiteral("--run-single"), QStringLiteral("--log-level"), QStringLiteral("5"),
                      QStringLiteral("--config-dir"), Service.filePath(QStringLiteral("conf")),
                      QStringLiteral("--log-dir"), Service.path(), QStringLiteral("--socket-path"), socket,
                      QStringLiteral("--timeout"), QStringLiteral("60"), QStringLiteral("--pid-file"),
                      Service.filePath(QStringLiteral("speechd.pid"))});
        ASSERT_TRUE(daemon.waitForStarted(5000));
        ASSERT_TRUE(WaitFor([&] { return QFile::exists(socket); }, 10000))
            << "the service did not start: " << daemon.readAll().toStdString();
        qputenv("SPEECHD_ADDRESS", ("unix_socket:" + socket).toLocal8Bit());
    }
    void TearDown() override {
        lodge.reset(); // the engine's connection closes before the service goes
        app.reset();
        qunsetenv("SPEECHD_ADDRESS");
        daemon.terminate();
        daemon.waitForFinished(5000);
        GameFixture::TearDown();
    }
    void BeforeGame() override { app->SpeechDevice = std::make_unique<SpeechdEngine>(); }
    // What the service was asked to say, in order.
    QStringList Queued() const {
        QFile log(Service.filePath(QStringLiteral("speech-dispatcher.log")));
        if (!log.open(QIODevice::ReadOnly)) return {};
        QStringList queued;
        for (const QByteArray& line : log.readAll().split('\n')) {
            const int at = line.indexOf("Queueing message |");
            if (at < 0) continue;
            const QByteArray rest = line.mid(at + 18);
            queued << QString::fromUtf8(rest.left(rest.indexOf('|')));
        }
        return queued;
    }

    QTemporaryDir Service;
    QString socket;
    QProcess daemon;
};

TEST_F(SpeechDispatcher, GameLinesReachTheServiceOneAfterTheOther) {
    PresetSetting(QStringLiteral("Speak_Game_Text"), QStringLiteral("1"));
    Game& g = Entered();
    ASSERT_TRUE(app->SpeechDevice->Available());
    EXPECT_FALSE(Text().contains(QStringLiteral("Speech is not available")));
    Tick({"TMD{c0c0c0{A cat wanders past.", "TMD{ffff80{Brynn says, \"hello\""});
    const QStringList expected = {QStringLiteral("A cat wanders past."),
                                  QStringLiteral("Brynn says, \"hello\"")};
    EXPECT_TRUE(WaitFor([&] { return Queued().mid(Queued().size() - 2) == expected; }, 20000))
        << Queued().join(QLatin1Char('|')).toStdString();
    (void)g;
}

} // namespace
} // namespace gr::test
