/*
 * Wires the Options menu's sound switches and its two volume submenus to the sound player and the
 * media device. The constructor builds the switches and two five-level radio groups, which show
 * 100% until Start reads the stored volumes, and ReadOptions then sets the switches from the
 * settings. Sound and Music return at once until Start has made the player. A volume chosen before
 * Start is saved and shown but reaches no device. Each chosen level is saved under its kind's key
 * and applied to the Midi or Sound alias, and an effects change is also signalled out.
 */
#include "sound/SoundAndMusic.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include "core/WireText.h"
#include "sound/SoundPlayer.h"
#include "sound/SoundRules.h"
#include "platform/Media.h"

namespace gr {

namespace {
// Volume_Click writes this key and Start reads it back, so the two kinds keep separate stored
// levels.
QString VolumeKey(bool music) {
    return music ? QStringLiteral("Music_Volume") : QStringLiteral("Sound_Volume");
}
} // namespace

SoundAndMusic::SoundAndMusic(Host host, QMenu* options, QObject* parent)
    : QObject(parent), Window(std::move(host)) {
    SoundsOn = Window.Switch("Sounds", "Sounds", true);
    SoundsOnPaging = Window.Switch("Paging Sound", "SoundsPaging", false);
    MusicOn = Window.Switch("Music", "Music", true);
    connect(MusicOn, &QAction::triggered, this, &SoundAndMusic::MusicOn_Click);
    Show_Sound_Captions = Window.Switch("Show Sound Captions", "Sound_Captions", true);
    // The loop runs once for effects and once for music, so both submenus offer the same levels
    // from kVolumeLevels.
    for (const bool music : {false, true}) {
        QMenu* menu =
            options->addMenu(music ? QStringLiteral("Music Volume") : QStringLiteral("Effects Volume"));
        menu->setAccessibleName(menu->title());
        auto* group = new QActionGroup(menu);
        auto& items = music ? MusicVolumeItems : SoundVolumeItems;
        // Index i pairs an item with kVolumeLevels[i]: i = 2 is the "50%" item, and 0 is labelled
        // "Off".
        for (std::size_t i = 0; i < items.size(); ++i) {
            const int percent = kVolumeLevels[i];
            items[i] =
                menu->addAction(percent == 0 ? QStringLiteral("Off") : QStringLiteral("%1%").arg(percent));
            items[i]->setCheckable(true);
            group->addAction(items[i]);
            // The lambda captures percent by value, so each item reports its own level.
            connect(items[i], &QAction::triggered, this,
                    [this, music, percent] { Volume_Click(music, percent); });
        }
        // Full volume is shown until Start applies the stored level.
        ShowVolume(music, 100);
    }
}

void SoundAndMusic::ReadOptions() {
    // Each switch is on when its stored value is non-empty, except Paging Sound, which is on when
    // its value is empty or unset.
    auto setting = [this](const char* key) { return Window.Setting(QString::fromLatin1(key), QString()); };
    SoundsOn->setChecked(!setting("Sounds").isEmpty());
    SoundsOnPaging->setChecked(setting("SoundsPaging").isEmpty());
    MusicOn->setChecked(!setting("Music").isEmpty());
    Show_Sound_Captions->setChecked(!setting("Sound_Captions").isEmpty());
}

void SoundAndMusic::Start(Media& media, Downloads& downloads, const QString& dataFolder) {
    Device = &media;
    Sounds = new SoundPlayer(media, downloads, dataFolder, Window.Print, Window.Downloading, this);
    for (const bool music : {false, true}) {
        // A missing or malformed setting gives 100, so "75" selects the 75% item and "abc" selects
        // 100%.
        const int percent = VolumeFromSetting(ToWire(Window.Setting(VolumeKey(music), QString())));
        media.SetVolume(music ? MediaAlias::Midi : MediaAlias::Sound, percent);
        ShowVolume(music, percent);
    }
}

void SoundAndMusic::Sound(const std::string& name) {
    if (!Sounds) return;
    // With Sounds off, EffectToPlay passes only the paging sound, and only while Paging Sound is
    // on.
    if (const auto effect = EffectToPlay(SoundsOn->isChecked(), SoundsOnPaging->isChecked(), name)) {
        Sounds->PlaySoundEffect(*effect);
        Caption(SoundKind::Effect, *effect);
    }
}

void SoundAndMusic::Music(const std::string& name) {
    // With Music off, nothing starts and no caption is printed.
    if (!Sounds || !MusicOn->isChecked()) return;
    Sounds->PlayMusic(name);
    Caption(SoundKind::Music, name);
}

void SoundAndMusic::Caption(SoundKind kind, const std::string& name) {
    if (!Show_Sound_Captions->isChecked() || !SoundFileFor(kind, name)) return; // nothing plays
    const std::string caption = SoundCaption(kind, name);
    // A name made only of dropped characters gives an empty caption, which is not printed.
    if (!caption.empty()) Window.Print(caption);
}

void SoundAndMusic::StopAll() {
    if (Sounds) Sounds->StopAll();
}

void SoundAndMusic::MusicOn_Click() {
    // Switched off, the piece stops at once and nothing waiting starts; switched on, the server answers with
    // the music of the player's place.
    if (MusicOn->isChecked())
        Window.Send("MusicOn");
    else if (Sounds)
        Sounds->PlayMusic("");
}

void SoundAndMusic::Volume_Click(bool music, int percent) {
    // With Device still null before Start, only the setting and the menu change.
    Window.Save(VolumeKey(music), QString::number(percent));
    if (Device) Device->SetVolume(music ? MediaAlias::Midi : MediaAlias::Sound, percent);
    ShowVolume(music, percent);
    // Only the effects volume is signalled; music changes stay local.
    if (!music) emit effectsVolumeChanged(percent);
}

void SoundAndMusic::ShowVolume(bool music, int percent) {
    const auto& items = music ? MusicVolumeItems : SoundVolumeItems;
    // A stored level that is not one of the offered levels, such as 30, leaves every item
    // unchecked.
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i]->setChecked(kVolumeLevels[i] == percent);
}

} // namespace gr
