#pragma once
// Platform stand-ins for the benchmarks: no dialogs, no ending, no browser or programs, and speech that
// records how much it was asked to say.
#include <QString>
#include <QStringList>
#include <QTimer>

#include "platform/Dialogs.h"
#include "platform/Ending.h"
#include "platform/Shell.h"
#include "speech/SpeechEngine.h"

namespace gr::bench {

class NoShell final : public Shell {
  public:
    bool OpenUrl(const QString&) override { return true; }
    bool StartProgram(const QString&, const QStringList&) override { return true; }
};

class NoDialogs final : public Dialogs {
  public:
    void ShowMessage(const QString&) override {}
    bool ShowQuestion(const QString&) override { return false; }
};

class NoEnding final : public Ending {
  protected:
    void Finish() override {}
};

// Says each text at once, as soon as the event loop turns.
class RecordingSpeech final : public SpeechEngine {
  public:
    bool Available() override { return true; }
    void Say(const QString& text) override {
        ++Said;
        Characters += text.size();
        QTimer::singleShot(0, this, &SpeechEngine::finished);
    }
    void Stop() override {}
    bool ScreenReaderRunning() override { return false; }
    long long Said = 0, Characters = 0;
};

} // namespace gr::bench
