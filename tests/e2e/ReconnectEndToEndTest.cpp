// A dropped connection during play against the local server: Reconnect logs in again and enters the same
// character; with the server gone, the login window says why with the account filled in; and the
// password, kept for this only in memory, reaches no file.
#include <QDialog>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/WireText.h"
#include "devserver/GameServer.h"
#include "game/Game.h"
#include "login/AccountDisplay.h"
#include "login/ImageButton.h"
#include "support/LodgeFixture.h"
#include "text/TextWindow.h"

namespace gr::test {
namespace {

class ReconnectEndToEnd : public LodgeFixture {
  protected:
    void SetUp() override {
        LodgeFixture::SetUp();
        // The server keeps its accounts (and so the password) apart from the client's data folder.
        server = std::make_unique<dev::GameServer>(
            QDir(ServerHome.path()).filePath(QStringLiteral("accounts.txt")));
        ASSERT_TRUE(server->loadAccounts());
        ASSERT_TRUE(server->listen({0, 0})) << server->errorString().toStdString();
        QObject::connect(server.get(), &dev::DevServer::sessionOpened,
                         [this](int id) { sessions.push_back(id); });
    }
    void TearDown() override {
        LodgeFixture::TearDown();
        server.reset();
    }
    QString Text() const { return app->game ? app->game->TD->toPlainText() : QString(); }
    void Type(const QString& line) {
        app->game->TI->setText(line);
        app->game->SendTI_Click();
    }
    void Enter() { ASSERT_NO_FATAL_FAILURE(PlayAsWanderer(Make(), server->ports()[0])); }

