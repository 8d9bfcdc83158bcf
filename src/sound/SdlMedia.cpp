#include "sound/SdlMedia.h"

#include <QFile>
#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <fluidsynth.h>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sound/MidiFile.h"
#include "sound/SoundRules.h"
#include "sound/WaveFile.h"

namespace gr {

namespace {
constexpr int kEffectChannel = 0;
constexpr int kChannels = 4;
constexpr int kRate = 44100;
constexpr int kBufferFrames = 2048; // about 46 ms: small enough for effects to start at once
constexpr auto kWatchEvery = std::chrono::milliseconds(250);

// The voices mixed in after effects and music. The mixer's device is one for the whole process, and so are
// its post-mix hook and its channel-finished hook: every open SdlMedia shares what they write.
std::mutex VoicesLock;
std::vector<VoiceMix*> Voices;
// When the device last mixed (steady clock, nanoseconds): the watchdog's view of the audio thread.
std::atomic<std::int64_t> LastMix{0};
// The effect play the channel started last, and the last one that ended (finished or halted); plays are
// numbered across the process, as the channel is one.
std::atomic<std::uint64_t> NextPlay{0};
std::atomic<std::uint64_t> EffectStarted{0};
std::atomic<std::uint64_t> EffectEnded{0};

std::int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void MixVoices(void*, Uint8* stream, int bytes) {
    LastMix.store(NowNs());
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0 || channels <= 0 || format != AUDIO_S16SYS) return;
    const std::lock_guard lock(VoicesLock);
    for (VoiceMix* voice : Voices)
        voice->MixInto(reinterpret_cast<std::int16_t*>(stream), bytes / int(sizeof(std::int16_t)) / channels,
                       channels, rate);
}

void EffectDone(int channel) {
    if (channel == kEffectChannel) EffectEnded.store(EffectStarted.load());
}

int MixVolume(int percent) {
    return std::clamp(percent, 0, 100) * MIX_MAX_VOLUME / 100;
}

// The file's bytes when it is no larger than `bound`; nothing when it is missing, unreadable or larger.
std::optional<std::string> ReadBounded(const QString& file, std::size_t bound) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    // As much as the file holds, one byte past the bound at most: a buffer of the whole bound for every
    // sound would be megabytes asked of the allocator each time.
    const QByteArray bytes = f.read(std::min(f.size(), qint64(bound)) + 1);
    if (bytes.isEmpty() || std::size_t(bytes.size()) > bound) return std::nullopt;
    return bytes.toStdString();
}
} // namespace

// The media thread: runs the queued mixer calls in order. Only it touches the loaded effect and piece. It
// is shared with its thread, so that a thread left behind at the end (stuck behind the audio thread) still
// has what it works on.
struct SdlMedia::Worker {
    using Task = std::function<void(Worker&)>;
    struct Queued {
        MediaAlias Alias;
        Step What;
        Task Run;
    };

