// The account manager and its dialogs on a connected login window.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "login/AccountDialogs.h"
#include "login/AccountDisplay.h"
#include "support/LodgeFixture.h"
#include "support/Peer.h"

namespace gr::test {
namespace {

// The key the peer gives the client at log-in; Sent reads the client's messages back with the same
// key.
const std::string kKey = "k3y";

// Each test logs in through Shown, drives the account manager by clicks, keys or dialogs, and then
// checks what reached the peer through Sent.
class AccountManager : public LodgeFixture {
  protected:
    // Logged in to the peer, with the account's list shown.
    AccountDisplay& Shown(const std::string& records) {
        // The Display message that follows holds the account name, e-mail address and a 0 field,
        // then the records, each ending in a slash and made of six colon-separated fields.
        Lodge& w = LoggedIn(peer, kKey);
        app->Wire.InQueue.Put("Displaybob/bob@example.org/0/" + records);
        // The worker tick is run directly, so the queued message has been handled and the display
        // built before Shown returns.
        w.Worker_Timer();
        return *app->accountDisplay;
    }
    // What the client has sent since the log-in, once `count` messages are there.
    std::vector<std::string> Sent(std::size_t count = 1) { return peer.WaitMessages(kKey, count); }
    // The play message expected from the client: its prefix, the character name, a slash, then
    // this machine's identifier.
    std::string LoginGR(const std::string& name) {
        return "AccountLoginGR" + name + "/" + app->Machine.MachineIdentifier().toStdString();
    }
    // CTable holds six labels per row, so row r and column c sit at index 6*r+c; for example, row
    // 2 column 1 is index 13.
    static QStringList Column(const AccountDisplay& d, int column) {
        QStringList texts;
        for (int r = 0; r < AccountDisplay::kVisibleRows; ++r)
            texts << d.CTable[std::size_t(6 * r + column)]->text();
        return texts;
    }
    // The scripted server that every test logs in to; tests that loop reset its Received and
    // Socket between rounds.
    Peer peer;
};

// Three records in server order: Corwen, aldric, Brynn. The lowercase aldric and the levels 9, 12
// and 3 give sorting and filtering something to reorder.
const std::string kThree =
    "Corwen:9:Human:Cleric:Male:Never/aldric:12:Elf:Mage:Male:Never/Brynn:3:Orc:Rogue:Female:Never/";

TEST_F(AccountManager, PlayButtonsEnterTheirRow) {
    AccountDisplay& d = Shown(kThree);
    QTest::mouseClick(d.Play[5], Qt::LeftButton); // an empty row
    EXPECT_TRUE(Sent(0).empty());
    // A click on a row without a record sends nothing and leaves the other play buttons enabled.
    EXPECT_TRUE(d.Play[0]->isEnabled());
    QTest::mouseClick(d.Play[1], Qt::LeftButton);
    // Play[1] is the second row in server order, aldric, because no sort has been chosen yet.
    EXPECT_EQ(std::vector<std::string>{LoginGR("aldric")}, Sent());
    EXPECT_EQ("aldric", app->Session.CharacterName);
    // After one play has been sent, every play button is disabled and reads Wait until the server
    // answers.
    for (auto* play : d.Play) {
        EXPECT_FALSE(play->isEnabled());
        EXPECT_EQ(QStringLiteral("Wait"), play->text());
    }
}

TEST_F(AccountManager, PlaySendsTheRecordsNameNotItsCutCaption) {
    // A 260-character name has its caption cut with " [...]", but the play message must carry the
    // whole name taken from the record.
    const std::string longName(260, 'q');
    std::string records;
    // Twelve short records and the long one make thirteen. With eleven visible rows the scroll
    // maximum is 2, so at the bottom rows 2 to 12 show and the long name sits in the last visible
    // row.
    for (int i = 0; i < 12; ++i)
        records += "Hero" + std::to_string(i) + ":1:Elf:Mage:Male:Never/";
    AccountDisplay& d = Shown(records + longName + ":1:Elf:Mage:Male:Never/");
    d.CScroll->setValue(d.CScroll->maximum());
    const int row = AccountDisplay::kVisibleRows - 1;
    // Checks that the caption really was cut; otherwise the test would prove nothing about the
    // name that gets sent.
    ASSERT_TRUE(d.CTable[std::size_t(6 * row)]->text().endsWith(QStringLiteral(" [...]")));
    QTest::mouseClick(d.Play[std::size_t(row)], Qt::LeftButton);
    EXPECT_EQ(std::vector<std::string>{LoginGR(longName)}, Sent());
}

TEST_F(AccountManager, SortIsRememberedAndFilterNarrowsTheList) {
    AccountDisplay& d = Shown(kThree);
    // Choosing index 1 and clicking ABCSort reorders the rows and stores the index as the Sort
    // setting.
    d.ABC->setCurrentIndex(1);
    QTest::mouseClick(d.ABCSort, Qt::LeftButton);
    EXPECT_EQ(QStringLiteral("1"), app->GetSetting(QStringLiteral("Sort")));
    // mid(0, 4) takes in a fourth row, which must be blank because there are only three records.
    EXPECT_EQ((QStringList{"Brynn", "Corwen", "aldric", ""}), Column(d, 0).mid(0, 4));
    EXPECT_EQ((QStringList{"3", "9", "12", ""}), Column(d, 1).mid(0, 4));
    // aldric ends in c yet is dropped, and a lowercase c keeps Corwen. So the filter matches from
    // the start of the name and ignores case.
    QTest::keyClicks(d.TypeCritPlay, QStringLiteral("c"));
    EXPECT_EQ((QStringList{"Corwen", ""}), Column(d, 0).mid(0, 2));
    // A new account manager reads the sort back.
    AccountDisplay again(*app);
    EXPECT_EQ(1, again.ABC->currentIndex());
}

TEST_F(AccountManager, EnterPlaysTheTypedCharacter) {
    struct Case {
        const char* typed;
        std::string played;
    };
    // "BRY" picks Brynn whatever its case. "Zed" matches no record, so it is sent exactly as
    // typed.
    for (const Case& c : {Case{"BRY", "Brynn"}, Case{"Zed", "Zed"}}) {
        AccountDisplay& d = Shown(kThree);
        QTest::keyClicks(d.TypeCritPlay, QString::fromLatin1(c.typed));
        QTest::keyClick(d.TypeCritPlay, Qt::Key_Return);
        EXPECT_EQ(std::vector<std::string>{LoginGR(c.played)}, Sent()) << c.typed;
        EXPECT_EQ(c.played, app->Session.CharacterName);
        // Resets the peer so that the next round's Shown logs in afresh and Sent sees only that
        // round's messages.
        peer.Received.clear();
        peer.Socket = nullptr;
    }
}

// Fifteen records with eleven visible rows give a scroll maximum of 15 - 11 = 4.
TEST_F(AccountManager, ScrollShowsLaterRecords) {
    std::string records;
    for (int i = 0; i < 15; ++i)
        records += "Hero" + std::to_string(i) + ":1:Elf:Mage:Male:Never/";
    AccountDisplay& d = Shown(records);
    EXPECT_EQ(4, d.CScroll->maximum());
    d.CScroll->setValue(4);
    // At scroll value 4 the top row shows record 4, and row 10 (label 60, which is 6*10) shows
    // record 14.
    EXPECT_EQ(QStringLiteral("Hero4"), d.CTable[0]->text());
    EXPECT_EQ(QStringLiteral("Hero14"), d.CTable[60]->text());
}

TEST_F(AccountManager, TransferAsksTwiceAndCleansUpOnlyItsOwnFiles) {
    // The first two files belong to Brynn by their names; the third belongs to another character
    // and must survive every case.
    const std::vector<std::string> files = {"macros_Brynn.txt", "macros1_Brynn_3.txt", "macros_Other.txt"};
    struct Case {
        QString character;
        std::deque<bool> answers;
        bool sent;
        bool cleaned;
    };
    // Each case gives the answers to the confirmation questions in order. One false stops before
    // sending. True then false sends but keeps the files and setting. True twice sends and cleans
    // up. A name with ../ is sent but removes nothing.
    const std::vector<Case> cases = {
        {QStringLiteral("Brynn"), {false}, false, false},
        {QStringLiteral("Brynn"), {true, false}, true, false},
        {QStringLiteral("Brynn"), {true, true}, true, true},
        {QStringLiteral("../Brynn"), {true, true}, true, false}, // never a file outside the data folder
    };
    for (const auto& c : cases) {
        AccountDisplay& d = Shown(kThree);
        // The files are created in the working folder, which is the data folder.
        for (const auto& f : files)
            QFile(QString::fromStdString(f)).open(QIODevice::WriteOnly);
        QFile outside(QDir(Home.path()).filePath(QStringLiteral("../macros_Brynn.txt")));
        app->SaveSetting(QStringLiteral("LMB_Brynn"), QStringLiteral("x"));
        d.CharacterMove->setText(c.character);
        d.NewAccount->setText(QStringLiteral("alice"));
        // dialogs.Answers is consumed one answer for each question the transfer asks.
        dialogs.Answers = c.answers;
        QTest::mouseClick(d.TransferCrit, Qt::LeftButton);
        // Waits for one message when a send is expected and for none otherwise.
        const auto sent = Sent(c.sent ? 1 : 0);
        EXPECT_EQ(c.sent, sent == std::vector<std::string>{"AccountTransferCrit" + c.character.toStdString() +
                                                           "/alice"})
            << c.character.toStdString();
        // While a transfer is in flight the button reads Sending; when nothing went out it keeps
        // its caption.
        EXPECT_EQ(c.sent ? QStringLiteral("Sending") : QStringLiteral("Transfer Character"),
                  d.TransferCrit->text());
        EXPECT_EQ(!c.cleaned, QFile::exists(QStringLiteral("macros_Brynn.txt")));
        EXPECT_EQ(!c.cleaned, QFile::exists(QStringLiteral("macros1_Brynn_3.txt")));
        // An emptied LMB_Brynn setting marks that the cleanup ran.
        EXPECT_EQ(c.cleaned, app->GetSetting(QStringLiteral("LMB_Brynn")).isEmpty());
        EXPECT_TRUE(QFile::exists(QStringLiteral("macros_Other.txt")));
        peer.Received.clear();
        peer.Socket = nullptr;
    }
}

TEST_F(AccountManager, ChangePasswordRefusesWeakOnes) {
    Shown(kThree);
    ChangePasswordDialog dialog(*app);
    // Each refusal pairs a new password and its confirmation with the one message expected.
    // "abcdefghi1" is ten characters long but has only one digit.
    const std::vector<std::tuple<const char*, const char*, QString>> refusals = {
        {"abcdefgh12", "abcdefgh13", QStringLiteral("Password's don't match")},
        {"abc12", "abc12", QStringLiteral("Password has to be at least 10 characters long.")},
        {"abcdefghi1", "abcdefghi1", QStringLiteral("Password has to contain at least 2 numbers.")},
    };
    for (const auto& [password, confirmation, shown] : refusals) {
        // Cleared for each case, so exactly one message must be shown per refusal.
        dialogs.Shown.clear();
        dialog.NewPassword->SetSecret(QString::fromLatin1(password));
        dialog.ConfirmPassword->SetSecret(QString::fromLatin1(confirmation));
        EXPECT_FALSE(dialog.Submit());
        EXPECT_EQ(QStringList{shown}, dialogs.Shown);
    }
    // None of the refused attempts may have reached the server.
    EXPECT_TRUE(Sent(0).empty());
    // "lantern4242" is eleven characters long with four digits, so it passes all three checks; the
    // message is the prefix followed directly by the password.
    dialog.NewPassword->SetSecret(QStringLiteral("lantern4242"));
    dialog.ConfirmPassword->SetSecret(QStringLiteral("lantern4242"));
    EXPECT_TRUE(dialog.Submit());
    EXPECT_EQ(std::vector<std::string>{"AccountChangePasslantern4242"}, Sent());
}

TEST_F(AccountManager, ChangeEmailShowsTheAddressAndSendsTheNewOne) {
    Shown(kThree);
    ChangeEmailDialog dialog(*app);
    // The current address is the second field of the Display message.
    EXPECT_EQ(QStringLiteral("bob@example.org"), dialog.CurrentEmail->text());
    // Submitting with an empty new address is refused.
    EXPECT_FALSE(dialog.Submit());
    // The spaces around the address are trimmed before sending.
    dialog.NewEmail->setText(QStringLiteral(" bob@new.example "));
    EXPECT_TRUE(dialog.Submit());
    EXPECT_EQ(std::vector<std::string>{"AccountChangeEmailbob@new.example"}, Sent());
}

TEST_F(AccountManager, DeletingACharacterForgetsItsFilesAndExplainsTheClosedConnection) {
    Shown(kThree);
    DeleteCharacterDialog dialog(*app);
    // The combo lists the three characters in server order, so index 2 is Brynn.
    ASSERT_EQ(3, dialog.Character->count());
    dialog.Character->setCurrentIndex(2);
    // What this machine keeps of Brynn: a new Brynn must not inherit it (an auto-sent F1, say).
    for (const char* file : {"macros_Brynn.txt", "macros1_Brynn_2.txt", "macros_Other.txt"})
        QFile(QString::fromLatin1(file)).open(QIODevice::WriteOnly);
    app->SaveSetting(QStringLiteral("LMB_Brynn"), QStringLiteral("3"));
    // The first Submit takes false and is declined, so nothing is sent and nothing is removed. The
    // second Submit takes true.
    dialogs.Answers = {false, true};
    EXPECT_FALSE(dialog.Submit());
    EXPECT_TRUE(Sent(0).empty());
    EXPECT_TRUE(QFile::exists(QStringLiteral("macros_Brynn.txt"))) << "kept until the deletion is confirmed";
    EXPECT_TRUE(dialog.Submit());
    EXPECT_EQ(std::vector<std::string>{"AccountDeleteCritBrynn"}, Sent());
    EXPECT_FALSE(QFile::exists(QStringLiteral("macros_Brynn.txt")));
    EXPECT_FALSE(QFile::exists(QStringLiteral("macros1_Brynn_2.txt")));
    EXPECT_TRUE(app->GetSetting(QStringLiteral("LMB_Brynn")).isEmpty());
    EXPECT_TRUE(QFile::exists(QStringLiteral("macros_Other.txt")));
    // CharacterDeleted is counted up, and the server's closing then uses it to choose its message.
    EXPECT_EQ(1, app->Wire.CharacterDeleted);
    dialogs.Shown.clear();
    // The peer closes the connection; WaitFor runs until the fake ending reports that the
    // application ended.
    peer.Socket->disconnectFromHost();
    ASSERT_TRUE(WaitFor([&] { return ending.Ended(); }));
    EXPECT_EQ(QStringList{QStringLiteral("Your character has been deleted.")}, dialogs.Shown);
}

TEST_F(AccountManager, RefreshAsksForTheListAfresh) {
    AccountDisplay& d = Shown(kThree);
    QTest::mouseClick(d.RefreshCrit, Qt::LeftButton);
    // Refresh sends the stored name and password again as a fresh load request.
    EXPECT_EQ(std::vector<std::string>{"AccountLoadbob/pw"}, Sent());
    // The same list arrives again and must replace the rows, not be appended to them.
    app->Wire.InQueue.Put("Displaybob/bob@example.org/0/" + kThree);
    app->lodge->Worker_Timer();
    EXPECT_EQ(QStringLiteral(""), d.CTable[18]->text()); // three rows, not six
    // Label 12 is the name in row 2, Brynn in server order.
    EXPECT_EQ(QStringLiteral("Brynn"), d.CTable[12]->text());
}

TEST_F(AccountManager, ServerTextIsShownAsItStandsNeverAsMarkup) {
    // A picture on this machine that markup in a character name or an e-mail address could pull in.
    QImage tall(20, 400, QImage::Format_RGB32);
    tall.fill(Qt::red);
    // A 400-pixel-tall picture, so a label that rendered it would be far taller than the 100-pixel
    // bound checked below.
    const QString picture = QDir(Home.path()).filePath(QStringLiteral("secret.png"));
    ASSERT_TRUE(tall.save(picture));
    const std::string markup = "<img src=\"secret.png\">"; // the working folder is the data folder
    app.reset();
    AccountDisplay& d = Shown(markup + ":1:Elf:Mage:Male:Never/");
    QLabel* name = d.CTable[0];
    // The name is shown character for character as it came from the server.
    EXPECT_EQ(QString::fromStdString(markup), name->text());
    EXPECT_LT(name->sizeHint().height(), 100); // one line of text, not the picture
    // The markup is followed by 100000 characters, so this one address checks both that markup is
    // not rendered and that the text is cut with " [...]".
    app->Account.AccountEmail = markup + std::string(100000, 'x');
    ChangeEmailDialog email(*app);
    EXPECT_LT(email.CurrentEmail->sizeHint().height(), 100);
    EXPECT_TRUE(email.CurrentEmail->text().endsWith(QStringLiteral(" [...]")));
}

} // namespace
} // namespace gr::test
