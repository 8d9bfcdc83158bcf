#include "game/Game.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

#include "app/App.h"
#include "character/PortraitSelector.h"
#include "core/BoundText.h"
#include "core/WireText.h"
#include "downloads/PictureSource.h"
#include "game/GameWindows.h"
#include "input/ClientCommands.h"
#include "input/GameMacros.h"
#include "input/InputCompletion.h"
#include "login/ServerLink.h"
#include "panels/EquipmentPanel.h"
#include "panels/GamePanels.h"
#include "panels/PanelKeyboard.h"
#include "panels/StatusPanel.h"
#include "platform/Dialogs.h"
#include "platform/Ending.h"
#include "platform/SpareMemory.h"
#include "skin/GameSkin.h"
#include "speech/GameSpeech.h"
#include "sound/SoundAndMusic.h"
#include "text/AwayCalls.h"
#include "text/FindBar.h"
#include "text/GameTextLog.h"
#include "text/TextMenu.h"
#include "text/TextWindow.h"
#include "voice/GameVoice.h"

namespace gr {

namespace {
constexpr int kImStillOnMs = 20000;
constexpr int kStuckKeyMs = 60000;
constexpr int kBotsMs = 5000;

// The window's background: a dark dusk gradient with the wells of the panels, each with its heading. It is
// drawn once per size and kept: every panel that changes repaints the backdrop under it, and a room change
// changes most of them, so each repaint is a plain copy of the kept picture.
class GameBackdrop : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent* event) override {
        const qreal ratio = devicePixelRatioF();
        const QSize wanted = size() * ratio;
        // The last two sizes are kept: maximising and restoring, the resizes a player makes most, draw
        // the (smoothly scaled) picture only once each.
        if (Kept[0].size() != wanted) std::swap(Kept[0], Kept[1]);
        if (Kept[0].size() != wanted) {
            Kept[0] = QPixmap(wanted);
            Kept[0].setDevicePixelRatio(ratio);
            QPainter p(&Kept[0]);
            Draw(p);
        }
        QPainter p(this);
        p.drawPixmap(event->rect(), Kept[0],
                     QRectF(QPointF(event->rect().topLeft()) * ratio, QSizeF(event->rect().size()) * ratio));
    }
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::FontChange) Forget();
        QWidget::changeEvent(event);
    }

  public:
    // The colour behind a rectangle of the window (0xBBGGRR): the built-in wells', or the average of the
    // skin's picture there.
    std::uint32_t ColourBehind(const QRect& area) const {
        if (Picture.isNull() || width() <= 0 || height() <= 0) return kWellColour;
        const QRect inPicture(area.left() * Picture.width() / width(), area.top() * Picture.height() / height(),
                              std::max(1, area.width() * Picture.width() / width()),
                              std::max(1, area.height() * Picture.height() / height()));
        const QRect seen = inPicture.intersected(Picture.rect());
        if (seen.isEmpty()) return kWellColour;
        // A grid of samples is enough for an average, whatever the picture's size.
        double r = 0, g = 0, b = 0;
        int n = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x) {
                const QColor c = Picture.pixelColor(seen.left() + x * seen.width() / 16,
                                                    seen.top() + y * seen.height() / 8);
                r += c.red();
                g += c.green();
                b += c.blue();
                ++n;
            }
        return std::uint32_t(r / n) | std::uint32_t(g / n) << 8 | std::uint32_t(b / n) << 16;
    }
    // A skin's background picture, stretched over the whole window; none brings back the built-in look.
    void SetPicture(const QImage& picture) {
        Picture = picture;
        Forget();
        update();
    }

  private:
    void Draw(QPainter& p) {
        if (!Picture.isNull()) {
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(rect(), Picture);
            return;
        }
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient sky(0, 0, 0, height());
        sky.setColorAt(0, QColor(0x1b, 0x14, 0x30));
        sky.setColorAt(1, QColor(0x2c, 0x1c, 0x36));
        p.fillRect(rect(), sky);
        // The wells of the built-in layout (design units); a skin brings a background picture of its own.
        struct Well {
            const char* Title;
            LayoutRect Box;
        };
        const std::array<Well, 7> wells = {{
            {"Around you", {292, 4, 18, 150}},
            {"", {300, 156, 16, 634}},
            {"Status", {264, 4, 330, 160}},
            {"Equipment", {264, 168, 330, 134}},
            {"Inventory", {82, 306, 330, 260}},
            {"Spells", {176, 306, 420, 260}},
            {"Commands", {264, 570, 330, 220}},
        }};
        QFont heading = font();
        heading.setBold(true);
        heading.setPixelSize(std::max(9, height() / 60));
        p.setFont(heading);
        for (const Well& well : wells) {
            const PixelRect r = Place(well.Box, width(), height());
            QPainterPath path;
            path.addRoundedRect(QRectF(r.Left, r.Top, r.Width, r.Height), 6, 6);
            p.fillPath(path, QColor(10, 7, 20, 150));
            p.setPen(QPen(QColor(243, 217, 164, 70), 1));
            p.drawPath(path);
            if (*well.Title) {
                p.setPen(QColor(243, 217, 164, 170));
                p.drawText(QRect(r.Left + 8, r.Top - p.fontMetrics().height() + 2, r.Width,
                                 p.fontMetrics().height()),
                           Qt::AlignLeft | Qt::AlignBottom, QString::fromLatin1(well.Title));
            }
        }
    }

    void Forget() { Kept = {}; }

    std::array<QPixmap, 2> Kept; // the newest first
    QImage Picture;
};
} // namespace