    void Post(MediaAlias alias, Step what, Task task) {
        {
            const std::lock_guard lock(Lock);
            if (what == Step::Close) {
                // Closing undoes whatever of the same effect or piece still waits: it need not be done.
                // However fast sounds and music come, each waits at most once, with its file's bytes.
                std::erase_if(Tasks, [&](const Queued& q) {
                    return q.Alias == alias && q.What != Step::Other && q.What != Step::Volume;
                });
            } else if (what == Step::Volume) {
                // Only the newest volume of each counts.
                std::erase_if(Tasks,
                              [&](const Queued& q) { return q.Alias == alias && q.What == Step::Volume; });
            } else if (what == Step::Stop && !Tasks.empty() && Tasks.back().Alias == alias &&
                       (Tasks.back().What == Step::Stop || Tasks.back().What == Step::Close)) {
                return; // stopped already by then
            }
            Tasks.push_back({alias, what, std::move(task)});
        }
        Wake.notify_one();
    }
    std::size_t Pending() {
        const std::lock_guard lock(Lock);
        return Tasks.size();
    }
    void Run() {
        std::unique_lock lock(Lock);
        for (;;) {
            Wake.wait(lock, [&] { return Ending || !Tasks.empty(); });
            if (Tasks.empty()) break; // ending, and everything done
            const Step what = Tasks.front().What;
            Task task = std::move(Tasks.front().Run);
            Tasks.pop_front();
            // While the mixer is closed (a device that went away could not be opened again) only closing,
            // which frees what it holds, and opening again are done: every other call needs its channels.
            if (!MixerOpen && what != Step::Close && what != Step::Reopen) task = [](Worker&) {};
            Busy = true;
            lock.unlock();
            task(*this);
            lock.lock();
            Busy = false;
            Idle.notify_all();
        }
        Ended = true;
        Idle.notify_all();
    }
    bool WaitIdle(std::chrono::milliseconds limit) {
        std::unique_lock lock(Lock);
        return Idle.wait_for(lock, limit, [&] { return Ended || (Tasks.empty() && !Busy); });
    }
    bool End(std::chrono::milliseconds limit) {
        {
            const std::lock_guard lock(Lock);
            Ending = true;
        }
        Wake.notify_one();
        std::unique_lock lock(Lock);
        return Idle.wait_for(lock, limit, [&] { return Ended; });
    }

    std::mutex Lock;
    std::condition_variable Wake, Idle;
    std::deque<Queued> Tasks;
    bool Busy = false, Ending = false, Ended = false;
    std::thread Thread;
    // The media thread's own.
    Mix_Chunk* Effect = nullptr;
    Mix_Music* Music = nullptr;
    bool MixerOpen = true;
    std::atomic<bool> ReopenFailed = false; // read by the window's thread
    std::string MusicBytes; // what the music player reads from, kept while the piece is open
    // Set when music can play: the mixer's music player (FluidSynth) sets its instrument library up for
    // every piece it loads and takes it down with every piece it frees, and each new setting-up leaves a
    // couple of kilobytes behind for good: megabytes over an evening of room changes. This synth of our
    // own, idle, without a soundfont and silent, keeps the library set up while the media thread lives.
    std::unique_ptr<fluid_settings_t, void (*)(fluid_settings_t*)> KeeperSettings{nullptr,
                                                                                  delete_fluid_settings};
    std::unique_ptr<fluid_synth_t, void (*)(fluid_synth_t*)> Keeper{nullptr, delete_fluid_synth};
    void KeepMusicLibrary() {
        KeeperSettings.reset(new_fluid_settings());
        if (!KeeperSettings) return;
        fluid_settings_setint(KeeperSettings.get(), "synth.polyphony", 1);
        fluid_settings_setint(KeeperSettings.get(), "synth.reverb.active", 0);
        fluid_settings_setint(KeeperSettings.get(), "synth.chorus.active", 0);
        Keeper.reset(new_fluid_synth(KeeperSettings.get()));
    }
};

SdlMedia::SdlMedia(QStringList soundFonts) : SoundFonts(std::move(soundFonts)) {
    Watchdog.setInterval(kWatchEvery);
    QObject::connect(&Watchdog, &QTimer::timeout, [this] { Watch(); });
    // Whether the output device went away, also while no music plays.
    DeviceWatch.setInterval(kWatchEvery);
    QObject::connect(&DeviceWatch, &QTimer::timeout, [this] {
        if (DeviceWentAway()) ReopenDevice();
    });
}

