/*
 * Runs the login window. BuildControls lays out the painted backdrop, the server list, the name
 * and password boxes, the two animated image buttons, the connection status widgets, the hidden
 * tester boxes and the Options menu, and wires each signal to its handler. Form_Load then drives
 * start-up in a fixed order through StartUpStep, which skips a step once the app has ended and
 * swallows RunTimeError, so one failing step does not stop the later ones. The server list and
 * Alternate Port choices are saved as settings and go through ApplyPortChoice, which sets the port
 * box and closes any open socket. Hovering a button loops its frames on a timer until the mouse
 * moves over the backdrop or the login frame.
 */
#include "login/Lodge.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include "app/App.h"
#include "core/Bzip2Library.h"
#include "core/CommandLine.h"
#include "core/Numbers.h"
#include "core/RunTimeError.h"
#include "core/WireText.h"
#include "game/Game.h"
#include "login/AccountDisplay.h"
#include "login/AniPics.h"
#include "login/ImageButton.h"
#include "login/PasswordBox.h"
#include "platform/Dialogs.h"
#include "platform/Ending.h"
#include "platform/Shell.h"
#include "platform/SocketLiveness.h"

namespace gr {

namespace {
// Frame counts of the two button animations. The timer handlers wrap their index modulo these, and
// ShowFrame reads frames with at(), so neither count may exceed the length of its AniPics list.
constexpr int kLoginFrames = 29;
constexpr int kCreateAccountFrames = 38;
// Tick of all three animation timers, about 20 frames a second; at this rate the 29-frame log-in
// loop takes 1.45 s.
constexpr int kAnimationMs = 50;
// 1,048,576 bytes, used as the socket's read-buffer cap.
constexpr qint64 kComlineBufferBytes = 1024 * 1024;
// The window has a fixed size, and the control positions below are worked out from these two
// values.
constexpr int kWindowWidth = 520;
constexpr int kWindowHeight = 400;

const char* const kRegistryMessage =
    "Gloamrest can't access the registry\nRegistry access is required the first time you use gloamrest and to "
    "store character information, please use a computer account with registry access.";

// The window's painted background.
class Backdrop : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The backdrop is rebuilt only when the widget's size differs from the cached pixmap's. A
    // default pixmap is 0x0, so the first paint of a visible widget builds it, and later paints
    // just copy it.
    void paintEvent(QPaintEvent*) override {
        if (Cache.size() != size()) Cache = AniPics::Backdrop(size());
        QPainter(this).drawPixmap(0, 0, Cache);
    }

private:
    QPixmap Cache;
};
} // namespace

// Typing this as the password reveals the tester connection boxes (see Password_Change).
const QString Lodge::TestAccessCode = QStringLiteral("gl0am");

// Receiver is given the app's Bzip2 as it stands now, and LoadBzip2Library passes it the loaded
// one later through SetBzip2. The window registers itself as the app's lodge and link before any
// control exists.
Lodge::Lodge(App& app_, QString commandLine)
    : Receiver(app_.Bzip2), app(app_), CommandLine(std::move(commandLine)) {
    app.lodge = this;
    app.link = this;
    BuildControls();
    AccountWindow = std::make_unique<AccountDisplay>(app);
}

Lodge::~Lodge() {
    // The connection boxes, when they never joined the window, are deleted before the window's controls.
    TesterBoxes.reset();
    // The socket goes with the window; its last signals must not reach a window being destroyed.
    Comline->disconnect();
    // abort drops the connection at once and discards unsent data. It runs after disconnect has
    // cut every signal link, so no Comline_Close reaches the half-destroyed window.
    Comline->abort();
    GameWindow.reset();
    AccountWindow.reset();
    // These are cleared only while they still point here, so another window that has registered
    // itself stays hooked up.
    if (app.lodge == this) app.lodge = nullptr;
    if (app.link == this) app.link = nullptr;
}

// Checked between start-up steps, so a step that ends the app stops the rest.
bool Lodge::Ended() const { return app.platform.ending.Ended(); }