void Game::SetBackground(const QImage& picture) {
    static_cast<GameBackdrop*>(MainBack)->SetPicture(picture);
}

Game::Game(App& app_) : Layout(DefaultGameLayout()), app(app_) {
    app.game = this;
    BuildControls();
    BuildMenus();
    resize(int(kDesignWidth), int(kDesignHeight) + menuBar()->sizeHint().height());
}

Game::~Game() {
    Destroying = true;
    if (Worker) Worker->stop();
    TD->LineDrawn = nullptr;
    delete TextLog; // writes what is queued
    TextLog = nullptr;
    if (app.game == this) app.game = nullptr;
}

bool Game::Ended() const {
    return app.platform.ending.Ended();
}

void Game::BuildControls() {
    MainBack = new GameBackdrop(this);
    MainBack->setAccessibleName(QStringLiteral("Game"));
    MainBack->installEventFilter(this);
    setCentralWidget(MainBack);
    TD = new TextWindow(app.platform.shell, app.platform.random, MainBack);
    TD->setAccessibleName(QStringLiteral("Game text"));
    TD->installEventFilter(this);
    TD->viewport()->installEventFilter(this);
    FindText = new FindBar(*TD, MainBack);
    FindText->Closed = [this] { ReturnFocus(); };
    TD->LineDrawn = [this](const TextWindow::DrawnLine& line) {
        if (TextLog) TextLog->Append(line.Ops);
        if (!Completion || !Away || !Speech) return;
        const std::string shown = ToWire(AnnouncedText(line.Ops, true, false));
        Completion->LineShown(shown);
        Away->LineShown(shown);
        Speech->LineShown({shown, line.Markup, line.OwnLine});
    };
    TI = new QLineEdit(MainBack);
    TI->setObjectName(QStringLiteral("TI"));
    TI->setAccessibleName(QStringLiteral("Command line"));
    TI->setMaxLength(kInputLength);
    TI->setStyleSheet(
        QStringLiteral("QLineEdit { background: #f7f2ea; color: #1d1530; border: 1px solid #8c7aa8;"
                       " border-radius: 4px; padding: 1px 6px; }"));
    TI->setPlaceholderText(QStringLiteral("Type a command or something to say, then Enter"));
    TI->installEventFilter(this);
    // The Enter key's button; the input line sends with Enter, so the button itself stays out of sight.
    SendTI = new QPushButton(QStringLiteral("Send"), MainBack);
    SendTI->setAccessibleName(QStringLiteral("Send"));
    SendTI->setFocusPolicy(Qt::NoFocus);
    SendTI->hide();
    connect(TI, &QLineEdit::returnPressed, SendTI, &QPushButton::click);
    connect(SendTI, &QPushButton::clicked, this, &Game::SendTI_Click);
    connect(TI, &QLineEdit::textChanged, this, &Game::TI_Change);
    Panels =
        new GamePanels({[this](const QString& key) { return app.GetSetting(key); },
                        [this](const QString& key, const QString& value) { app.SaveSetting(key, value); },
                        [this] { return FromWire(app.Session.CharacterName); },
                        [this](const std::string& command) { SendToServer(command); },
                        [this](const std::string& line) { PrintSystemLine(line); }, [this] { ReturnFocus(); },
                        [this](QWidget* window) { WatchWindow(window); },
                        [this](const QString& caption) { OpenGoldDialog(caption); },
                        [this](const QWidget* text) {
                            return static_cast<GameBackdrop*>(MainBack)->ColourBehind(text->geometry());
                        },
                        TI, [this](const QString& line) { TD->AnnounceAside(line); }},
                       MainBack, this);
    Completion = new InputCompletion(TI, this);
    Away = new AwayCalls(
        this, [this]() -> Notifier& { return app.Notices(); },
        [this] { return FromWire(app.Session.CharacterName); }, this);

    Worker = new QTimer(this);
    Worker->setSingleShot(true);
    Worker->setInterval(0);
    connect(Worker, &QTimer::timeout, this, &Game::Worker_Timer);
    ImStillOn = new QTimer(this);
    ImStillOn->setInterval(kImStillOnMs);
    connect(ImStillOn, &QTimer::timeout, this, &Game::ImStillOn_Timer);
    StuckKey = new QTimer(this);
    StuckKey->setInterval(kStuckKeyMs);
    connect(StuckKey, &QTimer::timeout, this, &Game::StuckKey_Timer);
    StuckKey->start();
    new SpareMemory(this); // a long session's freed memory goes back to the system while it plays
    Commands = new ClientCommands({[this](const std::string& message) { return SendToServer(message); },
                                   [this](const std::string& line) { PrintLine(line); },
                                   [this](const std::string& line) { PrintSystemLine(line); },
                                   [this](const QString& text) { app.platform.dialogs.Message(text); }},
                                  this);
    Bots = new QTimer(this);
    Bots->setInterval(kBotsMs);
    connect(Bots, &QTimer::timeout, this, &Game::Bots_Timer);
    Bots->start();
    if (app.link) app.link->WhenMessagesQueued(this, [this] { ScheduleWorker(); });
}