    QTemporaryDir ServerHome;
    std::unique_ptr<dev::GameServer> server;
    std::vector<int> sessions;
};

TEST_F(ReconnectEndToEnd, ReconnectEntersTheSameCharacterAgain) {
    Enter();
    const QString character = FromWire(app->Session.CharacterName);
    QPointer<Game> dropped = app->game;
    dialogs.Offers.push_back(true);
    server->closeSession(sessions.back()); // the server stays up

    ASSERT_TRUE(WaitFor([&] { return !dropped && app->game && Text().contains(QStringLiteral("Exits:")); }));
    EXPECT_TRUE(dialogs.Shown.contains(QStringLiteral("Connection dropped by remote host.")));
    EXPECT_EQ(character, FromWire(app->Session.CharacterName));
    EXPECT_EQ(2u, sessions.size()) << "one new connection";
    EXPECT_FALSE(ending.Ended());
    // The new session is a whole one: the server's "Monitor" is answered.
    Type(QStringLiteral("/monitor ") + character);
    EXPECT_TRUE(WaitFor([&] { return Text().contains(QStringLiteral("Recent input of ") + character); }));

    // No password in any file of the data folder, the settings among them.
    app->FlushSettings();
    QDirIterator files(Home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        EXPECT_FALSE(file.readAll().contains("lantern42")) << file.fileName().toStdString();
    }
}

TEST_F(ReconnectEndToEnd, WithTheServerDownTheLoginWindowSaysWhy) {
    Enter();
    dialogs.Offers.push_back(true);
    server.reset(); // its connections close and nothing listens any more

    ASSERT_TRUE(WaitFor([&] { return lodge->isVisible() && !lodge->Login[0]->isHidden(); }));
    EXPECT_TRUE(dialogs.Shown.last().startsWith(QStringLiteral("Server could not be found")))
        << dialogs.Shown.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(QStringLiteral("Wanderer"), lodge->UserName->text());
    EXPECT_EQ(nullptr, app->game);
    EXPECT_FALSE(ending.Ended());
}

TEST_F(ReconnectEndToEnd, TheBoxWaitsAsLongAsThePlayerDoesAndTheDroppedSessionFallsSilent) {
    PresetSetting(QStringLiteral("Music"), QStringLiteral("1"));
    Lodge& w = Make();
    auto* media = new FakeMedia(Home.path());
    app->AudioDevice.reset(media);
    ASSERT_NO_FATAL_FAILURE(PlayAsWanderer(w, server->ports()[0]));
    QPointer<Game> dropped = app->game;
    dialogs.Offers.push_back(true);
    dialogs.WhileOffered = [&] {
        // The player takes their time: the keep-alive's moment comes, and a reply is due.
        EXPECT_FALSE(dropped->ImStillOn->isActive());
        EXPECT_FALSE(dropped->WorkerEnabled);
        dropped->ImStillOn_Timer();
        EXPECT_FALSE(dropped->SendToServer("Update1"));
        QTest::qWait(300);
        // Its music and sounds stopped at the drop.
        EXPECT_TRUE(media->Commands.contains(QStringLiteral("close midi")));
        EXPECT_FALSE(media->Playing[1]);
    };
    server->closeSession(sessions.back());
    ASSERT_TRUE(WaitFor([&] { return !dropped && app->game && Text().contains(QStringLiteral("Exits:")); }));
    EXPECT_FALSE(dialogs.Shown.contains(QStringLiteral("Not connected, can't send data.")));
    EXPECT_FALSE(ending.Ended());
    EXPECT_EQ(2u, sessions.size());
}

TEST_F(ReconnectEndToEnd, ADropWhileADialogOfTheGameIsOpenLeavesThatDialogsFrameIntact) {
    Enter();
    QPointer<Game> dropped = app->game;
    dialogs.Offers.push_back(true);
    bool returned = false;
    QTimer::singleShot(0, dropped, [&] {
        // A dialog of the game window runs its own loop (as "/timer" or a message box does), and the
        // connection drops while it is open.
        QDialog dialog(dropped);
        QTimer::singleShot(50, [&] { server->closeSession(sessions.back()); });
        dialog.exec();
        dialog.setWindowTitle(QStringLiteral("still here")); // its frame is whole when its loop returns
        returned = true;
    });
    ASSERT_TRUE(WaitFor(
        [&] { return returned && !dropped && app->game && Text().contains(QStringLiteral("Exits:")); },
        20000));
    EXPECT_FALSE(ending.Ended());
}

TEST_F(ReconnectEndToEnd, AutomaticallyTheGameComesBackWhenTheServerDoesAfterTheThirdTry) {
    PresetSetting(QStringLiteral("Reconnect_Automatically"), QStringLiteral("1"));
    Lodge& w = Make();
    w.ReconnectSecondMs = 100; // the waits of 2, 4, 8 s take a tenth of that here
    ASSERT_NO_FATAL_FAILURE(PlayAsWanderer(w, server->ports()[0]));
    EXPECT_TRUE(app->game->Reconnect_Automatically->isChecked());
    const quint16 port = server->ports()[0];
    QPointer<Game> dropped = app->game;
    QStringList said; // what the login window says, in order
    auto listen = [&] {
        const QString now = w.ConStatus->text();
        if (w.ConStatus->isVisible() && (said.isEmpty() || said.last() != now)) said << now;
    };
    server.reset(); // the server goes away, and comes back after the third try has failed
    ASSERT_TRUE(WaitFor(
        [&] {
            listen();
            return said.contains(QStringLiteral("Connection lost. Try 4 of 10 in 16 s."));
        },
        20000));
    EXPECT_TRUE(w.CancelReconnect->isVisible());
    server =
        std::make_unique<dev::GameServer>(QDir(ServerHome.path()).filePath(QStringLiteral("accounts.txt")));
    ASSERT_TRUE(server->loadAccounts());
    ASSERT_TRUE(server->listen({port, 0}));
    ASSERT_TRUE(WaitFor(
        [&] {
            listen();
            return !dropped && app->game && Text().contains(QStringLiteral("Exits:"));
        },
        20000));
    for (const char* step : {"Connection lost. Try 1 of 10 in 2 s.", "Connection lost. Try 2 of 10 in 4 s.",
                             "Connection lost. Try 3 of 10 in 8 s.", "Connection lost. Try 3 of 10 in 1 s."})
        EXPECT_TRUE(said.contains(QString::fromLatin1(step))) << step << "\n"
                                                              << said.join('\n').toStdString();
    EXPECT_FALSE(w.CancelReconnect->isVisible());
    EXPECT_TRUE(dialogs.Shown.isEmpty()) << dialogs.Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(ending.Ended());
    std::printf("%s\n", said.join(QStringLiteral("\n")).toStdString().c_str());
}

TEST_F(ReconnectEndToEnd, AutomaticallyNeverAfterARefusedLogInOrCancel) {
    std::vector<std::unique_ptr<QTemporaryDir>> homes;
    for (const bool cancel : {false, true}) {
        PresetSetting(QStringLiteral("Reconnect_Automatically"), QStringLiteral("1"));
        Lodge& w = Make();
        w.ReconnectSecondMs = 100;
        ASSERT_NO_FATAL_FAILURE(PlayAsWanderer(w, server->ports()[0]));
        const quint16 port = server->ports()[0];
        server.reset();
        ASSERT_TRUE(WaitFor([&] { return w.Reconnecting(); }));
        if (cancel) {
            w.CancelReconnect->click();
            EXPECT_EQ(QStringLiteral("Reconnecting was cancelled."), w.ConStatus->text());
        }
        // Back, but without the account: the log-in is refused.
        QTemporaryDir elsewhere;
        server = std::make_unique<dev::GameServer>(
            QDir(elsewhere.path()).filePath(QStringLiteral("accounts.txt")));
        ASSERT_TRUE(server->loadAccounts());
        ASSERT_TRUE(server->listen({port, 0}));
        if (!cancel) {
            ASSERT_TRUE(WaitFor([&] { return !w.Reconnecting(); }, 10000));
        }
        QTest::qWait(1500); // fifteen seconds' worth of tries here
        EXPECT_FALSE(w.Reconnecting()) << cancel;
        const QString refused = QStringLiteral("Password has not been recognised");
        EXPECT_EQ(cancel ? 0 : 1, dialogs.Shown.filter(refused).size())
            << dialogs.Shown.join('|').toStdString();
        EXPECT_FALSE(ending.Ended());
        dialogs.Shown.clear();
        // A fresh server for the next case, where the account is made anew.
        homes.push_back(std::make_unique<QTemporaryDir>());
        server = std::make_unique<dev::GameServer>(
            QDir(homes.back()->path()).filePath(QStringLiteral("accounts.txt")));
        ASSERT_TRUE(server->loadAccounts());
        ASSERT_TRUE(server->listen({0, 0}));
    }
}

// A network that vanishes without a word during play (no close, no reset: the link simply goes), in a network
// namespace of the test's own (scripts/own-network): the dropped-connection box shows within a minute, and
// Reconnect works once the link is back.
class SilentNetwork : public ReconnectEndToEnd {
  protected:
    void SetUp() override {
        if (qEnvironmentVariable("GLOAMREST_OWN_NETWORK") != QLatin1String("1"))
            GTEST_SKIP() << "takes its network's link down: runs under scripts/own-network";
        ReconnectEndToEnd::SetUp();
    }
    static void Link(bool up) {
        EXPECT_EQ(0, QProcess::execute(QStringLiteral("ip"),
                                       {QStringLiteral("link"), QStringLiteral("set"), QStringLiteral("lo"),
                                        up ? QStringLiteral("up") : QStringLiteral("down")}));
    }
};

TEST_F(SilentNetwork, AVanishedLinkIsNoticedWithinAMinuteAndReconnectWorksOnceItIsBack) {
    Enter();
    QPointer<Game> dropped = app->game;
    QElapsedTimer since;
    qint64 noticedMs = -1;
    dialogs.Offers.push_back(true);
    dialogs.WhileOffered = [&] {
        noticedMs = since.elapsed();
        // The link comes back; the server, which never heard from the old connection again, lets it go.
        Link(true);
        server->closeSession(sessions.front());
    };
    Link(false);
    since.start();
    ASSERT_TRUE(WaitFor([&] { return noticedMs >= 0; }, 90000)) << "the vanished link was never noticed";
    std::printf("link down to the dropped-connection box: %.1f s\n", double(noticedMs) / 1000);
    EXPECT_LT(noticedMs, 60000);
    ASSERT_TRUE(
        WaitFor([&] { return !dropped && app->game && Text().contains(QStringLiteral("Exits:")); }, 20000));
    EXPECT_EQ(2u, sessions.size());
    EXPECT_FALSE(ending.Ended());
}

TEST_F(ReconnectEndToEnd, OkEndsAsItAlwaysHas) {
    Enter();
    server->closeSession(sessions.back());
    ASSERT_TRUE(WaitFor([&] { return ending.Ended(); }));
    EXPECT_TRUE(dialogs.Shown.contains(QStringLiteral("Connection dropped by remote host.")));
    EXPECT_EQ(1u, sessions.size());
}

} // namespace
} // namespace gr::test
