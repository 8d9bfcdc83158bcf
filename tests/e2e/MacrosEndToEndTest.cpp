// A macro against the local server's demo world: defined with "/macro", sent with F1, received by the
// server and answered in the game text; the character's file holds it for the next time.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include "devserver/GameServer.h"
#include "game/Game.h"
#include "login/AccountDisplay.h"
#include "support/LodgeFixture.h"
#include "text/TextWindow.h"

namespace gr::test {
namespace {

// Each test gets its own game server, listening on a free loopback port. Its accounts file sits in
// the test's Home folder. Every message the server reads is appended to Received in the order it
// arrives.
class MacrosEndToEnd : public LodgeFixture {
  protected:
    void SetUp() override {
        LodgeFixture::SetUp();
        server =
            std::make_unique<dev::GameServer>(QDir(Home.path()).filePath(QStringLiteral("accounts.txt")));
        ASSERT_TRUE(server->loadAccounts());
        ASSERT_TRUE(server->listen({0, 0})) << server->errorString().toStdString();
        QObject::connect(server.get(), &dev::DevServer::messageReceived,
                         [this](int, const QByteArray& message) { Received << message; });
    }
    // The fixture's own teardown runs first, so the client goes down while its server still
    // exists. The server is destroyed only after that.
    void TearDown() override {
        LodgeFixture::TearDown();
        server.reset();
    }
    QString Text() const { return app->game->TD->toPlainText(); }
    std::unique_ptr<dev::GameServer> server;
    QList<QByteArray> Received;
};

TEST_F(MacrosEndToEnd, DefinedThenSentWithF1) {
    ASSERT_NO_FATAL_FAILURE(PlayAsWanderer(Make(), server->ports()[0]));
    Game& g = *app->game;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&g));
    ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == g.TI; }));

    // The file check at the end expects the text before "^" and the "1" after it, stored on
    // separate CRLF-ended lines.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("/macro 1 Lanterns light the way^1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return Text().contains(QStringLiteral("Macro changed.")); }));
    // Clearing here means the wait below can only be met by what F1 sends. The "/macro" line and
    // the entry traffic are already gone.
    Received.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    ASSERT_TRUE(WaitFor([&] { return Received.contains("GeneralChatLanterns light the way"); }));
    ASSERT_TRUE(WaitFor([&] { return Text().contains(QStringLiteral("says, \"Lanterns light the way\"")); }));

    // The macro file is named after the character the session entered with, not after the account.
    const QString character = QString::fromStdString(app->Session.CharacterName);
    QFile file(QDir(Home.path()).filePath(QStringLiteral("macros_") + character + QStringLiteral(".txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("Lanterns light the way\r\n1\r\n"));
}

} // namespace
} // namespace gr::test
