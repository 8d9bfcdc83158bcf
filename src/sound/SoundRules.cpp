/*
 * Stateless rules shared by the player and the options: they map a name to its disk and web paths,
 * bound download sizes, check downloaded bytes, pick which effect plays, parse a stored volume and
 * build a caption. Each answer depends only on its arguments.
 */
#include "sound/SoundRules.h"

#include "core/SafeName.h"
#include "downloads/WebPaths.h"
#include "sound/MidiFile.h"
#include "sound/WaveFile.h"

namespace gr {

std::optional<SoundFile> SoundFileFor(SoundKind kind, std::string_view name) {
    // A rejected name returns before any path is built.
    if (!IsSafeFileNamePart(name)) return std::nullopt;
    // On the disk as the server names it ("sounds/door open.wav"); on the web escaped ("door%20open").
    const std::string n(name);
    const std::string web = EscapedWebName(name);
    // The disk path keeps the name as given and only the web path is escaped.
    if (kind == SoundKind::Effect) return SoundFile{"sounds/" + n + ".wav", "/grsounds/" + web + ".wav"};
    return SoundFile{"music/" + n + ".mid", "/grmusic/" + web + ".mid"};
}

std::size_t MaxSoundBytes(SoundKind kind) {
    return kind == SoundKind::Effect ? kMaxEffectBytes : kMaxMusicBytes;
}

bool IsWaveFile(std::string_view bytes) {
    return ReadWave(bytes).has_value();
}

bool IsMidiFile(std::string_view bytes) {
    return IsPlayableMidi(bytes);
}

bool IsSoundFile(SoundKind kind, std::string_view bytes) {
    return kind == SoundKind::Effect ? IsWaveFile(bytes) : IsMidiFile(bytes);
}

std::optional<std::string> EffectToPlay(bool soundsOn, bool pagingOn, std::string_view name) {
    // With effects on any name passes; with them off, only kPagingSound passes, and only while
    // paging is on.
    if (soundsOn || (pagingOn && name == kPagingSound)) return std::string(name);
    return std::nullopt;
}

int VolumeFromSetting(std::string_view stored) {
    // The length check keeps the parse within three digits: "075" gives 75, while "250" parses to
    // 250 and is then clamped to 100.
    if (stored.empty() || stored.size() > 3) return 100;
    int value = 0;
    for (char c : stored) {
        if (c < '0' || c > '9') return 100;
        value = value * 10 + (c - '0');
    }
    return value <= 100 ? value : 100;
}

std::string SoundCaption(SoundKind kind, std::string_view name) {
    std::string shown;
    for (const char c : name) {
        // The limit counts kept bytes, so skipped characters do not use up any of the 40.
        if (shown.size() == kMaxCaptionNameBytes) break;
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || c == '{' || c == '}') continue;
        shown += c;
    }
    // An empty result tells the caller to print nothing.
    if (shown.empty()) return {};
    return (kind == SoundKind::Music ? "[Music: " : "[Sound: ") + shown + "]";
}

} // namespace gr