SdlMedia::~SdlMedia() {
    Watchdog.stop();
    DeviceWatch.stop();
    if (!Thread) return;
    Close(MediaAlias::Sound);
    Close(MediaAlias::Midi);
    if (Thread->End(kEndWait)) {
        Thread->Thread.join();
        Mix_ChannelFinished(nullptr);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else {
        // Stuck behind the audio thread: closing the device would wait for it too. Both are left to the
        // process's end; the thread keeps what it works on.
        Thread->Thread.detach();
    }
}

QStringList SdlMedia::DefaultSoundFonts() {
    return {QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2"),
            QStringLiteral("/usr/share/sounds/sf2/default-GM.sf2"),
            QStringLiteral("/usr/share/sounds/sf3/default-GM.sf3"),
            QStringLiteral("/usr/share/sounds/sf2/FluidR3_GM.sf2")};
}

bool SdlMedia::Ready() {
    if (Opened) return true;
    const auto now = std::chrono::steady_clock::now();
    if (DeviceTries > 0 && (DeviceTries >= kDeviceTries || now - LastDeviceTry < DeviceRetry)) return false;
    ++DeviceTries;
    LastDeviceTry = now;
    Trouble.clear();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Trouble = QStringLiteral("No sound: the audio system did not start (%1).")
                      .arg(QString::fromUtf8(SDL_GetError()));
        return false;
    }
    if (Mix_OpenAudio(kRate, MIX_DEFAULT_FORMAT, 2, kBufferFrames) != 0) {
        Trouble = QStringLiteral("No sound: no audio device could be opened (%1).")
                      .arg(QString::fromUtf8(Mix_GetError()));
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Opened = true;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&DeviceRate, &format, &channels) == 0 || DeviceRate <= 0) DeviceRate = kRate;
    LastMix.store(NowNs());
    Mix_SetPostMix(MixVoices, nullptr);
    Mix_AllocateChannels(kChannels);
    Mix_ChannelFinished(EffectDone);
    QString font;
    for (const QString& candidate : SoundFonts)
        if (QFile::exists(candidate)) {
            font = candidate;
            break;
        }
    SoundFont = QFile::encodeName(font);
    if (font.isEmpty() || !Mix_SetSoundFonts(SoundFont.constData()) ||
        (Mix_Init(MIX_INIT_MID) & MIX_INIT_MID) == 0)
        Trouble =
            QStringLiteral("No music: no General MIDI soundfont was found (install timgm6mb-soundfont).");
    Thread = std::make_shared<Worker>();
    Thread->Thread = std::thread([worker = Thread, music = Trouble.isEmpty()] {
        if (music) worker->KeepMusicLibrary(); // before any piece loads, and off the window's thread
        worker->Run();
        SDL_TLSCleanup(); // the mixer's error texts of this thread, which SDL keeps only for its own threads
    });
    SetVolume(MediaAlias::Sound, Volume[0]);
    SetVolume(MediaAlias::Midi, Volume[1]);
    DeviceWatch.start();
    return true;
}

bool SdlMedia::Open(MediaAlias alias, const QString& file) {
    Close(alias);
    if (!Ready()) return false;
    const SoundKind kind = alias == MediaAlias::Sound ? SoundKind::Effect : SoundKind::Music;
    if (kind == SoundKind::Music && TooHeavy.contains(file)) return false;
    const auto bytes = ReadBounded(file, MaxSoundBytes(kind));
    if (!bytes || !OpenBytes(alias, *bytes)) return false;
    if (kind == SoundKind::Music) MusicFile = file;
    return true;
}

bool SdlMedia::OpenBytes(MediaAlias alias, const std::string& bytes) {
    Close(alias);
    if (!Ready() || Stuck()) return false;
    if (alias == MediaAlias::Sound) {
        const auto format = ReadWave(bytes, unsigned(DeviceRate));
        if (!format) return false;
        Queue(alias, Step::Load, [wave = CanonicalWave(*format, bytes)](Worker& w) {
            w.Effect = Mix_LoadWAV_RW(SDL_RWFromConstMem(wave.data(), int(wave.size())), 1);
        });
        EffectOpen = true;
        return true;
    }
    if (!IsPlayableMidi(bytes)) return false;
    Queue(alias, Step::Load, [bytes](Worker& w) {
        w.MusicBytes = bytes;
        w.Music = Mix_LoadMUS_RW(SDL_RWFromConstMem(w.MusicBytes.data(), int(w.MusicBytes.size())), 1);
    });
    MusicOpen = true;
    MusicFile.clear();
    return true;
}

