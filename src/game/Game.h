#pragma once
// The game window: the game's text, the input line, and (as they arrive) the panels of the room, the
// inventory, the equipment, the spells, the commands and the status values. Shown when the server lets a
// character enter; its own dispatcher takes over the receive queue from the login window's.
#include <QMainWindow>
#include <array>
#include <memory>
#include <string>

#include "core/PrecisionTimer.h"
#include "input/CommandInput.h"
#include "input/PlayerTimer.h"
#include "skin/Layout.h"

class QAction;
class QDialog;
class QImage;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;

namespace gr {

class AboutWindow;
class App;
class Character_Portrait_Selector;
class Console;
class DW;
class FindBar;
class GameMacros;
class GamePanels;
class GameSkin;
class GameTextLog;
class GameVoice;
class SoundAndMusic;
class TextWindow;
class Web_Browser;

class Game : public QMainWindow {
    Q_OBJECT
  public:
    static constexpr int kDesignWidthTwips = gr::kDesignWidthTwips;
    static constexpr int kDesignHeightTwips = gr::kDesignHeightTwips;
    // The input line's length limits. A line is one message to the server: a command, or chat of a few
    // sentences. A sysop may send long texts (announcements, notes), so the limit is raised for them.
    static constexpr int kInputLength = 1000;
    static constexpr int kSysopInputLength = 20000;

    explicit Game(App& app);
    ~Game() override;

    // Start-up: options, text settings, the keep-alive, the window's place, voice
    // chat, and last the dispatcher.
    void Form_Load();
    void Quit_Game_Click();

    // The in-game dispatcher: one scan of the queue.
    void Worker_Timer();
    void ScheduleWorker();
    bool WorkerEnabled = false;

    // The command line.
    void ProcessCommandLine();
    void SendTI_Click() { ProcessCommandLine(); }
    void TI_KeyDown(int keyCode);
    void TI_Change();
    void PlaceInputBox(int placement);

    // Housekeeping.
    void ImStillOn_Timer();
    void StuckKey_Timer();
    void CheckTimer_Timer();
    void Bots_Timer();

    // Menu handlers.
    void Save_Character_Click();
    void TextSize_Click(int size);
    void Text_Buffer_Size_Click();

    // Text for the player.
    void PrintLine(const std::string& line);
    void PrintSystemLine(const std::string& text);
    bool SendToServer(const std::string& message);

    // Controls.
    QWidget* MainBack = nullptr;
    TextWindow* TD = nullptr;
    QLineEdit* TI = nullptr;
    QPushButton* SendTI = nullptr;
    SoundAndMusic* Audio = nullptr; // the sound and music switches, volumes and player
    GameSkin* Skin = nullptr; // the skin chooser, a skin's look, the fonts that follow the width
    QAction* Hide_When_Maximising = nullptr;
    QAction* Bar_Flashing = nullptr;
    QAction* Enhanced_XP = nullptr;
    QAction* Start_Maximised = nullptr;
    std::array<QAction*, 6> TextSizeItems{}; // Text8, Text10, Text12, Text14, Text16, Text18
    QAction* Save_Character = nullptr;
    QAction* Text_Buffer_Size = nullptr;
    QAction* Find_Text = nullptr;          // Ctrl+F: the find bar over the text display
    QAction* Announce_Chat_Only = nullptr; // a screen reader is told of chat and the client's lines only
    FindBar* FindText = nullptr;
    QAction* Quit_Game = nullptr;
    QTimer* Worker = nullptr;
    QTimer* ImStillOn = nullptr;
    QTimer* StuckKey = nullptr;
    QTimer* CheckTimer = nullptr;
    QTimer* Bots = nullptr;
    GameVoice* Voice = nullptr; // voice chat: its switch, the session and push-to-talk

    // State of play.
    GameLayout Layout;
    InputHistory History;
    PlayerTimer Timer;
    std::string ReplyText;
    bool PingInProgress = false;
    ClassPrecisionTimer PingClock;
    int UpdateToggle = 0;
    int CommandsThisMinute = 0;
    int InputPlacement = 0;
    std::string CurrentMessage;

    // The windows it opens.
    std::unique_ptr<Web_Browser> BrowserWindow;
    std::unique_ptr<AboutWindow> About;
    std::unique_ptr<Console> ConsoleWindow;
    std::unique_ptr<DW> GoldDialog;

    GamePanels* Panels = nullptr; // the status values and the six panels, with the mouse bindings
    void PictureArrived(int number);
    QAction* Other_Equipment = nullptr;
    // The character menu's portrait selector: the choice goes to the server as "/portrait N".
    QAction* Portrait = nullptr;
    std::unique_ptr<Character_Portrait_Selector> PortraitWindow;
    void Portrait_Click();

    GameMacros* Macros = nullptr; // the character's macro sets and their editor

    GameTextLog* TextLog = nullptr; // "Log Game Text" and the log while it is on

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void BuildControls();
    void BuildMenus();
    void PlaceControls();
    void OpenGoldDialog(const QString& caption);
    void Dispatch(const std::string& message);
    void Offline(const std::string& text);
    void Ping();
    void RunCalculator(const std::string& argument);
    void RunTimer(const std::string& argument);
    void ToggleTaskbarDisguise();
    void ShowConsole();
    void OpenWebQuery(const QString& base, const std::string& query);
    void StartClient(const std::string& character);
    QString NormalTitle() const;
    void StoreOption(QAction* item, const char* key, bool storedMeansOn);
    // The caption while a sound or a piece of music downloads.
    void SoundDownloading(const QString& suffix);
    void SetBackground(const QImage& picture);
    QString TitleBeforeDownload;
    // The input line takes the keyboard again: after a click on the window, a menu action or a dialog.
    void ReturnFocus();
    // A window the game opens gives the focus back to the input line when it closes.
    void WatchWindow(QWidget* window);
    bool Ended() const;

    App& app;
    bool InWorkerTick = false;
    bool Quitting = false;
    bool Destroying = false;
    int WindowsShown = 0;           // how often a window the game opened was shown
    int WindowsShownBeforeMenu = 0; // the same, when a menu last opened
};

} // namespace gr