void Game::BuildMenus() {
    menuBar()->setAccessibleName(QStringLiteral("Menu"));
    // After a menu action the input line takes the keyboard again, once the menu has closed; unless the
    // action opened a window of its own, which keeps it.
    connect(menuBar(), &QMenuBar::triggered, this, [this] {
        // Checked once the item's own handlers have run: an item that opens a window keeps the keyboard
        // there, whichever handler the item calls first.
        QTimer::singleShot(0, this, [this] {
            if (WindowsShown != WindowsShownBeforeMenu) return;
            // The find bar, opened from the menu or its shortcut, keeps the keyboard in its box.
            if (FindText->isVisible() && FindText->isAncestorOf(QApplication::focusWidget())) return;
            activateWindow();
            ReturnFocus();
        });
    });
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setAccessibleName(QStringLiteral("File"));
    QMenu* text = new QMenu(QStringLiteral("&Text"), menuBar());
    text->setAccessibleName(QStringLiteral("Text"));
    const GameTextLog::Host textHost{
        [this](const QString& key) { return app.GetSetting(key); },
        [this](const QString& key, const QString& value) { app.SaveSetting(key, value); },
        [this](const std::string& line) { PrintSystemLine(line); }, app.DataFolder,
        [this] { return app.Session.CharacterName; }};
    Text = new TextMenu({textHost,
                         [this] {
                             Dialog().OpenForTextBuffer(TD->TextBufferSize,
                                                        [this](int size) { TD->TextBufferSize = size; });
                         }},
                        *TD, *FindText, file, text, this);
    Speech = new GameSpeech({[this](const QString& key) { return app.GetSetting(key); },
                             [this](const QString& key, const QString& value) { app.SaveSetting(key, value); },
                             [this](const std::string& line) { PrintSystemLine(line); },
                             [this] { return app.Session.CharacterName; }, [this] { return TD->AnnounceChatOnly; },
                             [this](const QString& line) { TD->AnnounceAside(line); },
                             [this](const std::string& room) {
                                 return Whereabouts(room, Panels->AroundYou(), Panels->PointsReadings());
                             },
                             [this](bool speaking) { TD->AnnounceLines = !speaking; }},
                            app.Speaker(), this, text, this);
    // Falling status values and the calls while away are heard through the same channel as the game text.
    Panels->Announce = [this](const QString& line) { Speech->Announce(line, LineKind::Status); };
    Away->SpokenAloud = [this] { return Speech->Speaking(); };
    Panels->AnnounceFalling = Text->Announce_Falling_Status->isChecked();
    connect(Text->Announce_Falling_Status, &QAction::toggled, this,
            [this](bool on) { Panels->AnnounceFalling = on; });
    file->addSeparator();
    Quit_Game = file->addAction(QStringLiteral("&Quit"));
    connect(Quit_Game, &QAction::triggered, this, &Game::Quit_Game_Click);

    QMenu* options = menuBar()->addMenu(QStringLiteral("&Options"));
    options->setAccessibleName(QStringLiteral("Options"));
    auto toggle = [&](const char* caption, const char* key, bool storedMeansOn) {
        QAction* item = options->addAction(QString::fromLatin1(caption));
        item->setCheckable(true);
        connect(item, &QAction::triggered, this,
                [this, item, key, storedMeansOn] { StoreOption(item, key, storedMeansOn); });
        return item;
    };
    const OptionsHost switches{
        [this](const QString& key, const QString& def) { return app.GetSetting(key, def); },
        [this](const QString& key, const QString& value) { app.SaveSetting(key, value); }, toggle,
        [this](const std::string& line) { PrintSystemLine(line); }};
    Audio = new SoundAndMusic({switches, [this](const std::string& message) { return SendToServer(message); },
                               [this](const QString& suffix) { SoundDownloading(suffix); }},
                              options, this);
    Skin = new GameSkin({app.DataFolder, [this]() -> Downloads& { return app.Downloader(); },
                         app.platform.dialogs,
                         [this](const QString& key, const QString& value) { app.SaveSetting(key, value); },
                         [this](const QImage& picture) { SetBackground(picture); },
                         [this] { PlaceControls(); }, [this](QWidget* window) { WatchWindow(window); }},
                        Layout, *Panels, options, this);
    // The typed text grows and shrinks with the window as every other text does.
    Skin->SetDesignPoints(TI, QFontInfo(TI->font()).pointSizeF());
    Voice = new GameVoice(
        {switches, [this](int placement) { PlaceInputBox(placement); },
         [this]() -> Media& { return app.Audio(); },
         [this] { return app.link ? app.link->LocalAddress() : QString(); },
         [this] { ReturnFocus(); }, [this](QWidget* window) { WatchWindow(window); }},
        app.Deployment.VoicePort, FromWire(app.Session.CharacterName), options, MainBack, this);
    connect(Audio, &SoundAndMusic::effectsVolumeChanged, Voice, &GameVoice::FollowVolume);
    options->addSeparator();
    Hide_When_Maximising = toggle("Hide When Maximising", "Hide_When_Maximising", false);
    connect(Hide_When_Maximising, &QAction::toggled, this, [this] { FollowMaximising(); });
    Panels->AddSwitches(toggle);
    Start_Maximised = toggle("Start Maximised", "Start_Maximised", true);
    Away->Notify_When_Away = toggle("Notify When Away", "Notify_When_Away", false);
    connect(Away->Notify_When_Away, &QAction::toggled, Away, [this](bool on) { Away->On = on; });
    // The login window reads it when a connection drops during play.
    Reconnect_Automatically = toggle("Reconnect Automatically", "Reconnect_Automatically", true);

    QMenu* character = menuBar()->addMenu(QStringLiteral("&Character Options"));
    character->setAccessibleName(QStringLiteral("Character Options"));
    Other_Equipment = character->addAction(QStringLiteral("Other Equipment"));
    connect(Other_Equipment, &QAction::triggered, this,
            [this] { Panels->EquipPanel->Other_Equipment_Click(); });
    Macros = new GameMacros({app.Session, app.DataFolder,
                             [this] { return app.link ? app.link->ServerIndex() : 0; },
                             [this](const std::string& line) { PrintSystemLine(line); },
                             [this](QWidget* window) { WatchWindow(window); }},
                            character, this);
    Portrait = character->addAction(QStringLiteral("&Portrait..."));
    connect(Portrait, &QAction::triggered, this, &Game::Portrait_Click);

    menuBar()->addMenu(text);
    TextLog = new GameTextLog(textHost, text, this);

    for (QAction* item : menuBar()->actions())
        if (QMenu* menu = item->menu())
            connect(menu, &QMenu::aboutToShow, this, [this] { WindowsShownBeforeMenu = WindowsShown; });
    menuBar()->setStyleSheet(QStringLiteral(
        "QMenuBar { background: #1b1430; color: #e8e0f0; } QMenuBar::item:selected { background: #3a2d5c; }"
        "QMenu { background: #241a3d; color: #e8e0f0; } QMenu::item:selected { background: #4a3a73; }"));
}