void SdlMedia::Play(MediaAlias alias) {
    if (alias == MediaAlias::Sound) {
        if (!EffectOpen) return;
        const std::uint64_t play = EffectPlay = ++NextPlay;
        Queue(alias, Step::Play, [play](Worker& w) {
            Mix_HaltChannel(kEffectChannel); // the one before ends first, so it cannot end this play
            EffectStarted.store(play);
            if (!w.Effect || Mix_PlayChannel(kEffectChannel, w.Effect, 0) < 0) EffectEnded.store(play);
        });
        return;
    }
    if (!MusicOpen) return;
    MusicPlaying = true;
    MusicStarted = std::chrono::steady_clock::now();
    Queue(alias, Step::Play, [](Worker& w) {
        if (w.Music) Mix_PlayMusic(w.Music, -1); // loops until stopped
    });
    Watchdog.start();
}

void SdlMedia::Stop(MediaAlias alias) {
    Stopped(alias);
    if (!Thread) return;
    if (alias == MediaAlias::Sound)
        Queue(alias, Step::Stop, [](Worker&) { Mix_HaltChannel(kEffectChannel); });
    else
        Queue(alias, Step::Stop, [](Worker&) { Mix_HaltMusic(); });
}

void SdlMedia::Stopped(MediaAlias alias) {
    if (alias == MediaAlias::Sound) {
        EffectPlay = 0;
    } else {
        MusicPlaying = false;
        Watchdog.stop();
    }
}

void SdlMedia::Close(MediaAlias alias) {
    bool& open = alias == MediaAlias::Sound ? EffectOpen : MusicOpen;
    if (!Thread || !open) {
        Stop(alias);
        return;
    }
    Stopped(alias);
    open = false;
    // Stopping and freeing in one step, which the media thread takes in place of whatever of this effect
    // or piece still waits.
    if (alias == MediaAlias::Sound) {
        Queue(alias, Step::Close, [](Worker& w) {
            if (w.MixerOpen) Mix_HaltChannel(kEffectChannel);
            if (w.Effect) Mix_FreeChunk(w.Effect);
            w.Effect = nullptr;
        });
    } else {
        Queue(alias, Step::Close, [](Worker& w) {
            if (w.MixerOpen) Mix_HaltMusic();
            if (w.Music) Mix_FreeMusic(w.Music);
            w.Music = nullptr;
            w.MusicBytes.clear();
        });
    }
}

bool SdlMedia::IsPlaying(MediaAlias alias) const {
    if (alias == MediaAlias::Sound) return EffectPlay != 0 && EffectEnded.load() != EffectPlay;
    return MusicPlaying;
}

void SdlMedia::SetVolume(MediaAlias alias, int percent) {
    const bool music = alias == MediaAlias::Midi;
    Volume[music ? 1 : 0] = std::clamp(percent, 0, 100);
    if (!Thread) return;
    const int level = MixVolume(percent);
    Queue(alias, Step::Volume, [music, level](Worker&) {
        if (music)
            Mix_VolumeMusic(level);
        else
            Mix_Volume(kEffectChannel, level);
    });
}

void SdlMedia::Queue(MediaAlias alias, Step what, std::function<void(Worker&)> task) {
    // Closing frees what the effect or piece holds (a decoded effect is up to 32 MiB, and the next load would
    // otherwise take its place without freeing it), and a volume is the player's: both wait for the device.
    if (!Stuck() || what == Step::Close || what == Step::Volume) Thread->Post(alias, what, std::move(task));
}

