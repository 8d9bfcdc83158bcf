// The real media control under SDL's dummy driver: what it opens and plays, and the one line that says
// why nothing can be heard when there is no device or no soundfont.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <malloc.h>
#include <thread>

#include "sound/SdlMedia.h"
#include "support/WebHost.h"

#if defined(__SANITIZE_ADDRESS__)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes(); // the sanitizer's allocator's count
#endif

namespace gr::test {
namespace {

class SdlMediaTest : public ::testing::Test {
  protected:
    void SetUp() override { qputenv("SDL_AUDIODRIVER", "dummy"); }
    void TearDown() override { qputenv("SDL_AUDIODRIVER", "dummy"); }
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = QDir(Folder.path()).filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    static QByteArray Wave() {
        QByteArray bytes("RIFF\x2c\x10\0\0WAVEfmt "
                         "\x10\0\0\0\x01\0\x01\0\x22\x56\0\0\x44\xac\0\0\x02\0\x10\0data\x08\x10\0\0",
                         44);
        return bytes + QByteArray(0x1008, '\x20');
    }
    static QByteArray Midi() {
        return QByteArray(
            "MThd\0\0\0\x06\0\0\0\x01\0\x60MTrk\0\0\0\x0c\0\x90\x3c\x40\x60\x80\x3c\0\0\xff\x2f\0", 34);
    }
    QTemporaryDir Folder;
};

TEST_F(SdlMediaTest, OpensPlaysStopsAndLoopsMusic) {
    SdlMedia media;
    EXPECT_FALSE(media.IsPlaying(MediaAlias::Sound)) << "nothing open before the first sound";
    ASSERT_TRUE(media.Open(MediaAlias::Sound, Write(QStringLiteral("a.wav"), Wave())));
    media.Play(MediaAlias::Sound);
    EXPECT_TRUE(media.IsPlaying(MediaAlias::Sound));
    media.Stop(MediaAlias::Sound);
    EXPECT_FALSE(media.IsPlaying(MediaAlias::Sound));
    ASSERT_TRUE(media.Open(MediaAlias::Midi, Write(QStringLiteral("a.mid"), Midi())));
    media.Play(MediaAlias::Midi);
    EXPECT_TRUE(media.IsPlaying(MediaAlias::Midi));
    media.Close(MediaAlias::Midi);
    EXPECT_FALSE(media.IsPlaying(MediaAlias::Midi));
    EXPECT_FALSE(media.Open(MediaAlias::Sound, Write(QStringLiteral("page.wav"), "<html>no</html>")));
    EXPECT_EQ(QString(), media.Problem());
}

// A 16-bit mono wave file of `frames` frames at `rate` frames a second, its header as a file would have it.
QByteArray WaveAt(quint32 rate, quint32 frames) {
    QByteArray head("RIFF\0\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\0\0\0\0\0\0\0\0\x02\0\x10\0data\0\0\0\0", 44);
    qToLittleEndian(36 + 2 * frames, head.data() + 4);
    qToLittleEndian(rate, head.data() + 24);
    qToLittleEndian(2 * rate, head.data() + 28);
    qToLittleEndian(2 * frames, head.data() + 40);
    return head + QByteArray(int(2 * frames), '\x10');
}

TEST_F(SdlMediaTest, WavesTheMixerCannotConvertSafelyNeverReachIt) {
    SdlMedia media;
    // At a rate of one frame a second the mixer's conversion to the device's rate wraps its size
    // arithmetic (a large file) or asks for a gigabyte (a small one).
    for (const quint32 frames : {109'000u, 1'500u})
        EXPECT_FALSE(media.Open(MediaAlias::Sound, Write(QStringLiteral("slow.wav"), WaveAt(1, frames))))
            << frames;
    QByteArray past = WaveAt(22050, 100);
    qToLittleEndian(quint32(1) << 30, past.data() + 40); // samples claimed far past the end of the file
    EXPECT_FALSE(media.Open(MediaAlias::Sound, Write(QStringLiteral("past.wav"), past)));
    EXPECT_TRUE(media.Settle(std::chrono::seconds(5)));
    EXPECT_FALSE(media.IsPlaying(MediaAlias::Sound));
    // A good effect still plays afterwards.
    ASSERT_TRUE(media.Open(MediaAlias::Sound, Write(QStringLiteral("a.wav"), WaveAt(22050, 2000))));
    media.Play(MediaAlias::Sound);
    EXPECT_TRUE(media.IsPlaying(MediaAlias::Sound));
}

// Holds the audio thread inside its mixing (with the device's lock) until released, as a piece whose
// rendering never ends would.
class Blocker final : public VoiceMix {
  public:
    void MixInto(std::int16_t*, int, int, int) override {
        Inside = true;
        while (!Released)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::atomic<bool> Inside = false, Released = false;
};

TEST_F(SdlMediaTest, TheWindowNeverWaitsForAnAudioThreadThatFellBehind) {
    SdlMedia media;
    QStringList told;
    media.OnNotice([&](const QString& line) { told << line; });
    ASSERT_TRUE(media.Open(MediaAlias::Midi, Write(QStringLiteral("a.mid"), Midi())));
    media.Play(MediaAlias::Midi);
    ASSERT_TRUE(media.Open(MediaAlias::Sound, Write(QStringLiteral("door.wav"), Wave())));
    media.Play(MediaAlias::Sound);
    ASSERT_TRUE(media.Settle(std::chrono::seconds(10))); // an effect is loaded
    Blocker blocker;
    ASSERT_TRUE(media.AttachVoice(&blocker));
    ASSERT_TRUE(test::WaitFor([&] { return blocker.Inside.load(); }, 5000));

    // Switching pieces, stopping and effects all return while the audio thread is still held.
    ASSERT_TRUE(media.Open(MediaAlias::Midi, Write(QStringLiteral("b.mid"), Midi())));
    media.Play(MediaAlias::Midi);
    ASSERT_TRUE(media.Open(MediaAlias::Sound, Write(QStringLiteral("a.wav"), Wave())));
    media.Play(MediaAlias::Sound);
    media.SetVolume(MediaAlias::Midi, 50);
    EXPECT_FALSE(blocker.Released.load());
    // Soon the piece counts as one that cannot be played in time: it stops, and that is said once.
    EXPECT_TRUE(test::WaitFor([&] { return !told.isEmpty(); }, 10000));
    EXPECT_FALSE(media.IsPlaying(MediaAlias::Midi));
    EXPECT_FALSE(media.Open(MediaAlias::Midi, QDir(Folder.path()).filePath(QStringLiteral("b.mid"))))
        << "not played again this run";
    QTest::qWait(int(2 * SdlMedia::kStallLimit.count()));
    EXPECT_EQ(1, told.size()) << told.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(told.value(0).contains(QStringLiteral("music")));
    // Closing the effect and the player's volumes wait for the device, however often they come: one of each.
    // (Were the closing lost, the next effect would take the loaded one's place without freeing it, and the
    // leak check at the end would say so.)
    const std::size_t waiting = media.Pending();
    for (int i = 0; i < 100; ++i) {
        media.Close(MediaAlias::Sound);
        media.SetVolume(MediaAlias::Sound, i % 100);
        media.SetVolume(MediaAlias::Midi, 40);
        EXPECT_FALSE(media.Open(MediaAlias::Sound, Write(QStringLiteral("a.wav"), Wave())))
            << "nothing new opens";
    }
    EXPECT_LE(media.Pending(), waiting + 3);

    blocker.Released = true;
    media.DetachVoice(&blocker);
    // Once the device mixes again, other pieces play.
    ASSERT_TRUE(test::WaitFor(
        [&] { return media.Open(MediaAlias::Midi, QDir(Folder.path()).filePath(QStringLiteral("a.mid"))); }));
    media.Play(MediaAlias::Midi);
    EXPECT_TRUE(media.IsPlaying(MediaAlias::Midi));
    // And the next effect plays in the place of the closed one.
    ASSERT_TRUE(media.Open(MediaAlias::Sound, QDir(Folder.path()).filePath(QStringLiteral("a.wav"))));
    media.Play(MediaAlias::Sound);
    EXPECT_TRUE(media.Settle(std::chrono::seconds(10)));
}

// Sounds and music faster than the media thread takes them (here it waits behind a held audio thread):
// what waits stays a few calls, each effect and piece replacing the one before, and the newest plays.
TEST_F(SdlMediaTest, AFloodOfSoundsAndMusicWaitsAsTheNewestOnly) {
    SdlMedia media;
    const QString wave = Write(QStringLiteral("a.wav"), Wave()),
                  midi = Write(QStringLiteral("a.mid"), Midi());
    ASSERT_TRUE(media.Open(MediaAlias::Midi, midi));
    media.Play(MediaAlias::Midi);
    ASSERT_TRUE(media.Settle(std::chrono::seconds(10)));
    Blocker blocker;
    ASSERT_TRUE(media.AttachVoice(&blocker));
    ASSERT_TRUE(test::WaitFor([&] { return blocker.Inside.load(); }, 5000));
    std::size_t most = 0;
    for (int i = 0; i < 2000; ++i) {
        ASSERT_TRUE(media.Open(MediaAlias::Sound, wave));
        media.Play(MediaAlias::Sound);
        if (i % 4 == 0) {
            ASSERT_TRUE(media.Open(MediaAlias::Midi, midi));
            media.Play(MediaAlias::Midi);
        }
        most = std::max(most, media.Pending());
    }
    EXPECT_LE(most, 8u);
    blocker.Released = true;
    media.DetachVoice(&blocker);
    EXPECT_TRUE(media.Settle(std::chrono::seconds(10)));
    EXPECT_EQ(0u, media.Pending());
    EXPECT_TRUE(media.IsPlaying(MediaAlias::Midi));
}

// What the allocator holds, as the sanitizer's allocator counts it when it replaces the C library's.
std::size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// The music player sets its instrument library up again for every piece unless it stays set up between
// them; each time it did, a few kilobytes stayed behind for good, and a session of room changes grew by
// megabytes.
TEST_F(SdlMediaTest, PieceAfterPieceTheHeapStaysFlat) {
    SdlMedia media;
    const QString midi = Write(QStringLiteral("a.mid"), Midi());
    const auto play = [&] {
        ASSERT_TRUE(media.Open(MediaAlias::Midi, midi));
        media.Play(MediaAlias::Midi);
        ASSERT_TRUE(media.Settle(std::chrono::seconds(10)));
    };
    for (int i = 0; i < 3; ++i)
        play(); // what the first pieces set up for good
    media.Close(MediaAlias::Midi);
    ASSERT_TRUE(media.Settle(std::chrono::seconds(10)));
    const std::size_t before = HeapInUse();
    constexpr int kPieces = 20;
    for (int i = 0; i < kPieces; ++i)
        play();
    media.Close(MediaAlias::Midi);
    ASSERT_TRUE(media.Settle(std::chrono::seconds(10)));
    const std::size_t after = HeapInUse();
    const double grown = after > before ? double(after - before) : 0.0;
    EXPECT_LT(grown / kPieces, 256.0);
}

TEST_F(SdlMediaTest, WithoutASoundfontMusicSaysSoAndEffectsStillPlay) {
    SdlMedia media(QStringList{QDir(Folder.path()).filePath(QStringLiteral("missing.sf2"))});
    ASSERT_TRUE(media.Open(MediaAlias::Sound, Write(QStringLiteral("a.wav"), Wave())));
    EXPECT_TRUE(media.Problem().startsWith(QStringLiteral("No music:"))) << media.Problem().toStdString();
    EXPECT_TRUE(media.Problem().contains(QStringLiteral("timgm6mb-soundfont")));
}

TEST_F(SdlMediaTest, WithoutADeviceNothingOpensAndProblemSaysWhy) {
    qputenv("SDL_AUDIODRIVER", "no-such-driver");
    SdlMedia media;
    EXPECT_FALSE(media.Open(MediaAlias::Sound, Write(QStringLiteral("a.wav"), Wave())));
    media.Play(MediaAlias::Sound);
    media.SetVolume(MediaAlias::Midi, 40);
    EXPECT_FALSE(media.IsPlaying(MediaAlias::Sound));
    EXPECT_TRUE(media.Problem().startsWith(QStringLiteral("No sound:"))) << media.Problem().toStdString();
}

TEST_F(SdlMediaTest, ADeviceMissingAtStartIsLookedForAgainABoundedNumberOfTimes) {
    const QString wave = Write(QStringLiteral("a.wav"), Wave());
    for (const bool appears : {true, false}) {
        qputenv("SDL_AUDIODRIVER", "no-such-driver");
        SdlMedia media;
        media.DeviceRetry = std::chrono::milliseconds(20);
        EXPECT_FALSE(media.Open(MediaAlias::Sound, wave));
        EXPECT_FALSE(media.Open(MediaAlias::Sound, wave)) << "not looked for again at once";
        EXPECT_EQ(1, media.DeviceTriesMade());
        if (appears) qputenv("SDL_AUDIODRIVER", "dummy"); // the device comes (a headset plugged in)
        for (int i = 0; i < 20; ++i) {
            QTest::qWait(25);
            if (media.Open(MediaAlias::Sound, wave)) break;
        }
        EXPECT_EQ(appears,
                  media.Problem().isEmpty() || media.Problem().startsWith(QStringLiteral("No music")))
            << media.Problem().toStdString();
        EXPECT_EQ(appears ? 2 : SdlMedia::kDeviceTries, media.DeviceTriesMade()) << appears;
        if (appears) {
            media.Play(MediaAlias::Sound);
            EXPECT_TRUE(media.Settle(std::chrono::seconds(10)));
        }
    }
}

TEST_F(SdlMediaTest, ADeviceThatGoesAwayIsOpenedAgainSaidOnceAndThePieceIsNotHeldAgainstIt) {
    SdlMedia media;
    QStringList told;
    media.OnNotice([&](const QString& line) { told << line; });
    media.DeviceRetry = std::chrono::milliseconds(50);
    const QString midi = Write(QStringLiteral("a.mid"), Midi()),
                  wave = Write(QStringLiteral("a.wav"), Wave());
    ASSERT_TRUE(media.Open(MediaAlias::Midi, midi));
    media.Play(MediaAlias::Midi);
    ASSERT_TRUE(media.Settle(std::chrono::seconds(10)));
    // The system reports the output device removed, again and again (a loose plug).
    auto removed = [] {
        SDL_Event event{};
        event.type = SDL_AUDIODEVICEREMOVED;
        event.adevice.type = SDL_AUDIODEVICEREMOVED;
        event.adevice.iscapture = 0;
        ASSERT_EQ(1, SDL_PushEvent(&event));
    };
    for (int i = 0; i < 12; ++i) {
        removed();
        QTest::qWait(80);
        ASSERT_TRUE(media.Settle(std::chrono::seconds(10)));
    }
    EXPECT_EQ(SdlMedia::kDeviceTries, media.ReopensMade()) << "opened again a bounded number of times";
    EXPECT_EQ(QStringList{QStringLiteral("The sound device went away; it is being opened again.")}, told);
    // The piece is not held against it, and the reopened device plays effects and music.
    EXPECT_TRUE(media.IsPlaying(MediaAlias::Midi));
    ASSERT_TRUE(media.Open(MediaAlias::Midi, midi));
    media.Play(MediaAlias::Midi);
    ASSERT_TRUE(media.Open(MediaAlias::Sound, wave));
    media.Play(MediaAlias::Sound);
    EXPECT_TRUE(media.Settle(std::chrono::seconds(10)));
    EXPECT_TRUE(test::WaitFor([&] { return !media.IsPlaying(MediaAlias::Sound); }, 5000))
        << "the effect played";
}

} // namespace
} // namespace gr::test