void Game::StoreOption(QAction* item, const char* key, bool storedMeansOn) {
    // Each option keeps "1" or "" in the settings; for some of them a stored value means off.
    const bool stored = storedMeansOn ? item->isChecked() : !item->isChecked();
    app.SaveSetting(QString::fromLatin1(key), stored ? QStringLiteral("1") : QString());
}

void Game::PlaceControls() {
    if (!Skin) return; // the menus, and the controls they bring, are not built yet
    const int w = MainBack->width();
    const int h = MainBack->height();
    auto apply = [](QWidget* widget, const PixelRect& r) {
        widget->setGeometry(r.Left, r.Top, r.Width, r.Height);
    };
    apply(TD, Place(Layout.TD, w, h));
    if (FindText->isVisible()) FindText->Place();
    apply(Voice->CmdTalk, Place(Layout.CmdTalk, w, h));
    Skin->ScaleFonts(w);
    apply(TI, gr::PlaceInputBox(Layout, InputPlacement, w, h));
    Panels->Place(Layout, w, h);
}

void Game::PlaceInputBox(int placement) {
    InputPlacement = placement == 4 ? 4 : 0;
    const PixelRect r = gr::PlaceInputBox(Layout, InputPlacement, MainBack->width(), MainBack->height());
    TI->setGeometry(r.Left, r.Top, r.Width, r.Height);
    Voice->CmdTalk->setVisible(InputPlacement != 0);
}

