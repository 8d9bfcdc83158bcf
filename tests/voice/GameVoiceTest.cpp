// The voice chat's session as the game window runs it: which calls are taken, what a partner's stream can
// and cannot do, how a session ends, and push-to-talk through the chosen key.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeySequenceEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include "app/App.h"
#include "voice/GameVoice.h"
#include "voice/VoiceChat.h"
#include "voice/VoiceWire.h"
#include "support/GameFixture.h"

namespace gr::test {
namespace {

// Each test runs a game with voice chat turned on; SetUp keeps the port that the client listens on
// for calls.
class GameVoice : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        Port = WriteVoiceDeployment();
    }
    // The setting is preset before the game starts, so the voice session exists once a test
    // enters.
    void BeforeGame() override { PresetSetting(QStringLiteral("Voice Chat"), QStringLiteral("1")); }
    // Calls this player's listener and sends the bytes; true when the client took the call (its session
    // opened and the call is still connected), false when it closed the call. Waits for either, not for
    // a fixed time: a slower build takes longer, never a different answer.
    bool CallWith(QTcpSocket& caller, const QByteArray& bytes) {
        caller.connectToHost(QHostAddress::LocalHost, Port);
        // A caller that cannot connect within three seconds counts as a call that was not taken.
        if (!caller.waitForConnected(3000)) return false;
        caller.write(bytes);
        caller.flush();
        const Game& g = *app->game;
        // The wait ends on either outcome; 20 seconds is only an upper bound.
        WaitFor([&] { return g.Voice->TCPSocket->IsOpen() || caller.state() != QAbstractSocket::ConnectedState; },
                20000);
        // Both conditions are checked again because WaitFor may have timed out, and the call
        // counts as taken only while both hold.
        return g.Voice->TCPSocket->IsOpen() && caller.state() == QAbstractSocket::ConnectedState;
    }
    quint16 Port = 0;
};

TEST_F(GameVoice, OnlyTheRequestedPartnerIsTaken) {
    const QByteArray ann = QByteArray::fromStdString(VoiceHeader("Ann"));
    struct Case {
        const char* what;
        const char* request; // typed before the call, or nullptr
        QByteArray bytes;
        bool opens;
        const char* line; // in the text window afterwards
    };
    // Rows run in order on one game, so a request typed in one row still stands in the next unless
    // that row types its own; only the last row, a name differing only in case, opens a session.
    const Case cases[] = {
        {"no request stands", nullptr, ann, false, nullptr},
        {"the request was taken back", "/voicechat off", ann, false, nullptr},
        {"another player's name", "/voicechat Ann", QByteArray::fromStdString(VoiceHeader("Mallory")), false,
         "Voicechat closed a connection that did not come from Ann."},
        {"not a voice stream", "/voicechat Ann", "GET / HTTP/1.1\r\n\r\n", false,
         "Voicechat closed a connection that did not come from Ann (the stream is not a voice chat stream)."},
        {"a newer version", "/voicechat Ann",
         QByteArray("GRVC\x02\x01\x03"
                    "Ann",
                    10),
         false, "(unsupported voice format version 2)"},
        {"the partner, any case", "/voicechat Ann", QByteArray::fromStdString(VoiceHeader("aNN")), true,
         "Voicechat with Ann has started"},
    };
    Game& g = Entered();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.request) Type(QString::fromLatin1(c.request));
        // Each row waits for the listener first, because the row before ended its call.
        ASSERT_TRUE(WaitFor([&] { return g.Voice->TCPSocket->IsListening(); }));
        QTcpSocket caller;
        EXPECT_EQ(c.opens, CallWith(caller, c.bytes));
        EXPECT_EQ(c.opens, g.Voice->TCPSocket->IsOpen());
        // The talk command is shown exactly while a session is open.
        EXPECT_EQ(c.opens, g.Voice->CmdTalk->isVisibleTo(&g));
        if (c.line) {
            EXPECT_TRUE(Text().contains(QString::fromLatin1(c.line))) << Text().toStdString();
        }
        if (c.opens) {
            // A second caller meanwhile is closed, and the first stays.
            QTcpSocket second;
            second.connectToHost(QHostAddress::LocalHost, Port);
            EXPECT_TRUE(WaitFor([&] { return second.state() == QAbstractSocket::UnconnectedState; }));
            EXPECT_TRUE(g.Voice->TCPSocket->IsOpen());
        }
        // Aborting the call ends the session and hides the talk command, leaving the next row a
        // listening client.
        caller.abort();
        EXPECT_TRUE(WaitFor([&] { return !g.Voice->TCPSocket->IsOpen() && !g.Voice->CmdTalk->isVisibleTo(&g); }));
    }
}