void Lodge::BuildControls() {
    setWindowTitle(QStringLiteral("Gloamrest"));
    setFixedSize(kWindowWidth, kWindowHeight);
    auto* back = new Backdrop(this);
    // The backdrop and the login frame both track the mouse and route their events through
    // eventFilter, so a plain move with no button held stops the button animations.
    back->setMouseTracking(true);
    back->installEventFilter(this);
    setCentralWidget(back);

    auto* title = new QLabel(QStringLiteral("Gloamrest"), back);
    QFont titleFont(QStringLiteral("DejaVu Serif"));
    titleFont.setPixelSize(40);
    titleFont.setBold(true);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    title->setFont(titleFont);
    title->setStyleSheet(QStringLiteral("color: #f3d9a4; background: transparent;"));
    title->setAlignment(Qt::AlignCenter);
    title->setGeometry(0, 14, kWindowWidth, 52);
    auto* subtitle = new QLabel(QStringLiteral("A world of words and pictures"), back);
    subtitle->setStyleSheet(QStringLiteral("color: #c9b7d9; background: transparent; font-style: italic;"));
    subtitle->setAlignment(Qt::AlignCenter);
    subtitle->setGeometry(0, 62, kWindowWidth, 20);

    Main_Frame = new QGroupBox(QStringLiteral("Account Login"), back);
    // Centred: (520 - 380) / 2 = 70 on each side, so the frame spans x 70 to 450.
    Main_Frame->setGeometry(70, 96, 380, 150);
    Main_Frame->setMouseTracking(true);
    Main_Frame->installEventFilter(this);
    Main_Frame->setStyleSheet(QStringLiteral(
        "QGroupBox { background-color: rgba(20, 14, 38, 170); border: 1px solid rgba(243, 217, 164, 120);"
        " border-radius: 8px; margin-top: 10px; color: #f3d9a4; font-weight: bold; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 14px; padding: 0 6px; }"
        "QLabel { color: #e8e0f0; background: transparent; }"
        "QLineEdit, QComboBox { background: #f7f2ea; color: #1d1530; border: 1px solid #8c7aa8;"
        " border-radius: 4px; padding: 3px 6px; }"
        "QComboBox QAbstractItemView { background: #f7f2ea; color: #1d1530; }"
        // The box that takes the keys shows it.
        "QLineEdit:focus, QComboBox:focus { border: 2px solid #f3d9a4; padding: 2px 5px; }"));

    // Labels are right-aligned in a 110-pixel column from x 20 to 130, and each box starts at x
    // 140, 10 pixels to the right.
    auto row = [&](QLabel*& label, const char* caption, int y) {
        label = new QLabel(QString::fromLatin1(caption), Main_Frame);
        label->setGeometry(20, y, 110, 26);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    };
    row(Label3, "Select Server:", 30);
    ServerChoice = new QComboBox(Main_Frame);
    ServerChoice->addItems({QStringLiteral("Multi-alt Server"), QStringLiteral("1-alt Server")});
    ServerChoice->setGeometry(140, 30, 210, 28);
    row(Label1, "Account Name:", 70);
    UserName = new QLineEdit(Main_Frame);
    UserName->setGeometry(140, 70, 210, 28);
    row(Label2, "Password:", 110);
    Password = new PasswordBox(Main_Frame);
    Password->setGeometry(140, 110, 210, 28);
    // Each box is read out under its own label (unnamed, it would take the frame's title).
    Label3->setBuddy(ServerChoice);
    Label1->setBuddy(UserName);
    Label2->setBuddy(Password);
    ServerChoice->setAccessibleName(QStringLiteral("Select server"));
    UserName->setAccessibleName(QStringLiteral("Account name"));
    Password->setAccessibleName(QStringLiteral("Password"));

    Help = new ImageButton(back);
    Help->setPixmap(AniPics::Get().HelpIcon);
    Help->setToolTip(QStringLiteral("Help"));
    Help->setAccessibleName(QStringLiteral("Help"));
    // The help button is sized to its icon and sits just right of the frame, which ends at x 450.
    Help->setGeometry(460, 112, AniPics::Get().HelpIcon.width(), AniPics::Get().HelpIcon.height());

    const int buttonsY = 268;
    const int gap = 20;
    // Centres the pair of buttons with a 20-pixel gap between them. For a button width of 150,
    // left = (520 - 300 - 20) / 2 = 100, and the second button starts at 270.
    const int left = (kWindowWidth - 2 * AniPics::ButtonWidth - gap) / 2;
    for (int i = 0; i < 2; ++i) {
        Login[i] = new ImageButton(back);
        Login[i]->setGeometry(left + i * (AniPics::ButtonWidth + gap), buttonsY, AniPics::ButtonWidth,
                              AniPics::ButtonHeight);
    }
    Login[0]->setToolTip(QStringLiteral("Log in to your account"));
    Login[1]->setToolTip(QStringLiteral("Create a new account with this name and password"));
    Login[0]->setAccessibleName(QStringLiteral("Log in"));
    Login[1]->setAccessibleName(QStringLiteral("Create account"));
    // The keyboard goes name, password, log-in, then the rest.
    setTabOrder(UserName, Password);
    setTabOrder(Password, Login[0]);
    setTabOrder(Login[0], Login[1]);
    setTabOrder(Login[1], Help);
    // The server list comes last in the tab order, after Help.
    setTabOrder(Help, ServerChoice);

    Connecting = new QLabel(back);
    // The spinner is centred and placed 8 pixels above the button row. It starts hidden, and
    // ConnectingTimer steps its frames.
    Connecting->setGeometry((kWindowWidth - AniPics::ConnectingSize) / 2, buttonsY - 8, AniPics::ConnectingSize,
                            AniPics::ConnectingSize);
    Connecting->setAccessibleName(QStringLiteral("Connecting"));
    Connecting->hide();
    ConStatus = new QLabel(QStringLiteral("Preparing Connection"), back);
    ConStatus->setAlignment(Qt::AlignCenter);
    ConStatus->setStyleSheet(QStringLiteral("color: #f3d9a4; background: transparent; font-weight: bold;"));
    // The status text sits in a full-width strip just under the spinner.
    ConStatus->setGeometry(0, buttonsY + AniPics::ConnectingSize - 2, kWindowWidth, 22);
    ConStatus->setAccessibleName(QStringLiteral("Connection status"));
    ConStatus->hide();
    // While the window reconnects by itself, the player may stop it.
    CancelReconnect = new QPushButton(QStringLiteral("&Cancel"), back);
    CancelReconnect->setAccessibleName(QStringLiteral("Cancel reconnecting"));
    CancelReconnect->setGeometry((kWindowWidth - 100) / 2, buttonsY + AniPics::ConnectingSize + 24, 100, 28);
    CancelReconnect->hide();
    connect(CancelReconnect, &QPushButton::clicked, this,
            [this] { StopReconnecting(QStringLiteral("Reconnecting was cancelled.")); });

    Label4 = new QLabel(QStringLiteral("V1.11"), back);
    Label4->setStyleSheet(QStringLiteral("color: #a89bbd; background: transparent;"));
    Label4->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    // The version label sits in the bottom-right corner, 10 pixels from the right edge.
    Label4->setGeometry(kWindowWidth - 90, kWindowHeight - 56, 80, 20);

    // Connection details, shown only to testers who type the access code as password. Until then they are
    // not part of the window at all, so that screen readers do not list them.
    TesterBoxes = std::make_unique<QWidget>();
    // Its geometry is set now, relative to the central widget that Password_Change later makes its
    // parent.
    TesterBoxes->setGeometry(0, kWindowHeight - 62, kWindowWidth, 24);
    auto tester = [&](const QString& text, const char* name, int x, int width) {
        auto* box = new QLineEdit(text, TesterBoxes.get());
        box->setGeometry(x, 0, width, 24);
        box->setAccessibleName(QString::fromLatin1(name));
        return box;
    };
    // These start with the primary deployment address, the default port of the first server
    // (20000, matching ApplyPortChoice) and version B59.
    SpecialIP = tester(app.Deployment.Primary, "Server address", 12, 160);
    SpecialPort = tester(QStringLiteral("20000"), "Server port", 178, 60);
    VersionRequired = tester(QStringLiteral("B59"), "Client version", 244, 50);

    menuBar()->setStyleSheet(QStringLiteral(
        "QMenuBar { background: #1b1430; color: #e8e0f0; } QMenuBar::item:selected { background: #3a2d5c; }"
        "QMenu { background: #241a3d; color: #e8e0f0; } QMenu::item:selected { background: #4a3a73; }"));
    Server_Options = menuBar()->addMenu(QStringLiteral("Options"));
    Alternate_Port = Server_Options->addAction(QStringLiteral("Alternate Port"));
    Alternate_Port->setCheckable(true);
    Alternate_DNS = Server_Options->addAction(QStringLiteral("Alternate DNS"));
    Alternate_DNS->setCheckable(true);

    // All timers are children of the window, so Qt deletes them along with it.
    LoginTimer = new QTimer(this);
    LoginTimer->setInterval(kAnimationMs);
    CreateAccountTimer = new QTimer(this);
    CreateAccountTimer->setInterval(kAnimationMs);
    ConnectingTimer = new QTimer(this);
    ConnectingTimer->setInterval(kAnimationMs);
    ReconnectTimer = new QTimer(this);
    // Single-shot: ReconnectTick runs once for each start of this timer.
    ReconnectTimer->setSingleShot(true);
    connect(ReconnectTimer, &QTimer::timeout, this, &Lodge::ReconnectTick);
    Worker = new QTimer(this);
    Worker->setSingleShot(true);
    // Zero interval and single shot: once started, Worker fires a single time on the next pass of
    // the event loop, not inside whatever started it.
    Worker->setInterval(0);
    Comline = new QTcpSocket(this);
    // Bounded, so that while the receive queue is full nothing more is taken from the network: the server's
    // sending waits (the connection's own flow control) instead of the client's memory growing.
    Comline->setReadBufferSize(kComlineBufferBytes);

    connect(Login[0], &ImageButton::clicked, this, [this] { Login_Click(0); });
    connect(Login[1], &ImageButton::clicked, this, [this] { Login_Click(1); });
    // Hovering one button stops the other button's loop and resets it to frame 0. The hovered
    // button's loop starts from frame 0 only when it is not already running, so repeated hover
    // signals do not restart it.
    connect(Login[0], &ImageButton::hovered, this, [this] {
        CreateAccountTimer->stop();
        ShowFrame(1, 0);
        if (!LoginTimer->isActive()) {
            LoginFrame = 0;
            LoginTimer->start();
        }
    });
    connect(Login[1], &ImageButton::hovered, this, [this] {
        LoginTimer->stop();
        ShowFrame(0, 0);
        if (!CreateAccountTimer->isActive()) {
            CreateAccountFrame = 0;
            CreateAccountTimer->start();
        }
    });
    // Enter in either box logs in, as the log-in button does.
    connect(Password, &QLineEdit::returnPressed, this, &Lodge::Logon_Click);
    connect(UserName, &QLineEdit::returnPressed, this, &Lodge::Logon_Click);
    connect(Help, &ImageButton::clicked, this, &Lodge::Help_Click);
    // secretChanged fires on every edit; Password_Change itself decides whether to act.
    connect(Password, &PasswordBox::secretChanged, this, &Lodge::Password_Change);
    connect(ServerChoice, &QComboBox::activated, this, &Lodge::ServerChoice_Click);
    connect(Alternate_Port, &QAction::triggered, this, &Lodge::Alternate_Port_Click);
    connect(Alternate_DNS, &QAction::triggered, this, &Lodge::Alternate_DNS_Click);
    connect(LoginTimer, &QTimer::timeout, this, &Lodge::LoginTimer_Timer);
    connect(CreateAccountTimer, &QTimer::timeout, this, &Lodge::CreateAccountTimer_Timer);
    connect(ConnectingTimer, &QTimer::timeout, this, [this] {
        const auto& frames = AniPics::Get().ConnectingAni;
        // The index advances and wraps: with 12 frames, frame 11 goes back to 0.
        ConnectingFrame = (ConnectingFrame + 1) % static_cast<int>(frames.size());
        Connecting->setPixmap(frames[static_cast<std::size_t>(ConnectingFrame)]);
    });
    connect(Worker, &QTimer::timeout, this, &Lodge::Worker_Timer);
    connect(this, &Lodge::messagesQueued, this, &Lodge::ScheduleWorker);
    connect(Comline, &QTcpSocket::readyRead, this, &Lodge::Comline_DataArrival);
    connect(Comline, &QTcpSocket::disconnected, this, &Lodge::Comline_Close);
    // A network that vanishes silently is noticed within a minute, as a dropped connection.
    connect(Comline, &QTcpSocket::connected, this, [this] { NoticeSilentDrops(Comline->socketDescriptor()); });
}

