#pragma once
// Test stand-ins for the platform: scripted dialog answers, a recorded ending, a recorded shell, recorded
// media commands, recorded speech (and the scripted random draws of ScriptedRandom.h).
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "platform/Dialogs.h"
#include "platform/Ending.h"
#include "platform/Media.h"
#include "platform/Shell.h"
#include "speech/SpeechEngine.h"
#include "support/ScriptedRandom.h"

namespace gr::test {

class FakeDialogs final : public Dialogs {
public:
    QStringList Shown;
    std::deque<bool> Answers; // Yes = true, in the order the questions come
    std::deque<bool> Offers;  // the offered action = true, in the order the offers come (none: OK)
    std::function<void()> WhileOffered; // runs once, while the next offer waits for the player

  protected:
    void ShowMessage(const QString& text) override { Shown.push_back(text); }
    bool ShowQuestion(const QString& text) override {
        Shown.push_back(text);
        if (Answers.empty()) return false;
        const bool answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    bool ShowOffer(const QString& text, const QString&) override {
        Shown.push_back(text);
        if (WhileOffered) std::exchange(WhileOffered, nullptr)();
        if (Offers.empty()) return false;
        const bool taken = Offers.front();
        Offers.pop_front();
        return taken;
    }
};

class FakeEnding final : public Ending {
protected:
    void Finish() override {}
};

class FakeShell final : public Shell {
public:
    bool OpenUrl(const QString& address) override {
        Opened.push_back(address);
        return true;
    }
    bool StartProgram(const QString& program, const QStringList& arguments) override {
        Started.push_back(program + QLatin1Char('|') + arguments.join(QLatin1Char('|')));
        return true;
    }
    QStringList Opened;
    QStringList Started;
};

// Records each media command as the alias's command string ("stop sound", "open midi music/town.mid",
// "play midi"); files are named relative to Folder. Open fails for a file that does not exist.
class FakeMedia final : public Media {
public:
    explicit FakeMedia(QString folder) : Folder(std::move(folder)) {}
    bool Open(MediaAlias alias, const QString& file) override {
        const QString name = file.startsWith(Folder + QLatin1Char('/')) ? file.mid(Folder.size() + 1) : file;
        Commands.push_back(QStringLiteral("open ") + Alias(alias) + QLatin1Char(' ') + name);
        return QFileInfo::exists(file);
    }
    void Play(MediaAlias alias) override {
        Commands.push_back(QStringLiteral("play ") + Alias(alias));
        Playing[int(alias)] = true;
    }
    void Stop(MediaAlias alias) override {
        Commands.push_back(QStringLiteral("stop ") + Alias(alias));
        Playing[int(alias)] = false;
    }
    void Close(MediaAlias alias) override { Commands.push_back(QStringLiteral("close ") + Alias(alias)); }
    bool IsPlaying(MediaAlias alias) const override { return Playing[int(alias)]; }
    void SetVolume(MediaAlias alias, int percent) override { Volume[int(alias)] = percent; }
    QString Problem() const override { return Trouble; }

    static QString Alias(MediaAlias alias) {
        return alias == MediaAlias::Sound ? QStringLiteral("sound") : QStringLiteral("midi");
    }
    QString Folder;
    QStringList Commands;
    bool Playing[2] = {false, false};
    int Volume[2] = {-1, -1};
    QString Trouble;
};

// Records what it was asked to say; a text is being said until Finish() (or Stop()) ends it.
class FakeSpeech final : public SpeechEngine {
public:
    bool Available() override { return Voice; }
    void Say(const QString& text) override {
        Said << text;
        Busy = true;
    }
    void Stop() override {
        ++Stops;
        if (Busy) Finish();
    }
    bool ScreenReaderRunning() override { return Reader; }
    void Finish() {
        Busy = false;
        emit finished();
    }
    // Lets every waiting text be said in turn; what was said.
    QStringList SayAll() {
        for (int guard = 0; Busy && guard < 1000; ++guard)
            Finish();
        return Said;
    }
    QStringList Said;
    bool Busy = false;
    int Stops = 0;
    bool Voice = true;   // a voice is there
    bool Reader = false; // a screen reader runs
};

} // namespace gr::test