TEST_F(GameVoice, EverySessionEndSaysSoAndPutsTheInputBoxBack) {
    const QByteArray ann = QByteArray::fromStdString(VoiceHeader("Ann"));
    struct Case {
        const char* what;
        std::function<void(QTcpSocket&)> end;
        const char* line;
    };
    // Each row ends an open session in a different way and expects its own reason in the text
    // window.
    const Case cases[] = {
        {"the partner closes", [](QTcpSocket& s) { s.disconnectFromHost(); },
         "Voicechat with Ann has ended: the other side closed it."},
        {"an oversized frame", [](QTcpSocket& s) { s.write(QByteArray("\x01\x05\x00", 3)); },
         "Voicechat with Ann has ended: an oversized voice frame (1280 bytes)."},
        {"an unknown frame", [](QTcpSocket& s) { s.write(QByteArray("\x07", 1)); },
         "Voicechat with Ann has ended: unknown voice frame kind 7."},
        {"this player turns it off", [this](QTcpSocket&) { Type(QStringLiteral("/voicechat off")); },
         "Voicechat with Ann has ended."},
    };
    Game& g = Entered();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The request is typed again in each row before the call.
        Type(QStringLiteral("/voicechat Ann"));
        ASSERT_TRUE(WaitFor([&] { return g.Voice->TCPSocket->IsListening(); }));
        QTcpSocket caller;
        ASSERT_TRUE(CallWith(caller, ann));
        ASSERT_TRUE(g.Voice->CmdTalk->isVisibleTo(&g));
        c.end(caller);
        EXPECT_TRUE(WaitFor([&] { return Text().contains(QString::fromLatin1(c.line)); }))
            << Text().toStdString();
        EXPECT_FALSE(g.Voice->CmdTalk->isVisibleTo(&g));
        EXPECT_TRUE(WaitFor([&] { return g.Voice->TCPSocket->IsListening(); })) << "listening for requests again";
        // Clearing the text keeps this row's message from satisfying the next row's check.
        g.TD->ClearText();
    }
}

TEST_F(GameVoice, CallingOnlyTheAnnouncedAddressAndOnlyThatPartner) {
    Game& g = Entered();
    // The client's own listener is closed so that the partner's server can bind the same port on
    // this machine.
    g.Voice->TCPSocket->Close(); // the partner's listener takes the port on this one machine
    QTcpServer partner;
    ASSERT_TRUE(partner.listen(QHostAddress::AnyIPv4, Port));
    // A partner notice that arrives while the client is not listening is ignored, so the typed
    // request has no address and no call reaches the partner within 300 ms.
    Tick({"VoiceChatAnn/127.0.0.2"});
    // Not listening, so the notice was ignored: nothing to call.
    Type(QStringLiteral("/voicechat ann"));
    EXPECT_FALSE(partner.waitForNewConnection(300));
    g.Voice->VoicePartnerName = "Ann";
    g.Voice->VoicePartnerAddress = "127.0.0.2";
    Type(QStringLiteral("/voicechat ann"));
    ASSERT_TRUE(partner.waitForNewConnection(3000));
    QTcpSocket* answer = partner.nextPendingConnection();
    EXPECT_EQ(QHostAddress(QStringLiteral("127.0.0.2")), answer->localAddress());
    // The caller's first bytes are its own header, which names this player.
    ASSERT_TRUE(WaitFor([&] { return answer->bytesAvailable() >= qint64(VoiceHeader("Aldric").size()); }));
    EXPECT_EQ(QByteArray::fromStdString(VoiceHeader("Aldric")), answer->readAll())
        << "the caller names itself";
    // An answer that names someone else makes the caller hang up and report it, and no session
    // opens.
    answer->write(QByteArray::fromStdString(VoiceHeader("Mallory")));
    EXPECT_TRUE(WaitFor([&] { return answer->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_TRUE(Text().contains(QStringLiteral("did not come from Ann")));
    EXPECT_FALSE(g.Voice->CmdTalk->isVisibleTo(&g));
}

TEST_F(GameVoice, ThePushToTalkKeyIsChosenFromTheOptionsAndRemembered) {
    Game& g = Entered();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&g));
    // Insert is the push-to-talk key before any other key is chosen.
    EXPECT_EQ(int(Qt::Key_Insert), g.Voice->TalkKey);
    g.Voice->Voice_Talk_Key->trigger();
    ASSERT_TRUE(g.Voice->TalkKeyWindow);
    ASSERT_TRUE(QTest::qWaitForWindowActive(g.Voice->TalkKeyWindow));
    auto* edit = g.Voice->TalkKeyWindow->findChild<QKeySequenceEdit*>();
    ASSERT_NE(nullptr, edit);
    ASSERT_TRUE(WaitFor([&] {
        return QApplication::focusWidget() == edit || edit->isAncestorOf(QApplication::focusWidget());
    })) << "the key field has the keyboard";
    EXPECT_EQ(QStringLiteral("Push-to-talk key"), edit->accessibleName());
    // The key goes to whichever widget holds the focus, the edit itself or a child of it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    QTest::qWait(50);
    // Accepting the window applies the key, saves it as the "Voice_Talk_Key" setting in its text
    // form, and prints the hint line.
    g.Voice->TalkKeyWindow->accept();
    EXPECT_EQ(int(Qt::Key_F9), g.Voice->TalkKey);
    EXPECT_EQ(QStringLiteral("F9"), app->GetSetting(QStringLiteral("Voice_Talk_Key")));
    EXPECT_TRUE(Text().contains(QStringLiteral("Hold F9 to talk in a voicechat.")));
    EXPECT_EQ(QStringLiteral("Mute Voice Chat Partner"), g.Voice->Voice_Mute->text());
}

} // namespace
} // namespace gr::test
