// The login-phase dispatcher: each message as the server sends it, on a connected login window.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/Cipher.h"
#include "game/Game.h"
#include "login/AccountDisplay.h"
#include "login/ImageButton.h"
#include "support/LodgeFixture.h"
#include "support/Peer.h"

namespace gr::test {
namespace {

// The one key given to both LoggedIn and the peer's WaitMessages, so the window and the peer agree
// on the key in use for the messages sent after log-in.
const std::string kKey = "Zq7secret";

// Each test gets a fresh peer server to connect to, plus helpers that feed the dispatcher and read
// back what the client sent.
class LoginDispatcher : public LodgeFixture {
protected:
    // A window that has logged in to the peer: the key has arrived and the log-in has gone out.
    Lodge& Connected() { return LoggedIn(peer, kKey); }
    // Queues the messages in order and runs one tick of the dispatcher.
    void Tick(Lodge& w, const std::vector<std::string>& messages) {
        // Every message is queued before the tick runs, so one Worker_Timer call sees them all.
        // Tests then look at what is left in InQueue to see where the tick stopped.
        for (const auto& m : messages) app->Wire.InQueue.Put(m);
        w.Worker_Timer();
    }
    // What the client has sent since the log-in, once `count` messages are there.
    std::vector<std::string> Sent(std::size_t count = 1) { return peer.WaitMessages(kKey, count); }
    // Reads column 0 of the first `rows` rows of CritTable, the names as the dispatcher stored
    // them. Empty rows read as "", so tests can check both the order of the rows and the gaps.
    std::vector<std::string> Names(int rows) const {
        std::vector<std::string> names;
        for (int r = 0; r < rows; ++r) names.push_back(app->Account.CritTable[std::size_t(r)][0]);
        return names;
    }
    Peer peer;
};

// Keywords must match exactly: "AccountMsg" differs in case from "AccountMSG", and "InUse " has a
// trailing space, so neither is handled. An unknown message shows nothing and leaves the buttons
// waiting, just as those two do.
TEST_F(LoginDispatcher, NoticesAndRefusals) {
    struct Case {
        std::string message;
        QStringList shown;
        bool playEnabled;
    };
    const std::vector<Case> cases = {
        {"AccountMSGThe realm is closed for repairs.", {QStringLiteral("The realm is closed for repairs.")}, true},
        {"AccountMsgnot a keyword", {}, false},
        {"InUse", {QStringLiteral("You are already logged on to the game. If you were disconnected from the server then "
                                  "wait a minute then try again.")}, true},
        {"InUse ", {}, false},
        {"Unknown", {}, false},
    };
    Lodge& w = Connected();
    for (const auto& c : cases) {
        dialogs.Shown.clear();
        // Puts the play buttons into their waiting state (disabled, showing "Wait") before each
        // case, so the case shows whether its message brought them back.
        app->accountDisplay->PlayCharacter("Nobody"); // buttons waiting
        peer.Received.clear();
        Tick(w, {c.message});
        EXPECT_EQ(c.shown, dialogs.Shown) << c.message;
        EXPECT_EQ(c.playEnabled, app->accountDisplay->Play[0]->isEnabled()) << c.message;
        // A handled notice re-enables the buttons and sets their text back to "Play". An ignored
        // message leaves "Wait" in place.
        EXPECT_EQ(c.playEnabled ? QStringLiteral("Play") : QStringLiteral("Wait"), app->accountDisplay->Play[10]->text());
    }
    // Checked once, after the last case; what it shows was set by the last handled message.
    EXPECT_TRUE(w.Login[0]->isVisible()); // the notice returned the login window to idle
    EXPECT_FALSE(ending.Ended());
}

TEST_F(LoginDispatcher, WrongPasswordOffersTheEmailThreeTimes) {
    Lodge& w = Connected();
    // The first question is answered no and the next three yes. Each yes shows "Requesting
    // email..." and sends one AccountEmail for the logged-in user.
    dialogs.Answers = {false, true, true, true};
    for (int i = 0; i < 5; ++i) Tick(w, {"Password"});
    const QString question = QStringLiteral("Password has not been recognised (case sensitive). Do you want the server "
                                            "to send the password to the accounts' email?");
    const QString requesting = QStringLiteral("Requesting email...");
    // Five ticks produce eight dialogs: the question (no), then question and request three times,
    // then the limit message. The fifth Password finds three emails already asked for and stops
    // asking.
    EXPECT_EQ((QStringList{question, question, requesting, question, requesting, question, requesting,
                           QStringLiteral("You have made to many attempts to login, restart gloamrest to continue.")}),
              dialogs.Shown);
    EXPECT_EQ(std::vector<std::string>(3, "AccountEmailbob"), Sent(3));
    // The count is 3, the number of emails requested, not the four questions asked.
    EXPECT_EQ(3, w.PasswordRetries);
}

TEST_F(LoginDispatcher, BansEndTheApplication) {
    for (const char* message : {"DayBanned", "SysMsgBanned"}) {
        dialogs.Shown.clear();
        FakeEnding fresh;
        // A fresh FakeEnding is swapped in for each round, so an end from the previous round can't
        // satisfy this round's check.
        std::swap(ending, fresh);
        Lodge& w = Connected();
        // The InUse queued after the ban gets no dialog of its own, so exactly one dialog shows
        // that the ban stops the tick.
        Tick(w, {message, "InUse"});
        ASSERT_EQ(1, dialogs.Shown.size()) << message;
        EXPECT_TRUE(ending.Ended()) << message;
        // Cleared so that the next round's Connected starts from no socket.
        peer.Socket = nullptr;
    }
}

TEST_F(LoginDispatcher, DayBanRecordGoesOutInsteadOfTheLogIn) {
    Lodge& w = Make();
    w.Form_Load();
    // The day ban is recorded before the log-in, so when the key arrives the client reports the
    // ban instead of sending the log-in.
    app->Machine.RecordDayBan(QStringLiteral("until midnight"));
    w.SpecialPort->setText(QString::number(peer.Server.serverPort()));
    w.UserName->setText(QStringLiteral("bob"));
    w.Password->SetSecret(QStringLiteral("pw"));
    w.Login_Click(0);
    ASSERT_TRUE(WaitFor([&] { return peer.Socket != nullptr; }));
    // Version 59 in the KEYCODE passes the version check, so the key exchange completes.
    peer.Send("KEYCODE 59" + kKey + "{[}]");
    ASSERT_TRUE(WaitFor([&] { return !peer.Received.empty(); }));
    EXPECT_EQ(std::vector<std::string>{"DayBanneduntil midnight"}, Sent());
    // The server lifts the ban: the record goes and the log-in follows.
    peer.Received.clear();
    // Removing the ban clears the record and sends the delayed log-in, user and password joined by
    // "/".
    Tick(w, {"DayBanRemove"});
    EXPECT_FALSE(app->Machine.ActiveDayBan());
    EXPECT_EQ(std::vector<std::string>{"AccountLoadbob/pw"}, Sent());
    EXPECT_EQ(QStringLiteral("Login Info Sent"), w.ConStatus->text());
}

TEST_F(LoginDispatcher, VersionCheck) {
    struct Case {
        std::string keycode;
        bool accepted;
    };
    // The two digits after "KEYCODE " are compared with the client's version. 59 and 58 are
    // accepted, 60 is refused and ends the application.
    for (const Case& c : {Case{"KEYCODE 59abc", true}, Case{"KEYCODE 58abc", true}, Case{"KEYCODE 60abc", false}}) {
        dialogs.Shown.clear();
        FakeEnding fresh;
        std::swap(ending, fresh);
        Lodge& w = Connected();
        Tick(w, {c.keycode});
        EXPECT_EQ(!c.accepted, ending.Ended()) << c.keycode;
        if (c.accepted) {
            // Whatever follows the version digits becomes the cipher key.
            EXPECT_EQ("abc", app->Wire.CipherKey);
            EXPECT_TRUE(dialogs.Shown.isEmpty());
        } else {
            EXPECT_EQ(QStringList{QStringLiteral(
                          "Your version is out of date: this server needs a newer version of "
                          "Gloamrest. Get it from http://127.0.0.1:8080 and start it again.")},
                      dialogs.Shown);
            // A refused version also closes the connection to the server.
            EXPECT_FALSE(w.ComlineConnected());
        }
        peer.Socket = nullptr;
    }
}

TEST_F(LoginDispatcher, FailingHandlerEndsTheTickAndLaterSlotsWait) {
    Lodge& w = Connected();
    // "xx" is not a number, so the KEYCODE handler fails. The tick ends there without a dialog,
    // and the message behind it stays at the head of the queue for the next tick.
    Tick(w, {"KEYCODE xxkey", "AccountMSGlater"});
    EXPECT_TRUE(dialogs.Shown.isEmpty());
    EXPECT_EQ("AccountMSGlater", app->Wire.InQueue.At(0));
    w.Worker_Timer();
    EXPECT_EQ(QStringList{QStringLiteral("later")}, dialogs.Shown);
}

TEST_F(LoginDispatcher, CharacterCreationAnswersGoToItsWindowOnly) {
    Lodge& w = Connected();
    // With no character-creation window listening, the answer is dropped. It does not turn up
    // later, since `answers` only ever holds the two later ones.
    Tick(w, {"GenerateUserUsernameAccepted"}); // no window yet: dropped
    std::vector<std::string> answers;
    app->CharacterCreationAnswer = [&](std::string_view text) { answers.emplace_back(text); };
    Tick(w, {"GenerateUserStatsIn1/2/3", "GenerateUser"});
    // The "GenerateUser" prefix is stripped, so the bare keyword hands on an empty string.
    EXPECT_EQ((std::vector<std::string>{"StatsIn1/2/3", ""}), answers);
}

TEST_F(LoginDispatcher, DisplayOpensTheAccountManager) {
    Lodge& w = Connected();
    // The count 3 covers three records. The five-part record leaves its row empty, and the
    // seven-part record past the count is not stored.
    Tick(w, {"Displaybob/bob@example.org/3/Aldric:3:Elf:Mage:Male:Never/Five:1:2:3:4/Brynn:9:Orc:Rogue:Female:Never/"
             "Seven:1:2:3:4:5:6/"});
    AccountDisplay& manager = *app->accountDisplay;
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(manager.isVisible());
    EXPECT_EQ(QStringLiteral("Account Manager - Gloamrest Multi - bob"), manager.windowTitle());
    EXPECT_EQ(QStringLiteral("bob"), app->GetSetting(QStringLiteral("UserID")));
    EXPECT_EQ("bob@example.org", app->Account.AccountEmail);
    EXPECT_EQ((std::vector<std::string>{"Aldric", "", "Brynn", "", ""}), Names(5));
    EXPECT_EQ(QStringLiteral("Aldric"), manager.CTable[0]->text());
    // CTable holds six labels per row in record order: index 2 is row 0's third field, and index
    // 12 is row 2's name.
    EXPECT_EQ(QStringLiteral("Elf"), manager.CTable[2]->text());
    EXPECT_EQ(QStringLiteral("Brynn"), manager.CTable[12]->text());
    // Received again, the list is added after the rows held.
    Tick(w, {"Displaybob/bob@example.org/1/Corwen:1:Human:Cleric:Male:Never/", "Displaybob/x"});
    EXPECT_EQ((std::vector<std::string>{"Aldric", "Corwen", "Brynn", "", ""}), Names(5));
    EXPECT_TRUE(dialogs.Shown.isEmpty());
}

TEST_F(LoginDispatcher, TransferSuccessRemovesTheRow) {
    Lodge& w = Connected();
    Tick(w, {"Displaybob/e/2/Aldric:3:Elf:Mage:Male:Never/Brynn:9:Orc:Rogue:Female:Never/"});
    AccountDisplay& manager = *app->accountDisplay;
    manager.TransferCrit->setEnabled(false);
    manager.CharacterMove->setText(QStringLiteral("Nobody"));
    // "Nobody" matches no row, so this tick only re-enables the transfer button and resets its
    // caption.
    Tick(w, {"AccountEnableCrit"});
    EXPECT_TRUE(manager.TransferCrit->isEnabled());
    EXPECT_EQ(QStringLiteral("Transfer Character"), manager.TransferCrit->text());
    EXPECT_EQ((std::vector<std::string>{"Aldric", "Brynn"}), Names(2));
    manager.CharacterMove->setText(QStringLiteral("Aldric"));
    // The row named by CharacterMove is removed. Brynn moves up to row 0 in both the table and the
    // labels, and the freed row reads empty.
    Tick(w, {"AccountEnableCrit"});
    EXPECT_EQ((std::vector<std::string>{"Brynn", ""}), Names(2));
    EXPECT_EQ(QStringLiteral("Brynn"), manager.CTable[0]->text());
}

TEST_F(LoginDispatcher, CritInfoHandsOverToTheGameWindow) {
    Lodge& w = Connected();
    Tick(w, {"Displaybob/e/1/Aldric:3:Elf:Mage:Male:Never/"});
    app->accountDisplay->Play_Click(0);
    // Playing sends the character name and the machine identifier, joined by "/", after the
    // AccountLoginGR keyword.
    EXPECT_EQ((std::vector<std::string>{"AccountLoginGRAldric/" + app->Machine.MachineIdentifier().toStdString()}), Sent());
    EXPECT_EQ(QStringLiteral("Wait"), app->accountDisplay->Play[3]->text());
    // The CritInfo fields are split on "^%^". Six fields open the game window and fill
    // Session.CharacterInfo in order.
    Tick(w, {"CritInfoAldric^%^3^%^Elf^%^Mage^%^Male^%^Never", "HPChange10", "RoomText hello"});
    ASSERT_NE(nullptr, app->game);
    EXPECT_TRUE(app->game->isVisible());
    EXPECT_FALSE(app->accountDisplay->isVisible());
    EXPECT_EQ(QStringLiteral("Aldric - 127.0.0.1 - Gloamrest Multi"), app->game->windowTitle());
    EXPECT_EQ((std::array<std::string, 6>{"Aldric", "3", "Elf", "Mage", "Male", "Never"}), app->Session.CharacterInfo);
    // The rest of the queue is the game window's, in arrival order.
    EXPECT_FALSE(w.WorkerEnabled);
    EXPECT_EQ("HPChange10", app->Wire.InQueue.At(0));
    EXPECT_EQ("RoomText hello", app->Wire.InQueue.At(1));
    w.Worker_Timer();
    // A further login tick consumes nothing, so the game window still gets the queue in arrival
    // order.
    EXPECT_EQ("HPChange10", app->Wire.InQueue.At(0));
}

TEST_F(LoginDispatcher, CritInfoWithTooFewPartsDoesNotEnter) {
    Lodge& w = Connected();
    // Two fields are too few: no game window opens, the dispatcher stays on, and the tick ends
    // before InUse.
    Tick(w, {"CritInfoAldric^%^3", "InUse"});
    EXPECT_EQ(nullptr, app->game);
    EXPECT_TRUE(w.WorkerEnabled);
    EXPECT_EQ("InUse", app->Wire.InQueue.At(0));
}

TEST_F(LoginDispatcher, CommandLineCharacterIsEnteredWithoutAClick) {
    Lodge& w = Connected();
    // Given in lower case, the name is matched against the list regardless of case. The list's
    // spelling, "Brynn", is the one stored and sent.
    app->Session.AutoPlayCharacter = "brynn";
    Tick(w, {"Displaybob/e/2/Aldric:3:Elf:Mage:Male:Never/Brynn:9:Orc:Rogue:Female:Never/"});
    EXPECT_EQ("Brynn", app->Session.CharacterName);
    EXPECT_EQ((std::vector<std::string>{"AccountLoginGRBrynn/" + app->Machine.MachineIdentifier().toStdString()}), Sent());
    // The automatic play disables the buttons just as a click would.
    EXPECT_FALSE(app->accountDisplay->Play[0]->isEnabled());
}

} // namespace
} // namespace gr::test
