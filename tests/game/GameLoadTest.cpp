// The game window's start-up from the stored settings, the keep-alive and quitting.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpSocket>
#include <QTimer>

#include "text/TextMenu.h"
#include "panels/GamePanels.h"
#include "game/GameWindows.h"
#include "voice/GameVoice.h"
#include "voice/VoiceChat.h"
#include "login/Lodge.h"

#include "sound/SoundAndMusic.h"
#include "support/GameFixture.h"

namespace gr::test {
namespace {

// No helpers of its own: the tests use the fixture's Entered window, the lines it records as sent,
// the dialogs it records as shown and the settings it stores.
class GameLoad : public GameFixture {};

// With no stored settings the window starts with a 40000-character buffer and 8-point text, ticks
// no text size item, shows no dialog and runs the keep-alive timer.
TEST_F(GameLoad, DefaultsWithNoSettings) {
    Game& g = Entered();
    EXPECT_FALSE(g.Audio->SoundsOn->isChecked());
    EXPECT_TRUE(g.Audio->SoundsOnPaging->isChecked());
    EXPECT_FALSE(g.Audio->MusicOn->isChecked());
    EXPECT_FALSE(g.Voice->VoiceChatOn->isChecked());
    EXPECT_TRUE(g.Hide_When_Maximising->isChecked());
    EXPECT_TRUE(g.Panels->Bar_Flashing->isChecked());
    EXPECT_TRUE(g.Panels->Enhanced_XP->isChecked());
    EXPECT_FALSE(g.Start_Maximised->isChecked());
    EXPECT_FALSE(g.isMaximized());
    EXPECT_EQ(40000, g.TD->TextBufferSize);
    EXPECT_EQ(8, g.TD->TextSize);
    for (auto* item : g.Text->TextSizeItems)
        EXPECT_FALSE(item->isChecked());
    EXPECT_TRUE(dialogs.Shown.isEmpty())
        << dialogs.Shown.join(QLatin1Char('|')).toStdString(); // no updater notice
    // Bar colours 4 and 6 keep their built-in strings when nothing has changed them.
    EXPECT_EQ("&H0000C000", g.Panels->BarColours[4]);
    EXPECT_EQ("&H00FF0000", g.Panels->BarColours[6]);
    EXPECT_TRUE(g.ImStillOn->isActive());
    EXPECT_TRUE(g.WorkerEnabled);
    // The title joins the fixture's login name, the server address and the game name with " - ".
    EXPECT_EQ(QStringLiteral("Aldric - 127.0.0.1 - Gloamrest Multi"), g.windowTitle());
}

// Each case stores the two size settings, enters a fresh window and checks what it made of them:
// "500" is raised to the 1000 minimum, "200000" is cut to 100000, and "abc" falls back to 40000;
// an empty text size gives 8.
TEST_F(GameLoad, StoredSettings) {
    struct Case {
        const char* buffer;
        int bufferSize;
        const char* textSize;
        int size;
        // Six size items: "12" ticks item 2 and "18" item 5; "3" and "-20", kept to 8, tick item
        // 0, while an empty setting gives 8 with none ticked.
        int checked; // index of the checked size item, -1 for none
    };
    const std::vector<Case> cases = {
        {"500", 1000, "12", 12, 2},
        {"200000", 100000, "11", 11, -1},
        {"abc", 40000, "18", 18, 5},
        {"5000", 5000, "", 8, -1},
        // Kept within what the menu and the markup can show: 8 to 50 points.
        {"5000", 5000, "5000", 50, -1},
        {"5000", 5000, "50", 50, -1},
        {"5000", 5000, "3", 8, 0},
        {"5000", 5000, "-20", 8, 0},
    };
    for (const auto& c : cases) {
        PresetSetting(QStringLiteral("Buffer_Size"), QString::fromLatin1(c.buffer));
        PresetSetting(QStringLiteral("Textsize"), QString::fromLatin1(c.textSize));
        PresetSetting(QStringLiteral("Sounds"), QStringLiteral("1"));
        PresetSetting(QStringLiteral("SoundsPaging"), QStringLiteral("1"));
        PresetSetting(QStringLiteral("Start_Maximised"), QStringLiteral("1"));
        dialogs.Shown.clear();
        Game& g = Entered();
        EXPECT_EQ(c.bufferSize, g.TD->TextBufferSize) << c.buffer;
        EXPECT_EQ(c.size, g.TD->TextSize) << c.textSize;
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(i == c.checked, g.Text->TextSizeItems[std::size_t(i)]->isChecked());
        EXPECT_TRUE(dialogs.Shown.isEmpty());
        EXPECT_TRUE(g.Audio->SoundsOn->isChecked());
        EXPECT_FALSE(g.Audio->SoundsOnPaging->isChecked());
        EXPECT_TRUE(g.Start_Maximised->isChecked());
        // Without the old peer socket the next Entered is a fresh start that reads the settings
        // again.
        peer.Socket = nullptr;
    }
}

// Triggering flips each item: Sounds stores "1" when on and SoundsPaging stores "1" when off, and
// turning Sounds off again stores an empty value, not "0".
TEST_F(GameLoad, OptionTogglesStoreTheirSettings) {
    Game& g = Entered();
    g.Audio->SoundsOn->trigger();
    g.Audio->SoundsOnPaging->trigger();
    EXPECT_EQ(QStringLiteral("1"), app->GetSetting(QStringLiteral("Sounds")));
    EXPECT_EQ(QStringLiteral("1"), app->GetSetting(QStringLiteral("SoundsPaging"))); // stored means off
    g.Audio->SoundsOn->trigger();
    EXPECT_EQ(QString(), app->GetSetting(QStringLiteral("Sounds")));
}

TEST_F(GameLoad, KeepAliveAndQuit) {
    Game& g = Entered();
    // The slot is called directly, so one tick sends exactly one "ImStillOn" line.
    g.ImStillOn_Timer();
    EXPECT_EQ(std::vector<std::string>{"ImStillOn"}, Sent());
    g.TD->TextBufferSize = 7000;
    // Quitting writes the buffer size then in use to Buffer_Size before the game ends, so 7000 is
    // what the next start reads.
    g.Quit_Game_Click();
    EXPECT_EQ(QStringLiteral("7000"), app->GetSetting(QStringLiteral("Buffer_Size")));
    EXPECT_TRUE(ending.Ended());
}

} // namespace
} // namespace gr::test