bool SdlMedia::Stuck() {
    // Stuck from the moment a piece was found to hold the audio thread until the device mixes again: nothing
    // more is queued meanwhile, so a thread that waits for good holds a bounded queue.
    if (StuckSince && LastMix.load() > *StuckSince) StuckSince.reset();
    return StuckSince.has_value();
}

bool SdlMedia::Settle(std::chrono::milliseconds limit) {
    return !Thread || Thread->WaitIdle(limit);
}

std::size_t SdlMedia::Pending() const {
    return Thread ? Thread->Pending() : 0;
}

void SdlMedia::Watch() {
    if (!MusicPlaying) {
        Watchdog.stop();
        return;
    }
    // A device that went away is not the piece's fault: it is opened again, and the piece plays on.
    if (DeviceWentAway()) {
        ReopenDevice();
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    const auto mixed = std::chrono::steady_clock::time_point(std::chrono::nanoseconds(LastMix.load()));
    if (now - std::max(mixed, MusicStarted) < kStallLimit) return;
    // The device has not mixed for a while: the piece's rendering holds it up. Stopping is queued (the media
    // thread does it once the audio thread lets go); the window goes on meanwhile.
    if (!MusicFile.isEmpty()) TooHeavy.insert(MusicFile);
    Close(MediaAlias::Midi);
    StuckSince = LastMix.load();
    Tell(QStringLiteral("The music stopped: this piece could not be played in time."));
}

bool SdlMedia::DeviceWentAway() {
    bool removed = false;
    SDL_Event event;
    // The system reports a removed device as an event of its own; only the output device matters here.
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_AUDIODEVICEREMOVED, SDL_AUDIODEVICEREMOVED) > 0)
        if (!event.adevice.iscapture) removed = true;
    return removed || (Thread && Thread->ReopenFailed.load());
}

void SdlMedia::ReopenDevice() {
    if (!ReopenTold) {
        ReopenTold = true;
        Tell(QStringLiteral("The sound device went away; it is being opened again."));
    }
    const auto now = std::chrono::steady_clock::now();
    if (!Thread || Reopens >= kDeviceTries || (Reopens > 0 && now - LastReopen < DeviceRetry)) return;
    ++Reopens;
    LastReopen = now;
    Thread->ReopenFailed.store(false);
    MusicStarted = now;
    LastMix.store(NowNs());
    // Closed and opened again on the media thread, which owns every mixer call; what is loaded stays, and
    // the music goes on from its start.
    Thread->Post(MediaAlias::Midi, Step::Reopen, [font = SoundFont, music = MusicPlaying](Worker& w) {
        if (w.MixerOpen) {
            Mix_HaltChannel(-1);
            Mix_HaltMusic();
        }
        Mix_CloseAudio();
        w.MixerOpen = Mix_OpenAudio(kRate, MIX_DEFAULT_FORMAT, 2, kBufferFrames) == 0;
        if (!w.MixerOpen) {
            w.ReopenFailed.store(true); // tried again later
            return;
        }
        Mix_SetPostMix(MixVoices, nullptr);
        Mix_AllocateChannels(kChannels);
        Mix_ChannelFinished(EffectDone);
        if (!font.isEmpty()) Mix_SetSoundFonts(font.constData());
        if (music && w.Music) Mix_PlayMusic(w.Music, -1);
    });
    SetVolume(MediaAlias::Sound, Volume[0]); // a device opened anew has the mixer's own volumes
    SetVolume(MediaAlias::Midi, Volume[1]);
}

bool SdlMedia::AttachVoice(VoiceMix* mix) {
    if (!Ready()) return false;
    const std::lock_guard lock(VoicesLock);
    if (std::find(Voices.begin(), Voices.end(), mix) == Voices.end()) Voices.push_back(mix);
    return true;
}

void SdlMedia::DetachVoice(VoiceMix* mix) {
    const std::lock_guard lock(VoicesLock);
    Voices.erase(std::remove(Voices.begin(), Voices.end(), mix), Voices.end());
}

} // namespace gr
