// The game window's sound and music against a web host on a real socket, with recorded media commands:
// what plays, what is fetched and kept, the switches and their settings, and what stops everything.
#include <QAction>
#include <QDir>
#include <QTest>

#include <chrono>
#include <set>

#include "sound/SoundAndMusic.h"
#include "sound/SoundPlayer.h"
#include "downloads/Downloads.h"
#include "support/WebMediaFixture.h"

namespace gr::test {
namespace {

// Enters the game with chosen switches and can place files in the home folder where kept sounds
// and music are looked up.
class Sound : public WebMediaFixture {
  protected:
    // Entered with the given switches as a previous run stored them.
    Game& Playing(bool sounds, bool paging, bool music) {
        PresetSetting(QStringLiteral("Sounds"), sounds ? QStringLiteral("1") : QString());
        // The paging switch is stored the other way round from the other two: empty means the
        // paging sound is on, and "1" means it is off.
        PresetSetting(QStringLiteral("SoundsPaging"), paging ? QString() : QStringLiteral("1"));
        PresetSetting(QStringLiteral("Music"), music ? QStringLiteral("1") : QString());
        Game& g = Entered();
        // Drops whatever entering the game sent to the media control, so each test sees only the
        // commands from its own ticks.
        media->Commands.clear();
        return g;
    }
    QString Kept(const QString& file) const { return QDir(Home.path()).filePath(file); }
    void Place(const QString& file, const QByteArray& bytes) {
        QDir(Home.path()).mkpath(QFileInfo(file).path());
        QFile f(Kept(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

// A file already in sounds/ plays without a download. Each effect first stops and closes the one
// before it, even when the name repeats, so four commands appear per message.
TEST_F(Sound, AKeptEffectPlaysAtOnceWithoutAskingTheWebHost) {
    Game& g = Playing(true, true, false);
    Place(QStringLiteral("sounds/door.wav"), Wave(1));
    const QString title = g.windowTitle();
    Tick({"Sounddoor", "Sounddoor"});
    EXPECT_EQ((QStringList{"stop sound", "close sound", "open sound sounds/door.wav", "play sound",
                           "stop sound", "close sound", "open sound sounds/door.wav", "play sound"}),
              media->Commands);
    EXPECT_EQ(title, g.windowTitle());
    EXPECT_EQ(0, web.AllRequests());
}

TEST_F(Sound, CaptionsSayWhatPlaysOnlyWhenShown) {
    // Runs once with captions hidden and once shown. The setting is preset before entry so that
    // the menu item starts in the stored state.
    for (const bool shown : {false, true}) {
        PresetSetting(QStringLiteral("Sound_Captions"), shown ? QStringLiteral("1") : QString());
        Game& g = Playing(true, true, true);
        EXPECT_EQ(shown, g.Audio->Show_Sound_Captions->isChecked());
        Place(QStringLiteral("sounds/door open.wav"), Wave(1));
        // "../secret" is a refused name, so it gives neither a caption nor a sound.
        Tick({"Sounddoor open", "Musicharbour", "Sound../secret"}); // the last plays nothing
        EXPECT_EQ(shown, Text().contains(QStringLiteral("[Sound: door open]\n[Music: harbour]\n")))
            << Text().toStdString();
        EXPECT_FALSE(Text().contains(QStringLiteral("secret")));
    }
    PresetSetting(QStringLiteral("Sound_Captions"), QString());
    Game& g = Playing(true, true, true);
    // Triggering the menu item stores "1" at once.
    g.Audio->Show_Sound_Captions->trigger();
    EXPECT_EQ(QStringLiteral("1"), app->GetSetting(QStringLiteral("Sound_Captions")));
}

// While the download is held, the window title carries a suffix and only the previous effect is
// stopped and closed. The play comes only after the bytes are saved.
TEST_F(Sound, AMissingEffectIsFetchedOnceKeptAndPlayedWhileTheCaptionSaysSo) {
    Game& g = Playing(true, true, false);
    const QString title = g.windowTitle();
    web.Serve("/grsounds/bell.wav", WebHost::Answer(200, Wave(2)));
    web.Hold = true;
    Tick({"Soundbell"});
    EXPECT_TRUE(g.windowTitle().endsWith(QStringLiteral(" - Downloading Sound Effect")))
        << g.windowTitle().toStdString();
    EXPECT_EQ((QStringList{"stop sound", "close sound"}), media->Commands)
        << "nothing plays before it is saved";
    // Waits until the request has reached the host before releasing it; a release sent any earlier
    // would answer nothing.
    ASSERT_TRUE(WaitFor([&] { return web.Waiting() == 1; }));
    web.Release();
    ASSERT_TRUE(WaitFor([&] { return media->Commands.contains(QStringLiteral("play sound")); }));
    EXPECT_EQ(Wave(2), FileBytes(Kept(QStringLiteral("sounds/bell.wav"))));
    EXPECT_EQ(title, g.windowTitle());
    // The second message finds the kept file, so the host's request count stays at one.
    Tick({"Soundbell"});
    EXPECT_EQ(1, web.Requests("/grsounds/bell.wav"));
    EXPECT_EQ(QStringLiteral("play sound"), media->Commands.back());
}

// The request goes to the escaped path, and the file is kept under the unescaped name.
TEST_F(Sound, ANameWithABlankOrAnApostropheIsFetchedEscapedAndKeptAsNamed) {
    Playing(true, true, false);
    web.Serve("/grsounds/giant%27s%20step.wav", WebHost::Answer(200, Wave(5)));
    Tick({"Soundgiant's step"});
    ASSERT_TRUE(WaitFor([&] { return media->Commands.contains(QStringLiteral("play sound")); }));
    EXPECT_EQ(Wave(5), FileBytes(Kept(QStringLiteral("sounds/giant's step.wav"))));
    EXPECT_EQ(1, web.Requests("/grsounds/giant%27s%20step.wav"));
}

// The clock is replaced so that the one-minute wait can be stepped through without real time
// passing.
TEST_F(Sound, AnErrorPageIsNeverKeptAndIsAskedForAgainOnlyAfterAMinute) {
    Game& g = Playing(false, true, true);
    auto now = std::chrono::steady_clock::now();
    g.Audio->Sounds->Now = [&] { return now; };
    // An HTML answer is refused by the format check even with status 200: nothing is written,
    // nothing opens, and the title does not stay on downloading.
    web.Serve("/grmusic/town.mid", WebHost::Answer(200, "<html>Sorry</html>", "Content-Type: text/html\r\n"));
    Tick({"Musictown"});
    ASSERT_TRUE(WaitFor([&] { return web.Requests("/grmusic/town.mid") == 1 && Settled(); }));
    QTest::qWait(50);
    EXPECT_FALSE(QFile::exists(Kept(QStringLiteral("music/town.mid"))));
    EXPECT_FALSE(media->Commands.join(QLatin1Char('|')).contains(QStringLiteral("open")))
        << "nothing to play";
    EXPECT_FALSE(g.windowTitle().contains(QStringLiteral("Downloading")));

    web.Serve("/grmusic/town.mid", WebHost::Answer(200, Midi(60)));
    // The server names it again and again within the minute: nothing is asked for, nothing plays.
    now += std::chrono::seconds(59);
    Tick({"Musictown", "Musictown", "Musictown"});
    QTest::qWait(50);
    EXPECT_EQ(1, web.Requests("/grmusic/town.mid"));
    EXPECT_FALSE(g.windowTitle().contains(QStringLiteral("Downloading")));

    // At exactly one minute the name may be fetched again, and the good answer is kept and played.
    now += std::chrono::seconds(1);
    Tick({"Musictown"});
    ASSERT_TRUE(WaitFor([&] { return media->Commands.contains(QStringLiteral("play midi")); }));
    EXPECT_EQ(2, web.Requests("/grmusic/town.mid"));
    EXPECT_EQ(Midi(60), FileBytes(Kept(QStringLiteral("music/town.mid"))));
    EXPECT_EQ("town", g.Audio->Sounds->CurrentMusic);
}

TEST_F(Sound, APieceCutShortIsNeverPlayedAndAKeptOneThatIsCutIsFetchedAgain) {
    Game& g = Playing(false, true, true);
    auto now = std::chrono::steady_clock::now();
    g.Audio->Sounds->Now = [&] { return now; };
    // Dropping the last two bytes cuts the end-of-track event, so the format check refuses the
    // file.
    const QByteArray cut = Midi(60).left(Midi(60).size() - 2); // the end-of-track event cut
    web.Serve("/grmusic/town.mid", WebHost::Answer(200, cut));
    Tick({"Musictown"});
    ASSERT_TRUE(WaitFor([&] { return web.Requests("/grmusic/town.mid") == 1 && Settled(); }));
    QTest::qWait(50);
    EXPECT_FALSE(QFile::exists(Kept(QStringLiteral("music/town.mid"))));

    // A kept file that fails the check counts as missing. After the minute since the failed fetch,
    // it is fetched again and replaced by the good bytes.
    Place(QStringLiteral("music/town.mid"), cut);
    web.Serve("/grmusic/town.mid", WebHost::Answer(200, Midi(61)));
    now += std::chrono::minutes(1);
    Tick({"Musictown"});
    ASSERT_TRUE(WaitFor([&] { return media->Commands.contains(QStringLiteral("play midi")); }));
    EXPECT_EQ(2, web.Requests("/grmusic/town.mid"));
    EXPECT_EQ(Midi(61), FileBytes(Kept(QStringLiteral("music/town.mid"))));
}

// Both requests are held together; when both answer, only the newer effect opens. The older one is
// still saved for later use.
TEST_F(Sound, ANewerEffectReplacesOneStillWaiting) {
    Playing(true, true, false);
    web.Serve("/grsounds/a.wav", WebHost::Answer(200, Wave(3)));
    web.Serve("/grsounds/b.wav", WebHost::Answer(200, Wave(4)));
    web.Hold = true;
    Tick({"Sounda", "Soundb"});
    ASSERT_TRUE(WaitFor([&] { return web.Waiting() == 2; }));
    web.Release();
    ASSERT_TRUE(WaitFor([&] { return Settled(); }));
    QTest::qWait(50);
    EXPECT_FALSE(media->Commands.contains(QStringLiteral("open sound sounds/a.wav")));
    EXPECT_EQ(1, media->Commands.count(QStringLiteral("open sound sounds/b.wav")));
    EXPECT_TRUE(QFile::exists(Kept(QStringLiteral("sounds/a.wav")))) << "what arrived is kept for next time";
}

// The home folder's entries are listed before and after, to show that no file or folder was
// created.
TEST_F(Sound, HostileNamesAskForNothingWriteNothingAndPlayNothing) {
    Playing(true, true, true);
    const std::set<QString> before = [&] {
        std::set<QString> files;
        for (const QString& f :
             QDir(Home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            files.insert(f);
        return files;
    }();
    for (const std::string& name :
         {std::string("../gfx/1000"), std::string("..\\..\\x"), std::string("a/b"), std::string("x.."),
          std::string("C:bell"), std::string(65, 'n'), std::string("bell\x01"), std::string("%2e%2e%2fx")}) {
        // Each name is sent as both an effect and a piece. This includes an overlong 65-byte name,
        // a control character and a percent-escaped form.
        Tick({"Sound" + name, "Music" + name});
    }
    QTest::qWait(100);
    EXPECT_EQ(0, web.AllRequests()) << web.Heads.size();
    EXPECT_FALSE(media->Commands.join(QLatin1Char('|')).contains(QStringLiteral("open")));
    std::set<QString> after;
    for (const QString& f :
         QDir(Home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        after.insert(f);
    EXPECT_EQ(before, after);
    // The sounds and music folders stay empty, as well as the home folder keeping the same
    // entries.
    for (const char* folder : {"sounds", "music"})
        EXPECT_TRUE(QDir(Kept(QString::fromLatin1(folder))).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot))
            << folder;
}

// Starts with effects and music off and paging on. Of the three placed files only the paging sound
// plays.
TEST_F(Sound, SwitchesDecideWhatPlaysAndKeepTheirSettings) {
    Game& g = Playing(false, true, false);
    Place(QStringLiteral("sounds/pagerecieve.wav"), Wave(5));
    Place(QStringLiteral("sounds/door.wav"), Wave(6));
    Place(QStringLiteral("music/town.mid"), Midi(62));
    Tick({"Sounddoor", "Musictown", "Soundpagerecieve"});
    EXPECT_EQ((QStringList{"stop sound", "close sound", "open sound sounds/pagerecieve.wav", "play sound"}),
              media->Commands)
        << "effects and music off: only the paging sound";

    media->Commands.clear();
    // Turns paging off and effects on: both settings now read "1", and the paging sound plays
    // because effects are on.
    g.Audio->SoundsOnPaging->trigger();
    g.Audio->SoundsOn->trigger();
    EXPECT_EQ(QStringLiteral("1"), app->GetSetting(QStringLiteral("SoundsPaging")));
    EXPECT_EQ(QStringLiteral("1"), app->GetSetting(QStringLiteral("Sounds")));
    Tick({"Soundpagerecieve"});
    EXPECT_EQ(QStringLiteral("play sound"), media->Commands.back()) << "every effect while effects are on";

    // Music on: the server is asked for the music of the place; its answer plays and loops.
    g.Audio->MusicOn->trigger();
    EXPECT_EQ(QStringLiteral("1"), app->GetSetting(QStringLiteral("Music")));
    // Turning music on tells the server with one "MusicOn" line, so that it names the music of the
    // place.
    EXPECT_EQ(std::vector<std::string>{"MusicOn"}, Sent());
    Tick({"Musictown"});
    EXPECT_TRUE(media->IsPlaying(MediaAlias::Midi));
    // Music off stops it at once, and a piece still on its way never starts.
    web.Serve("/grmusic/cave.mid", WebHost::Answer(200, Midi(64)));
    web.Hold = true;
    Tick({"Musiccave"});
    ASSERT_TRUE(WaitFor([&] { return web.Waiting() == 1; }));
    g.Audio->MusicOn->trigger();
    EXPECT_EQ(QString(), app->GetSetting(QStringLiteral("Music")));
    EXPECT_FALSE(media->IsPlaying(MediaAlias::Midi));
    media->Commands.clear();
    // When the held piece arrives after music went off, it sends no media command at all.
    web.Release();
    ASSERT_TRUE(WaitFor([&] { return Settled(); }));
    QTest::qWait(50);
    EXPECT_TRUE(media->Commands.isEmpty()) << media->Commands.join(QLatin1Char('|')).toStdString();
    // With music off, even a kept piece does not play.
    Tick({"Musictown"});
    EXPECT_TRUE(media->Commands.isEmpty()) << "music off: nothing plays";
}

TEST_F(Sound, OfflineStopsBothAndVolumesAreKept) {
    // A stored music volume of 25 reaches the media control at entry, while the unset effect
    // volume stays at 100.
    PresetSetting(QStringLiteral("Music_Volume"), QStringLiteral("25"));
    Game& g = Playing(true, true, true);
    EXPECT_EQ(25, media->Volume[int(MediaAlias::Midi)]);
    EXPECT_EQ(100, media->Volume[int(MediaAlias::Sound)]);
    // Music volume item 1 is the one checked for 25. Triggering effect volume item 2 sets and
    // stores 50, and item 4 is then unchecked.
    EXPECT_TRUE(g.Audio->MusicVolumeItems[1]->isChecked());
    g.Audio->SoundVolumeItems[2]->trigger();
    EXPECT_EQ(50, media->Volume[int(MediaAlias::Sound)]);
    EXPECT_EQ(QStringLiteral("50"), app->GetSetting(QStringLiteral("Sound_Volume")));
    EXPECT_FALSE(g.Audio->SoundVolumeItems[4]->isChecked());

    // An OFFLINE message stops both channels before closing both, and ends the session.
    Tick({"OFFLINEThe server is going down."});
    EXPECT_EQ((QStringList{"stop sound", "stop midi", "close sound", "close midi"}), media->Commands);
    EXPECT_TRUE(ending.Ended());
}

// With the media control reporting a problem, two effects give a single problem line in the text.
// A later text message still appears, so the session goes on.
TEST_F(Sound, WithoutAudioOneLineSaysSoAndTheGameGoesOn) {
    Playing(true, true, true);
    media->Trouble = QStringLiteral("No sound: no audio device could be opened (none here).");
    Place(QStringLiteral("sounds/door.wav"), Wave(7));
    Tick({"Sounddoor", "Sounddoor", "TMD{ffffff{still here"});
    EXPECT_EQ(1, Text().count(QStringLiteral("No sound: no audio device could be opened")));
    EXPECT_TRUE(Text().contains(QStringLiteral("still here")));
}

} // namespace
} // namespace gr::test