// ---- Start-up -------------------------------------------------------------------------------------------

void Lodge::StartUpStep(void (Lodge::*step)()) {
    // Ended is checked before each step, so once a step has called End, none of the later steps
    // run.
    if (Ended()) return;
    try {
        (this->*step)();
    } catch (const RunTimeError&) {
        // A failing start-up step is skipped; the next one runs.
    }
}

void Lodge::Form_Load() {
    // Stores the thread's event-loop nesting level as it is before any processEvents or dialog
    // adds a level.
    BaseLoopLevel = QThread::currentThread()->loopLevel();
    StartUpStep(&Lodge::LoadMachineRecords);
    if (Ended()) return;
    show();
    // In front and taking the keys, with or without a window manager.
    raise();
    activateWindow();
    // Lets the window appear and paint before the slower steps below.
    QCoreApplication::processEvents();
    StartUpStep(&Lodge::StopAnimations); // frame 0 on both buttons
    StartUpStep(&Lodge::LoadRememberedSettings);
    StartUpStep(&Lodge::MakeFolders);
    StartUpStep(&Lodge::LoadBzip2Library);
    if (Ended()) return;
    app.Voice.InitACMCodec(49, 0.2);
    // Set to -1 before the command line is read, so only a command-line value replaces them.
    app.Session.StartWidth = -1;
    app.Session.StartHeight = -1;
    if (!CommandLine.isEmpty()) {
        StartUpStep(&Lodge::ApplyCommandLine);
        if (Ended()) return;
        // Focus is set before the connection attempt, and again afterwards by the call below.
        FocusFirstBox();
        ConnectAndLogin(0);
        if (Ended()) return;
    }
    FocusFirstBox();
}

