#pragma once
// The game window's sound and music: the three switches of the Options menu ("Sounds", "Paging Sound",
// "Music"), the volume menus of effects and music, and the player that the load sequence starts. The
// dispatcher hands it the "Sound" and "Music" messages; "OFFLINE" stops both.
#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <string>

#include "core/OptionsHost.h"
#include "sound/SoundRules.h"

class QAction;
class QMenu;

namespace gr {

class Downloads;
class Media;
class SoundPlayer;

class SoundAndMusic final : public QObject {
    Q_OBJECT
  public:
    // What it needs from the window around it beyond its switches: a message to the server, and the
    // caption's suffix while a sound or a piece of music downloads (empty: the caption as it was).
    struct Host : OptionsHost {
        std::function<bool(const std::string&)> Send;
        std::function<void(const QString&)> Downloading;
    };

    // Adds its switches and volume menus to options.
    SoundAndMusic(Host host, QMenu* options, QObject* parent);

    // The load sequence: the switches from the settings, then the player and the stored volumes.
    void ReadOptions();
    void Start(Media& media, Downloads& downloads, const QString& dataFolder);

    void Sound(const std::string& name);
    void Music(const std::string& name);
    void StopAll();

    QAction* SoundsOn = nullptr;
    QAction* SoundsOnPaging = nullptr;
    QAction* MusicOn = nullptr;
    QAction* Show_Sound_Captions = nullptr; // each effect and piece that plays adds a line to the game text
    std::array<QAction*, 5> SoundVolumeItems{}; // effects: off, 25, 50, 75, 100 percent
    std::array<QAction*, 5> MusicVolumeItems{};
    SoundPlayer* Sounds = nullptr; // from the load sequence on

  signals:
    // The effects' volume changed (the voice chat's partner follows it).
    void effectsVolumeChanged(int percent);

  private:
    void MusicOn_Click();
    void Caption(SoundKind kind, const std::string& name);
    void Volume_Click(bool music, int percent);
    void ShowVolume(bool music, int percent);

    Host Window;
    Media* Device = nullptr;
};

} // namespace gr
