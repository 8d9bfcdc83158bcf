#include "speech/SpeechEngine.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QTextToSpeech>
#include <QTimer>
#include <algorithm>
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
    // A desktop whose language has no voice (a plain "C" locale, say) still speaks: in English when there
    // is an English voice, else in the first language that has one.
    const QList<QLocale> locales = speech->availableLocales();
    if (!locales.isEmpty() && !locales.contains(speech->locale())) {
        const auto english = std::find_if(locales.begin(), locales.end(),
                                          [](const QLocale& l) { return l.language() == QLocale::English; });
        speech->setLocale(english != locales.end() ? *english : locales.first());
    }
    // One text at a time: the service tells when it has been said (or stopped), and the next follows.
    connect(speech, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State state) {
        if (state == QTextToSpeech::Speaking) return;
        if (!std::exchange(pending, false)) return;
        emit finished();
    });
    return speech;
}

bool SpeechdEngine::Available() {
    // Reached, and with a voice: the service without a synthesiser lists none.
    QTextToSpeech* s = Speech();
    return s && s->errorReason() != QTextToSpeech::ErrorReason::Initialization &&
           !s->availableLocales().isEmpty();
}

void SpeechdEngine::Say(const QString& text) {
    QTextToSpeech* s = Speech();
    if (!s || text.isEmpty()) {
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