void Lodge::FocusFirstBox() {
    // The name box, or the password box when the name is already there.
    (UserName->text().isEmpty() ? UserName : Password)->setFocus(Qt::OtherFocusReason);
}

void Lodge::LoadMachineRecords() {
    // Without a machine identifier, the registry message is shown and the app ends. Form_Load then
    // returns before the window is ever shown.
    if (!app.Machine.EnsureMachineIdentifier(app.platform.random)) {
        app.platform.dialogs.Message(QString::fromLatin1(kRegistryMessage));
        app.platform.ending.End();
    }
}

void Lodge::LoadRememberedSettings() {
    // The setting is non-empty exactly when Alternate_Port_Click last stored "1".
    Alternate_Port->setChecked(!app.GetSetting(QStringLiteral("Port")).isEmpty());
    // A missing or unreadable choice leaves the list as it is.
    const auto choice = WholeNumber(ToWire(app.GetSetting(QStringLiteral("ServerChoice"))));
    // An out-of-range stored index is ignored; for example, 5 with only two servers listed.
    if (choice && *choice >= 0 && *choice < ServerChoice->count()) ServerChoice->setCurrentIndex(*choice);
    // Runs after both choices are restored, so the port box matches them.
    ApplyPortChoice();
    UserName->setText(app.GetSetting(QStringLiteral("UserID")));
}

