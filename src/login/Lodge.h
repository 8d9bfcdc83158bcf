#pragma once
// The login window: account name, password and server choice, the animated log-in and create-account
// buttons, and the only server connection, Comline, which it keeps for the whole run.
#include <QMainWindow>
#include <QString>
#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/ReceivePath.h"
#include "login/ServerLink.h"

class QAction;
class QComboBox;
class QEventLoop;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTcpSocket;
class QTimer;

namespace gr {

class PasswordBox;

class AccountDisplay;
class App;
class Game;
class ImageButton;

class Lodge : public QMainWindow, public ServerLink {
    Q_OBJECT
public:
    // commandLine: the program's arguments joined with single blanks ("" when none).
    Lodge(App& app, QString commandLine);
    ~Lodge() override;

    // Start-up: machine records, remembered settings, folders, libbz2, the command line. The original
    // platform's updater program is neither fetched nor started: it cannot run here.
    void Form_Load();

    // Connection and log-in.
    void Login_Click(int index);
    void Logon_Click(); // Enter in the name or password box
    void ConnectAndLogin(int mode);
    void ResetLoginDisplay();
    void ApplyPortChoice();
    void ServerChoice_Click(int index);
    void Alternate_Port_Click();
    void Alternate_DNS_Click();
    void Help_Click();
    void Password_Change();
    void LoginTimer_Timer();
    void CreateAccountTimer_Timer();

    // The wire, and what the other windows use of it. CloseComline does not raise the server's closing
    // (Comline_Close).
    bool SendToServer(const std::string& message) override;
    void Comline_DataArrival();
    void Comline_Close();
    // After a dropped connection: logs in again with this run's account, password and server, and enters
    // the same character once the account's list arrives. Nothing of the dropped session is kept.
    void Reconnect();
    // "Reconnect Automatically" (the game's Options menu): after a drop during play the login window tries
    // again by itself (ReconnectRules.h), saying each try and the time to the next, with a Cancel. It never
    // tries again after a refused log-in.
    QPushButton* CancelReconnect = nullptr;
    int ReconnectSecondMs = 1000; // a second of the waits between tries (tests make it short)
    bool Reconnecting() const { return ReconnectTry > 0; }
    void StopReconnecting(const QString& status = QString());
    void CloseComline() override;
    bool ComlineConnected() const;
    QString AccountName() const override;
    QString AccountPassword() const override;
    void SetAccountPassword(const QString& password) override;
    int ServerIndex() const override;
    QString LocalAddress() const override;
    void WhenMessagesQueued(QObject* receiver, std::function<void()> ready) override;
    void ResumeReceiving() override;

    // The login-phase dispatcher: one scan of the queue.
    void Worker_Timer();
    bool WorkerEnabled = true;

    // Controls.
    QGroupBox* Main_Frame = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* ServerChoice = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* UserName = nullptr;
    QLabel* Label2 = nullptr;
    PasswordBox* Password = nullptr;
    std::array<ImageButton*, 2> Login{};
    ImageButton* Help = nullptr;
    QLabel* Connecting = nullptr;
    QLabel* ConStatus = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* SpecialIP = nullptr;
    QLineEdit* SpecialPort = nullptr;
    QLineEdit* VersionRequired = nullptr;
    QTimer* LoginTimer = nullptr;
    QTimer* CreateAccountTimer = nullptr;
    QTimer* Worker = nullptr;
    QTcpSocket* Comline = nullptr;
    QMenu* Server_Options = nullptr;
    QAction* Alternate_Port = nullptr;
    QAction* Alternate_DNS = nullptr;

    int PendingAction = 0; // 0 none, 1 log in, 2 create account: sent once the key has arrived
    int PasswordRetries = 0; // password e-mails requested
    int LoginFrame = 0;
    int CreateAccountFrame = 0;
    ReceiveAssembler Receiver; // holds ReceiveBuffer
    int ConnectWaitMs = 10000;   // how long a connection may take
    int CloseWaitMs = 2000;      // how long closing may take to deliver what was sent
    static const QString TestAccessCode;
    static const QString ResolutionMessage;

signals:
    // Messages were put into the queue: the active dispatcher should run.
    void messagesQueued();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void ScheduleWorker();
    void StartUpStep(void (Lodge::*step)());
    void LoadMachineRecords();
    void LoadRememberedSettings();
    void MakeFolders();
    void LoadBzip2Library();
    void ApplyCommandLine();
    void FocusFirstBox();
    void ShowFrame(int button, int frame);
    void StopAnimations();
    bool ScreenIs640x480() const;
    bool Ended() const;
    // Dispatch one login-phase message; false ends the tick.
    bool Dispatch(const std::string& message);
    void KeyCode(const std::string& message);
    void SendPendingLogin();
    void AccountMsg(const std::string& message);
    void AccountEnableCrit();
    void WrongPassword();
    void Display(const std::string& message);
    void CritInfo(const std::string& message);
    void InUse();
    void DayBanned();
    void SysMsgBanned();
    QString ServerKind() const;

    App& app;
    QString CommandLine;
    std::unique_ptr<AccountDisplay> AccountWindow;
    std::unique_ptr<Game> GameWindow;
    // Game windows of dropped sessions. One is deleted only from the event loop that start-up ran in: a
    // drop may come while a dialog or menu of the window runs a loop of its own, whose frame is still on
    // the stack until it has closed.
    std::vector<std::unique_ptr<Game>> DroppedGames;
    int BaseLoopLevel = 0;
    void ForgetDroppedGames();
    void LeaveDroppedSession(); // nothing of the dropped session is kept; the login window shows
    void ScheduleReconnect();   // the next try, or giving up
    void ReconnectTick();       // a second of the wait has passed
    QTimer* ReconnectTimer = nullptr;
    int ReconnectTry = 0; // the try waited for or under way; 0 while not reconnecting
    int ReconnectSecondsLeft = 0;
    static constexpr std::chrono::seconds kShortSession{60};
    std::chrono::steady_clock::time_point SessionSince; // when the character last entered the game
    int TriesCarried = 0;                               // the tries that led to it
    QEventLoop* ConnectLoop = nullptr;                  // the wait for a connection, while it runs
    bool ConnectAbandoned = false;                      // reconnecting stopped during that wait
    QTimer* ConnectingTimer = nullptr;
    std::unique_ptr<QWidget> TesterBoxes; // SpecialIP, SpecialPort, VersionRequired until the access code
    int ConnectingFrame = 0;
    bool Waiting = false; // a connection wait is under way
    bool InWorkerTick = false; // a tick is under way (a message box inside it runs the event loop)
    std::string WorkerMessage; // the message being dispatched; its buffer is handed back to the queue
};

} // namespace gr
