#pragma once
// The game window: the game's text, the input line, and (as they arrive) the panels of the room, the
// inventory, the equipment, the spells, the commands and the status values. Shown when the server lets a
// character enter; its own dispatcher takes over the receive queue from the login window's.
#include <QMainWindow>
#include <memory>
#include <string>

#include "input/CommandInput.h"
#include "skin/Layout.h"

class QAction;
class QImage;
class QLineEdit;
class QPushButton;
class QTimer;

namespace gr {

class AboutWindow;
class App;
class AwayCalls;
class Character_Portrait_Selector;
class ClientCommands;
class Console;
class DW;
class FindBar;
class GameMacros;
class GamePanels;
class GameSkin;
class GameSpeech;
class GameTextLog;
class GameVoice;
class InputCompletion;
class SoundAndMusic;
class TextMenu;
class TextWindow;
class Web_Browser;

class Game : public QMainWindow {
    Q_OBJECT
  public:
    explicit Game(App& app);
    ~Game() override;

    // What the window is made of: the game text and the input line, and the features it composes.
    QWidget* MainBack = nullptr;
    TextWindow* TD = nullptr;
    FindBar* FindText = nullptr;
    QLineEdit* TI = nullptr;
    QPushButton* SendTI = nullptr;
    TextMenu* Text = nullptr;           // text sizes, buffer size, find, announcing, saving the text
    GameTextLog* TextLog = nullptr;     // "Log Game Text" and the log while it is on
    GamePanels* Panels = nullptr;       // the status values and the six panels, with the mouse bindings
    SoundAndMusic* Audio = nullptr;     // the sound and music switches, volumes and player
    GameVoice* Voice = nullptr;         // voice chat: its switch, the session and push-to-talk
    GameSkin* Skin = nullptr;           // the skin chooser, a skin's look, the fonts that follow the width
    GameMacros* Macros = nullptr;       // the character's macro sets and their editor
    ClientCommands* Commands = nullptr; // "/calc", "/timer" and "/ping"
    InputCompletion* Completion = nullptr; // Tab completes the names seen in the game
    AwayCalls* Away = nullptr;             // "Notify When Away": a page or a mention calls the player back
    GameSpeech* Speech = nullptr;          // "Speak Game Text", the review keys and stopping speech
    GameLayout Layout;

    // Start-up (options, text settings, the keep-alive, the window's place, voice chat, and last the
    // dispatcher) and quitting.
    void Form_Load();
    void Quit_Game_Click();
    // The connection dropped: nothing of this session runs on (its dispatcher, timers, sound, speech, voice
    // link and text log stop; its open dialogs and menus close), while the window stays in view.
    void ConnectionLost();
    void Disconnected(); // the connection dropped and the player reconnects: this window stops and goes
    QAction* Quit_Game = nullptr;
    QAction* Hide_When_Maximising = nullptr;
    QAction* Start_Maximised = nullptr;
    QAction* Reconnect_Automatically = nullptr; // after a drop during play, the login window tries again

    // The in-game dispatcher: one scan of the queue.
    void Worker_Timer();
    void ScheduleWorker();
    QTimer* Worker = nullptr;
    bool WorkerEnabled = false;
    std::string CurrentMessage;
    std::string ReplyText; // the "/p name " that a page's reply key types
    int UpdateToggle = 0;

    // The command line.
    void ProcessCommandLine();
    void SendTI_Click() { ProcessCommandLine(); }
    void TI_KeyDown(int keyCode);
    void TI_Change();
    void PlaceInputBox(int placement);
    InputHistory History;
    int InputPlacement = 0, CommandsThisMinute = 0;

    // Housekeeping.
    void ImStillOn_Timer();
    void StuckKey_Timer();
    void Bots_Timer();
    QTimer *ImStillOn = nullptr, *StuckKey = nullptr, *Bots = nullptr;

    // Text for the player, and the server.
    void PrintLine(const std::string& line);
    void PrintSystemLine(const std::string& text);
    bool SendToServer(const std::string& message);

    // The windows it opens; the portrait selector's choice goes to the server as "/portrait N".
    std::unique_ptr<Web_Browser> BrowserWindow;
    std::unique_ptr<AboutWindow> About;
    std::unique_ptr<Console> ConsoleWindow;
    std::unique_ptr<DW> GoldDialog;
    std::unique_ptr<Character_Portrait_Selector> PortraitWindow;
    QAction *Other_Equipment = nullptr, *Portrait = nullptr;
    void Portrait_Click();
    void PictureArrived(int number);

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
    DW& Dialog(); // the gold and buffer size dialog, made at its first use
    void OpenGoldDialog(const QString& caption);
    void Dispatch(const std::string& message);
    void Offline(const std::string& text);
    void ToggleTaskbarDisguise();
    void ShowConsole();
    void OpenWebQuery(const QString& base, const std::string& query);
    void StartClient(const std::string& character);
    QString NormalTitle() const;
    void StoreOption(QAction* item, const char* key, bool storedMeansOn);
    void SoundDownloading(const QString& suffix); // the caption while a sound or music downloads
    void SetBackground(const QImage& picture);
    void FollowMaximising(); // "Hide When Maximising": full screen while maximised
    QString TitleBeforeDownload;
    // The input line takes the keyboard again: after a click on the window, a menu action or a dialog
    // (WatchWindow: when a window the game opens closes).
    void ReturnFocus();
    void WatchWindow(QWidget* window);
    bool Ended() const;

    App& app;
    bool InWorkerTick = false, Quitting = false, Destroying = false, SessionStopped = false;
    int WindowsShown = 0;           // how often a window the game opened was shown
    int WindowsShownBeforeMenu = 0; // the same, when a menu last opened
};

} // namespace gr