void Lodge::MakeFolders() {
    // Relative to the current directory; mkpath also succeeds when a folder already exists.
    for (const char* folder : {"gfx", "skins", "sounds", "music"}) QDir().mkpath(QString::fromLatin1(folder));
}

void Lodge::LoadBzip2Library() {
    app.Bzip2 = LoadBzip2(app.Bzip2Library);
    // On failure, the message is shown and the app ends; Receiver gets the library only on
    // success.
    if (!app.Bzip2.Complete()) {
        app.platform.dialogs.Message(QStringLiteral("Missing File: Libbz2.dll, please reinstall Gloamrest"));
        app.platform.ending.End();
        return;
    }
    Receiver.SetBzip2(app.Bzip2);
}

void Lodge::ApplyCommandLine() {
    // With no primary screen the size is 0x0, so both limits passed on are 0.
    const QSize screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->size() : QSize(0, 0);
    // The limits are the screen size times 15: a 1920x1080 screen gives 28800 and 16200.
    const CommandLineFields fields = ParseCommandLine(ToWire(CommandLine), screen.width() * 15, screen.height() * 15);
    if (fields.UserName) UserName->setText(FromWire(*fields.UserName));
    if (fields.Password) Password->SetSecret(FromWire(*fields.Password));
    // Choosing the server from the command line is choosing it in the list: remembered, port applied.
    if (fields.ServerIndex && *fields.ServerIndex >= 0 && *fields.ServerIndex < ServerChoice->count()) {
        ServerChoice->setCurrentIndex(*fields.ServerIndex);
        ServerChoice_Click(*fields.ServerIndex);
    }
    if (fields.AutoPlayCharacter) app.Session.AutoPlayCharacter = *fields.AutoPlayCharacter;
    if (fields.StartWidth) app.Session.StartWidth = *fields.StartWidth;
    if (fields.StartHeight) app.Session.StartHeight = *fields.StartHeight;
    // Unlike the other fields, the skin is saved as a setting, not kept in the session.
    if (fields.Skin) app.SaveSetting(QStringLiteral("Skin"), FromWire(*fields.Skin));
}