void Game::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    PlaceControls();
}

bool Game::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TI && Voice && Voice->KeyEvent(event)) return true;
    if (watched == TI && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up)
            TI_KeyDown(38);
        else if (key == Qt::Key_Down)
            TI_KeyDown(40);
        else if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
            TI_KeyDown(112 + (key - Qt::Key_F1));
        else if (static_cast<QKeyEvent*>(event)->matches(QKeySequence::Find)) {
            // As the menu's shortcut does; it reaches here when the window is not the active one (no
            // window manager), where shortcuts are not matched.
            FindText->Open();
            return true;
        } else if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
            // The input line has no use for them: they scroll the game text.
            TD->ScrollPages(key == Qt::Key_PageUp ? -1 : 1);
            return true;
        } else if (key == Qt::Key_End)
            TD->ScrollToBottom(); // and the input line's caret goes to its end as well
    } else if (watched == TD && TD && event->type() == QEvent::KeyPress) {
        // Typing while the text display has the keyboard goes to the input line; shortcuts such as
        // copying the selected text stay with the display.
        auto* key = static_cast<QKeyEvent*>(event);
        const bool typing = !key->text().isEmpty() && key->text().at(0).isPrint() &&
                            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (typing || enter) {
            ReturnFocus();
            QCoreApplication::sendEvent(TI, event);
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonRelease && TD &&
               (watched == TD->viewport() || watched == MainBack)) {
        // A click gives the keyboard back to the input line, unless it selected text to copy.
        QTimer::singleShot(0, this, [this] {
            if (!TD->HasSelection()) ReturnFocus();
        });
    } else if (event->type() == QEvent::Show && watched != this && watched->isWidgetType() &&
               static_cast<QWidget*>(watched)->isWindow()) {
        ++WindowsShown;
    } else if (event->type() == QEvent::Hide && watched != this && watched->isWidgetType() &&
               static_cast<QWidget*>(watched)->isWindow()) {
        // One of the windows the game opened has closed.
        if (!Destroying && !Ended() && isVisible()) {
            activateWindow();
            ReturnFocus();
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void Game::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    ReturnFocus();
}

void Game::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        // Back in the window: the keyboard goes to the input line, unless it was in a panel (it stays).
        if (!Panels->Keys || !Panels->Keys->InPanel()) ReturnFocus();
    } else if (event->type() == QEvent::WindowStateChange) {
        // Once the state has settled: the window manager may still be applying it.
        QTimer::singleShot(0, this, [this] { FollowMaximising(); });
    } else if (event->type() == QEvent::WindowTitleChange) {
        // The title shows the character's name, which the server chose: bounded like all server text.
        const std::string title = ToWire(windowTitle());
        if (title.size() > kMaxTitleBytes + kCutMark.size())
            setWindowTitle(FromWire(BoundText(title, kMaxTitleBytes)));
    }
}

