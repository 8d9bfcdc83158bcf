#pragma once
// The speech seam: say one text, stop, whether a voice is there, and whether the desktop's screen reader
// runs. The product speaks through speech-dispatcher, the desktop's speech service that the screen reader
// itself speaks through, so the player's voice, rate and volume hold; tests put an engine in its place that
// records what it was asked to say.
#include <QObject>
#include <QString>

class QTextToSpeech;

namespace gr {

class SpeechEngine : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
    // Whether a voice is there to speak with.
    virtual bool Available() = 0;
    // Says one text; finished() follows when it has been said or was stopped.
    virtual void Say(const QString& text) = 0;
    virtual void Stop() = 0;
    // Whether the desktop's screen reader is running (the accessibility bus's ScreenReaderEnabled).
    virtual bool ScreenReaderRunning() = 0;

    // Set once the game has said that there is no voice: it says so once a run.
    bool UnavailableTold = false;

  signals:
    void finished();
};

// Speech through speech-dispatcher with Qt's TextToSpeech module; the service is reached on first use.
class SpeechdEngine final : public SpeechEngine {
    Q_OBJECT
  public:
    explicit SpeechdEngine(QObject* parent = nullptr);
    ~SpeechdEngine() override;
    bool Available() override;
    void Say(const QString& text) override;
    void Stop() override;
    bool ScreenReaderRunning() override;

  private:
    QTextToSpeech* Speech();
    QTextToSpeech* speech = nullptr;
    bool tried = false;
    bool pending = false; // a text was handed over and has not finished
};

} // namespace gr
