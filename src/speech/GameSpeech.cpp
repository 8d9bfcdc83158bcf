#include "speech/GameSpeech.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <QWidget>

#include "core/WireText.h"
#include "speech/SpeechEngine.h"

namespace gr {

namespace {
const QString kSettingKey = QStringLiteral("Speak_Game_Text"); // "1" on, "0" off, unset: as the desktop says
// A text that the service never reports as said does not hold up what follows: after this long it counts
// as said. Speech runs at about 15 characters a second; a slow voice takes twice that.
constexpr int kWatchdogBaseMs = 3000;
constexpr int kWatchdogPerCharMs = 130;
} // namespace

GameSpeech::GameSpeech(Host host, SpeechEngine& engine_, QWidget* window_, QMenu* textMenu, QObject* parent)
    : QObject(parent), Window(std::move(host)), engine(engine_), window(window_), watchdog(new QTimer(this)) {
    Speak_Game_Text = textMenu->addAction(QStringLiteral("Speak Game Text"));
    Speak_Game_Text->setCheckable(true);
    connect(Speak_Game_Text, &QAction::triggered, this, [this](bool on) {
        Window.Save(kSettingKey, on ? QStringLiteral("1") : QStringLiteral("0"));
        SetOn(on);
    });
    watchdog->setSingleShot(true);
    connect(watchdog, &QTimer::timeout, this, &GameSpeech::Finished);
    connect(&engine, &SpeechEngine::finished, this, &GameSpeech::Finished);
    // The review keys and Ctrl are heard wherever the keyboard is in the window, without moving it.
    qApp->installEventFilter(this);
}

GameSpeech::~GameSpeech() {
    if (busy) engine.Stop();
}

void GameSpeech::ReadOptions() {
    const QString stored = Window.Setting(kSettingKey);
    const bool on = stored.isEmpty() ? engine.ScreenReaderRunning() : stored == QLatin1String("1");
    Speak_Game_Text->setChecked(on);
    SetOn(on);
}

void GameSpeech::SetOn(bool on) {
    const bool was = speaking;
    speaking = on && engine.Available();
    if (on && !speaking && !engine.UnavailableTold) {
        engine.UnavailableTold = true;
        Window.Print(
            "Speech is not available: the desktop's speech service did not answer. The screen reader "
            "is told of new lines instead.");
    }
    if (!speaking) {
        queue.Clear();
        if (busy) engine.Stop();
    }
    if (was != speaking && Window.SpeakingChanged) Window.SpeakingChanged(speaking);
}

void GameSpeech::LineShown(const DrawnText& line) {
    const bool firstRoom = classifier.RoomName().empty();
    LineKind kind = classifier.Classify(line, Window.CharacterName());
    // The first room has no old one to cut short: the welcome before it is still said.
    if (kind == LineKind::RoomName && firstRoom) kind = LineKind::Room;
    recent.Add(line.Shown);
    if (!speaking) return;
    if (Window.ChatOnly() && !RuleFor(kind).SpokenWhenChatOnly) return;
    // A new room cuts short what the old one was saying, but not a page or a tell.
    if (queue.Push(line.Shown, kind) && busy && current != Hold::Never) engine.Stop();
    Pump();
}

void GameSpeech::Announce(const QString& line, LineKind kind) {
    if (!speaking) {
        Window.Announce(line);
        return;
    }
    queue.Push(ToWire(line), kind);
    Pump();
}

void GameSpeech::Review(int n) {
    std::string said;
    if (n == 0) {
        said = Window.Whereabouts(classifier.RoomName());
    } else if (const auto line = recent.Recent(std::size_t(n))) {
        said = *line;
    } else {
        said = "No line " + std::to_string(n) + " yet.";
    }
    if (!speaking) {
        Window.Announce(FromWire(said));
        return;
    }
    queue.PushFront(said);
    // The review is said as soon as the engine has stopped; a page or tell being said is finished first.
    if (!busy)
        Pump();
    else if (current != Hold::Never)
        engine.Stop();
}

void GameSpeech::StopSpeaking() {
    queue.Clear();
    if (busy) engine.Stop();
}

void GameSpeech::Pump() {
    if (!speaking || busy) return;
    const auto next = queue.Next();
    if (!next) return;
    busy = true;
    current = next->Held;
    const QString text = FromWire(next->Text);
    watchdog->start(kWatchdogBaseMs + kWatchdogPerCharMs * int(text.size()));
    engine.Say(text);
}

void GameSpeech::Finished() {
    if (!busy) return;
    busy = false;
    watchdog->stop();
    Pump();
}

bool GameSpeech::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return false;
    if (!watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != window) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool review =
        key->modifiers() == Qt::AltModifier && key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9;
    if (type == QEvent::ShortcutOverride) {
        // Nothing else takes Alt and a digit: it reaches the key press below.
        if (!review) return false;
        event->accept();
        return true;
    }
    if (key->key() == Qt::Key_Control && !key->isAutoRepeat()) {
        StopSpeaking();
        return false;
    }
    if (!review) return false;
    if (!key->isAutoRepeat()) Review(key->key() - Qt::Key_0);
    return true;
}

} // namespace gr
