#include "speech/SpeechEngine.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QTextToSpeech>
#include <QTimer>
#include <utility>

namespace gr {

namespace {
constexpr int kScreenReaderQueryMs = 500; // the accessibility bus answers at once, or is not there
} // namespace

SpeechdEngine::SpeechdEngine(QObject* parent) : SpeechEngine(parent) {}

SpeechdEngine::~SpeechdEngine() {
    if (speech) speech->stop();
}

QTextToSpeech* SpeechdEngine::Speech() {
    if (tried) return speech;
    tried = true;
    if (!QTextToSpeech::availableEngines().contains(QStringLiteral("speechd"))) return nullptr;
    speech = new QTextToSpeech(QStringLiteral("speechd"), this);
    // One text at a time: the service tells when it has been said (or stopped), and the next follows.
    connect(speech, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State state) {
        if (state == QTextToSpeech::Speaking) return;
        if (!std::exchange(pending, false)) return;
        emit finished();
    });
    return speech;
}

bool SpeechdEngine::Available() {
    QTextToSpeech* s = Speech();
    return s && s->state() != QTextToSpeech::Error;
}

void SpeechdEngine::Say(const QString& text) {
    QTextToSpeech* s = Speech();
    if (!s || s->state() == QTextToSpeech::Error || text.isEmpty()) {
        QTimer::singleShot(0, this, &SpeechEngine::finished);
        return;
    }
    pending = true;
    s->say(text);
}

void SpeechdEngine::Stop() {
    if (!speech || !pending) return;
    const bool speaking = speech->state() == QTextToSpeech::Speaking;
    speech->stop();
    // A text that the service had not begun yet ends without a change of state.
    if (!speaking && std::exchange(pending, false)) QTimer::singleShot(0, this, &SpeechEngine::finished);
}

bool SpeechdEngine::ScreenReaderRunning() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    QDBusMessage get = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QStringLiteral("org.a11y.Status") << QStringLiteral("ScreenReaderEnabled");
    get.setAutoStartService(false);
    const QDBusMessage reply = bus.call(get, QDBus::Block, kScreenReaderQueryMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return false;
    return reply.arguments().constFirst().value<QDBusVariant>().variant().toBool();
}

} // namespace gr
