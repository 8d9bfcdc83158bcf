/*
 * Checks the rules that turn a server's sound name into files, judge downloaded bytes, pick which
 * effect plays, read stored volumes and build captions. Each test feeds literal inputs to one rule
 * and compares its exact output, and most run a table of cases so that a failing one is named in
 * the message. The rules take plain strings and flags, so nothing here opens a file, a socket or a
 * device.
 */
#include <gtest/gtest.h>

#include "core/SafeName.h"
#include "sound/SoundRules.h"

namespace gr {
namespace {

// Each accepted name gives a local path under sounds/ or music/ and a web path under /grsounds/ or
// /grmusic/. The kind picks both the folder and the extension, .wav or .mid.
TEST(SoundRules, NamesBecomeFilesOnlyWhenSafe) {
    const auto effect = SoundFileFor(SoundKind::Effect, "door");
    ASSERT_TRUE(effect);
    EXPECT_EQ("sounds/door.wav", effect->Local);
    EXPECT_EQ("/grsounds/door.wav", effect->Web);
    const auto music = SoundFileFor(SoundKind::Music, "town");
    ASSERT_TRUE(music);
    EXPECT_EQ("music/town.mid", music->Local);
    EXPECT_EQ("/grmusic/town.mid", music->Web);
    // A blank and an apostrophe are allowed: the local file keeps them as written, while the web
    // path escapes them as %20 and %27.
    const auto spaced = SoundFileFor(SoundKind::Effect, "giant's step");
    ASSERT_TRUE(spaced);
    EXPECT_EQ("sounds/giant's step.wav", spaced->Local);
    EXPECT_EQ("/grsounds/giant%27s%20step.wav", spaced->Web);

    // Every name here is refused for both kinds: empty, path separators of either slash, "..", a
    // drive prefix, control characters, an embedded NUL (the three-byte literal keeps it) and one
    // byte past kMaxSafeNameBytes.
    for (const std::string& name :
         {std::string(), std::string("../gfx/1000"), std::string("a/b"), std::string("a\\b"),
          std::string(".."), std::string("x..y"), std::string("C:door"), std::string("bell\r\n"),
          std::string("a\0b", 3), std::string(kMaxSafeNameBytes + 1, 'z')})
        for (SoundKind kind : {SoundKind::Effect, SoundKind::Music})
            EXPECT_FALSE(SoundFileFor(kind, name)) << name;
}

// Each case is checked by the two format tests and by IsSoundFile for both kinds. A file passes
// only as the kind it matches, so a wave offered as music is refused.
TEST(SoundRules, OnlyWhatTheFileClaimsToBeIsKept) {
    // 16-bit mono at 22050 Hz, four samples.
    const std::string wave =
        std::string(
            "RIFF\x2c\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x22\x56\0\0\x44\xac\0\0\x02\0\x10\0data\x08\0\0\0",
            44) +
        std::string(8, '\0');
    // A 34-byte MIDI file: a 14-byte header followed by one track chunk.
    const std::string midi = std::string("MThd\0\0\0\x06\0\0\0\x01\0\x60MTrk\0\0\0\x0c"
                                         "\0\x90\x3c\x40\x60\x80\x3c\0\0\xff\x2f\0",
                                         34);
    struct Case {
        std::string bytes;
        bool isWave, isMidi;
    };
    const std::vector<Case> cases = {
        {wave, true, false},
        {midi, false, true},
        {"<html><body>Not Found</body></html>", false, false},
        {"R", false, false}, // the first byte alone is not a wave file
        {"M", false, false},
        {wave.substr(0, 19), false, false}, // cut inside the first chunk header
        {wave.substr(0, 48), false, false}, // cut inside the samples
        {wave.substr(0, 44), false, false}, // a header without samples
        {"RIFF\0\0\0\0AVI LIST\0\0\0\0", false, false},
        {midi.substr(0, 13), false, false},                                      // the header is cut
        {midi.substr(0, 14), false, false},                                      // a header without its track
        {std::string("MThd\0\0\0\x05\0\0\0\x01\0\x60", 14), false, false},       // a header too short
        {std::string("MThd\xff\xff\xff\xff\0\0\0\x01\0\x60", 14), false, false}, // longer than the file
        {std::string("MTrk\0\0\0\x06\0\0\0\x01\0\x60", 14), false, false},
        {"", false, false},
    };
    // The byte string goes into the failure message so that a failing case can be told from the
    // others.
    for (const Case& c : cases) {
        EXPECT_EQ(c.isWave, IsWaveFile(c.bytes)) << c.bytes;
        EXPECT_EQ(c.isMidi, IsMidiFile(c.bytes)) << c.bytes;
        EXPECT_EQ(c.isWave, IsSoundFile(SoundKind::Effect, c.bytes));
        EXPECT_EQ(c.isMidi, IsSoundFile(SoundKind::Music, c.bytes));
    }
    // Music may be no larger than effects may be, and is held to a strictly smaller limit.
    EXPECT_LT(MaxSoundBytes(SoundKind::Music), MaxSoundBytes(SoundKind::Effect));
}

// EffectToPlay returns the name to play, or nothing when the switches forbid it.
TEST(SoundRules, WhichSoundMessagePlays) {
    struct Case {
        bool soundsOn, pagingOn;
        const char* name;
        std::optional<std::string> plays;
    };
    // With effects off, only the exact name "pagerecieve" still plays, and only while paging is
    // on. A differently spelled name does not.
    const std::vector<Case> cases = {
        {true, true, "door", "door"},
        {true, false, "pagerecieve", "pagerecieve"},
        {false, true, "pagerecieve", "pagerecieve"}, // the paging sound with effects off
        {false, true, "door", std::nullopt},
        {false, true, "pagereceive", std::nullopt},
        {false, false, "pagerecieve", std::nullopt},
        {true, true, "", ""}, // an empty name stops the effect
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.plays, EffectToPlay(c.soundsOn, c.pagingOn, c.name)) << c.name;
}

// Only a plain decimal from 0 to 100 is kept as stored. Anything else, including empty, "50%",
// "0050", negatives and values over 100, reads as full volume.
TEST(SoundRules, StoredVolumes) {
    for (const auto& [stored, percent] : std::vector<std::pair<std::string, int>>{{"0", 0},
                                                                                  {"25", 25},
                                                                                  {"100", 100},
                                                                                  {"", 100},
                                                                                  {"101", 100},
                                                                                  {"-5", 100},
                                                                                  {"50%", 100},
                                                                                  {"0050", 100}})
        EXPECT_EQ(percent, VolumeFromSetting(stored)) << stored;
}

// A caption is "[Sound: name]" or "[Music: name]", built from the name given.
TEST(SoundRules, CaptionsNameWhatPlaysInPlainBoundedText) {
    EXPECT_EQ("[Sound: door open]", SoundCaption(SoundKind::Effect, "door open"));
    EXPECT_EQ("[Music: harbour]", SoundCaption(SoundKind::Music, "harbour"));
    // The server's name cannot add markup, control characters or length to the line.
    EXPECT_EQ("[Sound: 0000ffred]", SoundCaption(SoundKind::Effect, "}{0000ff{red\r\n"));
    // A 500-byte name is cut to kMaxCaptionNameBytes bytes inside the brackets.
    EXPECT_EQ("[Music: " + std::string(kMaxCaptionNameBytes, 'x') + "]", SoundCaption(SoundKind::Music, std::string(500, 'x')));
    // A name that is empty once braces are removed gives no caption at all, rather than an empty
    // bracket.
    EXPECT_EQ("", SoundCaption(SoundKind::Effect, "{}"));
}

} // namespace
} // namespace gr