namespace gr::test {
namespace {

// The menu item opens GoldDialog in text-buffer mode, showing the current 40000; each case then
// sets Amount and runs DepWith2_Click directly.
TEST_F(GameLoad, TextBufferSizeDialog) {
    Game& g = Entered();
    dialogs.Shown.clear();
    g.Text->Text_Buffer_Size->trigger();
    ASSERT_TRUE(g.GoldDialog);
    DW& dw = *g.GoldDialog;
    EXPECT_TRUE(dw.TextBufferMode());
    EXPECT_EQ(QStringLiteral("40000"), dw.Amount->text());
    struct Case {
        const char* amount;
        int size;
        QString shown;
        bool open;
        bool problem; // said in the dialog: the size is no whole number it can take
    };
    // A negative or fractional number gets a message box and leaves the dialog open; an empty
    // value, trailing letters or a number beyond int show the in-dialog Problem line; 500 and
    // 200000 are stored as 1000 and 100000 with a message and the dialog stays open; only 5000 is
    // taken silently and closes it.
    const std::vector<Case> cases = {
        {"-5", 40000, QStringLiteral("Positive integers only please!"), true, false},
        {"2.5", 40000, QStringLiteral("Please enter an integer!"), true, false},
        {"", 40000, QString(), true, true},
        {"1500abc", 40000, QString(), true, true},
        {"99999999999", 40000, QString(), true, true},
        {"500", 1000, QStringLiteral("Value must be greater than 1000 characters."), true, false},
        {"200000", 100000, QStringLiteral("Value must be less than 100000 characters."), true, false},
        {"5000", 5000, QString(), false, false},
    };
    for (const auto& c : cases) {
        dialogs.Shown.clear();
        dw.Amount->setText(QString::fromLatin1(c.amount));
        dw.DepWith2_Click();
        EXPECT_EQ(c.size, g.TD->TextBufferSize) << c.amount;
        // Either no message box at all or exactly the one expected.
        EXPECT_EQ(c.shown.isEmpty() ? QStringList{} : QStringList{c.shown}, dialogs.Shown) << c.amount;
        EXPECT_EQ(c.open, dw.isVisible()) << c.amount;
        // isVisibleTo checks the Problem label against the dialog, so the result does not depend
        // on whether the dialog itself is still open.
        EXPECT_EQ(c.problem, dw.Problem->isVisibleTo(&dw)) << c.amount;
        if (c.problem) {
            EXPECT_TRUE(dw.Problem->text().contains(QStringLiteral("from 1000 to 100000"))) << c.amount;
        }
    }
    // The same dialog asks for gold for a command button.
    std::vector<std::string> sent;
    // OpenForGold takes the dialog out of buffer mode; confirming 100 hands "/deposit 100" to the
    // callback.
    dw.OpenForGold(QStringLiteral("Deposit Gold"), [&](const std::string& m) { sent.push_back(m); });
    EXPECT_FALSE(dw.TextBufferMode());
    EXPECT_EQ(QStringLiteral("Deposit"), dw.DepWith->text());
    EXPECT_EQ(QStringLiteral("&Deposit "), dw.DepWith2->text());
    dw.Amount->setText(QStringLiteral("100"));
    dw.DepWith2_Click();
    EXPECT_EQ(std::vector<std::string>{"/deposit 100"}, sent);
}

// A port of 0 lets the system choose a free one, so the listener can start; the test expects it to
// be listening even after "/voicechat off".
TEST_F(GameLoad, VoiceChatCommands) {
    Game& g = Entered();
    g.Voice->VoicePort = 0; // any free port
    g.TI->setText(QStringLiteral("/voicechat off"));
    g.SendTI_Click();
    EXPECT_TRUE(g.Voice->TCPSocket->IsListening());
    EXPECT_TRUE(g.TD->toPlainText().endsWith(QStringLiteral("Voicechat is off.\n")));
    // Naming a partner records the name and passes the command on to the server.
    g.TI->setText(QStringLiteral("/voicechat Ann"));
    g.SendTI_Click();
    EXPECT_EQ("Ann", g.Voice->VoicePartnerName);
    EXPECT_EQ(std::vector<std::string>{"/voicechat Ann"}, Sent());
    // Ann asked from this very machine and connection.
    g.Voice->VoicePartnerAddress = app->lodge->Comline->localAddress().toString().toStdString();
    // "ann" is still matched to the recorded "Ann", and with the partner's address equal to the
    // lodge connection's local address the window refuses the call with a message.
    g.TI->setText(QStringLiteral("/voicechat ann"));
    g.SendTI_Click();
    EXPECT_TRUE(g.TD->toPlainText().endsWith(QStringLiteral("You can't connect to yourself.\n")));
    EXPECT_EQ(1u, Sent(1).size());
    // The Talk button stays hidden until PlaceInputBox(4) places it, to the right of the input
    // line.
    EXPECT_FALSE(g.Voice->CmdTalk->isVisible());
    g.PlaceInputBox(4);
    EXPECT_TRUE(g.Voice->CmdTalk->isVisibleTo(&g));
    EXPECT_EQ(g.Voice->CmdTalk->geometry().left() > g.TI->geometry().right(), true);
}

} // namespace
} // namespace gr::test