void Lodge::closeEvent(QCloseEvent* event) {
    // The socket is closed before the close is accepted and the app is ended.
    CloseComline();
    event->accept();
    app.platform.ending.End();
}

// ---- Options ---------------------------------------------------------------------------------------------

void Lodge::ApplyPortChoice() {
    const bool alternate = Alternate_Port->isChecked();
    // The port depends on the server and on Alternate Port. Server 0 uses 20000, or 110 when
    // alternate is on; any other server uses 20001, or 143.
    if (ServerChoice->currentIndex() == 0) SpecialPort->setText(alternate ? QStringLiteral("110") : QStringLiteral("20000"));
    else SpecialPort->setText(alternate ? QStringLiteral("143") : QStringLiteral("20001"));
    // Any port change closes the current connection, so the next connection uses the new port.
    CloseComline();
}

void Lodge::ServerChoice_Click(int index) {
    app.SaveSetting(QStringLiteral("ServerChoice"), QString::number(index));
    ApplyPortChoice();
}

void Lodge::Alternate_Port_Click() {
    // The menu item has already toggled its check mark.
    app.SaveSetting(QStringLiteral("Port"), Alternate_Port->isChecked() ? QStringLiteral("1") : QString());
    ApplyPortChoice();
}

void Lodge::Alternate_DNS_Click() {
    // Swaps the address box between the two deployment addresses. Unlike the port handlers, it
    // leaves an open socket alone.
    SpecialIP->setText(Alternate_DNS->isChecked() ? app.Deployment.Alternate : app.Deployment.Primary);
}

void Lodge::Help_Click() { app.platform.shell.OpenUrl(app.Deployment.WebAddress(QStringLiteral("/gamehelpicon.html"))); }

void Lodge::Password_Change() {
    // Acts only when the secret equals the access code and the boxes are still held here. Release
    // empties TesterBoxes, so the boxes join the window at most once.
    if (Password->Secret() != TestAccessCode || !TesterBoxes) return;
    // The boxes join the window (which then owns them).
    QWidget* boxes = TesterBoxes.release();
    // Reparenting gives ownership to the central widget. show is needed because a widget is hidden
    // after it changes parent.
    boxes->setParent(centralWidget());
    boxes->show();
}

// ---- Button animation ------------------------------------------------------------------------------------

void Lodge::ShowFrame(int button, int frame) {
    // Button 0 takes log-in frames and any other button takes create-account frames; at() throws
    // if the frame index is past the end.
    const auto& frames = button == 0 ? AniPics::Get().LoginAni : AniPics::Get().CreateAccountAni;
    Login[static_cast<std::size_t>(button)]->setPixmap(frames.at(static_cast<std::size_t>(frame)));
}

void Lodge::StopAnimations() {
    LoginTimer->stop();
    CreateAccountTimer->stop();
    ShowFrame(0, 0);
    ShowFrame(1, 0);
}

void Lodge::LoginTimer_Timer() {
    // Wraps from frame 28 back to 0.
    LoginFrame = (LoginFrame + 1) % kLoginFrames;
    ShowFrame(0, LoginFrame);
}

void Lodge::CreateAccountTimer_Timer() {
    CreateAccountFrame = (CreateAccountFrame + 1) % kCreateAccountFrames;
    ShowFrame(1, CreateAccountFrame);
}

bool Lodge::eventFilter(QObject* watched, QEvent* event) {
    // The mouse over the window's background ends both animations.
    if (event->type() == QEvent::MouseMove && (LoginTimer->isActive() || CreateAccountTimer->isActive()))
        StopAnimations();
    // The base result is always returned, so no event is consumed here; stopping the animations is
    // a side effect only.
    return QMainWindow::eventFilter(watched, event);
}

bool Lodge::ScreenIs640x480() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // True only for an exact 640x480 screen; with no primary screen it is false.
    return screen && screen->size() == QSize(640, 480);
}

} // namespace gr
