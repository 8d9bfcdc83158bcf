#pragma once
// The game heard: "Speak Game Text" in the Text menu speaks each new line of the game through the
// desktop's speech service, whatever has the keyboard, by the rules of what is spoken and when. Alt+1 to
// Alt+9 say the game's most recent lines, Alt+0 where the character is; Ctrl alone stops speaking. With
// speech off (or no voice), what it would say goes to the screen reader as an announcement instead.
#include <QObject>
#include <QString>
#include <functional>
#include <string>

#include "speech/SpeechRules.h"

class QAction;
class QMenu;
class QTimer;
class QWidget;

namespace gr {

class SpeechEngine;

class GameSpeech final : public QObject {
    Q_OBJECT
  public:
    struct Host {
        std::function<QString(const QString& key)> Setting;
        std::function<void(const QString& key, const QString& value)> Save;
        std::function<void(const std::string&)> Print; // a line of the client's own in the game text
        std::function<std::string()> CharacterName;
        std::function<bool()> ChatOnly;               // "Announce Only Chat and System Lines"
        std::function<void(const QString&)> Announce; // to the screen reader, as a new line
        std::function<std::string(const std::string& room)> Whereabouts; // Alt+0, given the room's name
        std::function<void(bool speaking)> SpeakingChanged;
    };

    // window: the keys are heard while the keyboard is anywhere in it.
    GameSpeech(Host host, SpeechEngine& engine, QWidget* window, QMenu* textMenu, QObject* parent);
    ~GameSpeech() override;

    // Reads "Speak Game Text": as the player set it, or on exactly when a screen reader runs.
    void ReadOptions();
    // Every line the game text draws.
    void LineShown(const DrawnText& line);
    // A line that is not part of the game text (a falling status value).
    void Announce(const QString& line, LineKind kind);
    // Alt+0 (where you are) to Alt+9 (the ninth most recent line).
    void Review(int n);
    void StopSpeaking();
    // Speech is on and a voice is there: lines are spoken, not announced.
    bool Speaking() const { return speaking; }

    QAction* Speak_Game_Text = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void SetOn(bool on);
    void Pump();
    void Finished();

    Host Window;
    SpeechEngine& engine;
    QWidget* window;
    LineClassifier classifier;
    SpeechQueue queue;
    RecentLines recent;
    QTimer* watchdog;
    bool speaking = false;
    bool busy = false; // a text was handed to the engine and has not finished
    Hold current = Hold::Skip;
};

} // namespace gr
