// A network that vanishes without a word during play (no close, no reset: the link simply goes), in a
// network namespace of the test's own (scripts/own-network): the dropped-connection box shows within a
// minute, and Reconnect works once the link is back.
#include <QElapsedTimer>
#include <QPointer>
#include <QProcess>

#include "devserver/GameServer.h"
#include "game/Game.h"
#include "support/LodgeFixture.h"
#include "text/TextWindow.h"

namespace gr::test {
namespace {

class SilentNetwork : public LodgeFixture {
  protected:
    void SetUp() override {
        if (qEnvironmentVariable("GLOAMREST_OWN_NETWORK") != QLatin1String("1"))
            GTEST_SKIP() << "takes its network's link down: runs under scripts/own-network";
        LodgeFixture::SetUp();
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
    static void Link(bool up) {
        EXPECT_EQ(0, QProcess::execute(QStringLiteral("ip"),
                                       {QStringLiteral("link"), QStringLiteral("set"), QStringLiteral("lo"),
                                        up ? QStringLiteral("up") : QStringLiteral("down")}));
    }
    QString Text() const { return app->game ? app->game->TD->toPlainText() : QString(); }

    QTemporaryDir ServerHome;
    std::unique_ptr<dev::GameServer> server;
    std::vector<int> sessions;
};

TEST_F(SilentNetwork, AVanishedLinkIsNoticedWithinAMinuteAndReconnectWorksOnceItIsBack) {
    ASSERT_NO_FATAL_FAILURE(PlayAsWanderer(Make(), server->ports()[0]));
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

} // namespace
} // namespace gr::test
