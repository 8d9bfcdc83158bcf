// The command line of the game window: what the player types, and the keys of the input line.
#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "app/App.h"
#include "character/PortraitSelector.h"
#include "core/CodePage.h"
#include "core/Numbers.h"
#include "core/RunTimeError.h"
#include "core/TextFields.h"
#include "core/WireText.h"
#include "game/Game.h"
#include "game/GameWindows.h"
#include "input/ClientCommands.h"
#include "input/GameMacros.h"
#include "input/InputCompletion.h"
#include "input/WebQuery.h"
#include "login/ServerLink.h"
#include "panels/GamePanels.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include "text/TextMenu.h"
#include "text/TextWindow.h"
#include "voice/GameVoice.h"

namespace gr {

void Game::ProcessCommandLine() {
    if (Ended()) return;
    ++CommandsThisMinute;
    TD->ScrollToBottom(); // a line sent: the player reads the newest text again
    try {
        // Set only when cleaning changed it: a box given its text anew tells a screen reader of new text,
        // and the reader would read the line just sent again.
        const QString cleaned = FromWire(CleanCommandLine(ToWire(TI->text()), app.Session.SysopMode));
        if (cleaned != TI->text()) TI->setText(cleaned);
        const std::string typed = ToWire(TI->text());
        const std::string command = LowerCase(typed);
        Completion->Sent(command);
        CommandRow row = ClassifyCommandLine(command);
        // A voice chat request for another player goes on to the server as typed.
        if (row == CommandRow::VoiceChat && Voice->Command(command, typed)) row = CommandRow::Other;
        switch (row) {
        case CommandRow::DirectionOrChat:
            SendToServer(DirectionOrChat(command, typed));
            break;
        case CommandRow::SpecialSay: {
            std::string text = app.Session.Macros[12][0] + std::string(TextFrom(typed, 4));
            if (!text.starts_with("/")) text = "GeneralChat" + text;
            SendToServer(text);
            break;
        }
        case CommandRow::Cls:
            TD->ClearText();
            break;
        case CommandRow::Ping:
            Commands->Ping();
            break;
        case CommandRow::Google:
            OpenWebQuery(app.Deployment.Search, std::string(TextFrom(command, 9)));
            break;
        case CommandRow::Dictionary:
            OpenWebQuery(app.Deployment.Dictionary, std::string(TextFrom(command, 13)));
            break;
        case CommandRow::Forum:
            app.platform.shell.OpenUrl(app.Deployment.Site + QStringLiteral("/forum/"));
            break;
        case CommandRow::VoiceChat:
            break;
        case CommandRow::Save:
            Text->Save_Character_Click();
            break;
        case CommandRow::Macro:
            Macros->Line(command, typed);
            break;
        case CommandRow::Scroll:
            if (TD->TextPaused)
                TD->Resume();
            else
                TD->Pause();
            break;
        case CommandRow::Manager:
            StartClient(std::string());
            break;
        case CommandRow::Load:
            // An empty name (nothing after "/load ", two blanks in a row) names no character: a client
            // for it would only open the account manager once more.
            for (const auto& name : LoadNames(command))
                if (!name.empty()) StartClient("/" + name);
            break;
        case CommandRow::Calc:
            Commands->RunCalculator(std::string(TextFrom(command, 7)));
            break;
        case CommandRow::Timer:
            Commands->RunTimer(std::string(TextFrom(command, 8)));
            break;
        case CommandRow::Version:
            PrintSystemLine("This game version is 2.58.16");
            break;
        case CommandRow::Taskbar:
            ToggleTaskbarDisguise();
            break;
        case CommandRow::Console:
            ShowConsole();
            break;
        case CommandRow::TextBufferSize: {
            const BufferSizeResult result = TextBufferSizeCommand(command, TD->TextBufferSize);
            if (result.Size) TD->TextBufferSize = *result.Size;
            for (const auto& line : result.Print)
                PrintSystemLine(line);
            break;
        }
        case CommandRow::Other:
            if (command.starts_with("/textsize")) {
                if (const auto size = TextSizeCommand(command)) Text->TextSize_Click(*size);
                PrintSystemLine(TextSizeLine(TD->TextSize));
            }
            SendToServer(typed);
            break;
        }
        if (Ended()) return;
        History.Finish(typed);
        TI->clear();
    } catch (const OverflowError&) {
        PrintSystemLine("That number is to big to calculate.");
    } catch (const RunTimeError&) {
        // The rest of the line's handling is abandoned; the line stays in the input box.
    }
}

void Game::OpenWebQuery(const QString& base, const std::string& query) {
    app.platform.shell.OpenUrl(base + QString::fromLatin1(WebQueryText(query)));
}

void Game::StartClient(const std::string& character) {
    // A second client with the command line of this log-in (and "/" + a character to enter), started
    // directly with its argument list: no script is written, and nothing typed reaches a shell.
    const ServerLink& link = *app.link;
    QString line = link.AccountName() + QLatin1Char('/') + link.AccountPassword() + QLatin1Char('/') +
                   QString::number(link.ServerIndex()) + FromWire(character);
    app.platform.shell.StartProgram(QCoreApplication::applicationFilePath(), {line});
}

void Game::ToggleTaskbarDisguise() {
    if (windowTitle() != QLatin1String("Document - WordPad")) {
        setWindowTitle(QStringLiteral("Document - WordPad"));
        setWindowIcon(WordPadIcon());
    } else {
        setWindowTitle(NormalTitle());
        setWindowIcon(CloudIcon());
    }
}

void Game::ShowConsole() {
    if (!ConsoleWindow) {
        ConsoleWindow = std::make_unique<Console>();
        WatchWindow(ConsoleWindow.get());
    }
    ConsoleWindow->ShowCopy(TD->toHtml());
}

void Game::TI_KeyDown(int keyCode) {
    if (keyCode == 38) {
        TI->setText(FromWire(History.Up()));
    } else if (keyCode == 40) {
        TI->setText(FromWire(History.Down()));
    } else if (keyCode >= 112 && keyCode <= 123) {
        const auto& macro = app.Session.Macros[std::size_t(keyCode - 112)];
        // What the player had typed stays within reach of the Up key.
        const std::string draft = ToWire(TI->text());
        if (draft != macro[0]) History.Keep(draft);
        TI->setText(FromWire(macro[0]));
        TI->setCursorPosition(int(TI->text().size()));
        if (LeadingNumber(macro[1]) == 1) ProcessCommandLine();
        TI->setFocus();
    }
}

void Game::TI_Change() {
    if (TI->text() != QLatin1String("/r ")) return;
    TI->setText(FromWire(ReplyText));
    TI->setCursorPosition(int(TI->text().size()));
}

void Game::PictureArrived(int number) {
    Panels->PictureArrived(number);
    if (PortraitWindow) PortraitWindow->PictureArrived(number);
}

void Game::Portrait_Click() {
    const QString key = QStringLiteral("POR_") + FromWire(app.Session.CharacterName);
    if (!PortraitWindow) {
        const auto stored = WholeNumber(ToWire(app.GetSetting(key)));
        PortraitWindow = std::make_unique<Character_Portrait_Selector>(
            Panels->Source(), stored ? *stored : -1,
            [this, key](int index) {
                SendToServer(PortraitCommand(index));
                app.SaveSetting(key, QString::number(index));
            },
            this);
        WatchWindow(PortraitWindow.get());
    }
    PortraitWindow->show();
    PortraitWindow->raise();
    PortraitWindow->activateWindow();
    PortraitWindow->HavePic[std::size_t(std::max(0, PortraitWindow->Current()))]->setFocus(
        Qt::OtherFocusReason);
}

DW& Game::Dialog() {
    if (!GoldDialog) {
        GoldDialog = std::make_unique<DW>(app.platform.dialogs, this);
        WatchWindow(GoldDialog.get());
    }
    return *GoldDialog;
}

void Game::OpenGoldDialog(const QString& caption) {
    Dialog().OpenForGold(caption, [this](const std::string& command) { SendToServer(command); });
}

} // namespace gr