void Game::FollowMaximising() {
    // "Hide When Maximising": a maximised game window hides its frame and the desktop's panels, so the game
    // fills the screen; the menu bar stays, and unticking the option gives the frame back, still maximised.
    if (!Hide_When_Maximising || Ended()) return;
    const Qt::WindowStates state = windowState();
    if (Hide_When_Maximising->isChecked() && (state & Qt::WindowMaximized) && !(state & Qt::WindowFullScreen))
        setWindowState((state & ~Qt::WindowMaximized) | Qt::WindowFullScreen);
    else if (!Hide_When_Maximising->isChecked() && (state & Qt::WindowFullScreen))
        setWindowState((state & ~Qt::WindowFullScreen) | Qt::WindowMaximized);
}

void Game::ReturnFocus() {
    if (TI && !Ended()) TI->setFocus(Qt::OtherFocusReason);
}

void Game::WatchWindow(QWidget* window) {
    window->installEventFilter(this);
}

void Game::Bots_Timer() {
    // The check for automated-input programs is a protection measure this client leaves out.
    if (app.Session.SysopMode) TI->setMaxLength(kSysopInputLength);
}

void Game::closeEvent(QCloseEvent* event) {
    event->accept();
    Quit_Game_Click();
}

void Game::PrintLine(const std::string& line) {
    TD->PrintLine(line);
}

void Game::PrintSystemLine(const std::string& text) {
    TD->PrintSystemLine(text);
}

bool Game::SendToServer(const std::string& message) {
    // Once its connection has gone, nothing of this session is sent, not even on a later connection.
    return !SessionStopped && app.link && app.link->SendToServer(message);
}

void Game::SoundDownloading(const QString& suffix) {
    // The caption tells while a sound or a piece of music is on its way, then reads as it did before.
    if (suffix.isEmpty()) {
        if (!TitleBeforeDownload.isNull()) setWindowTitle(TitleBeforeDownload);
        TitleBeforeDownload = QString();
        return;
    }
    if (TitleBeforeDownload.isNull()) TitleBeforeDownload = windowTitle();
    setWindowTitle(FromWire(app.Session.CharacterName) + QStringLiteral("  - ") +
                   app.Deployment.WebHostName() + QStringLiteral(" - ") + suffix);
}

} // namespace gr
