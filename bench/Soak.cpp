// A long session, measured. The client (in this process, as the end-to-end tests run it) plays against
// the local server and web host: a scripted player has the server walk it between the square and the
// library fifty times (every panel, status value, a door's sound and the area's music each step), takes and
// drops a coin, casts, talks and asks for a flood of 2,000 lines, as fast as the client takes it (and at
// most 550 commands a minute: more is a stuck key, which ends the game), with the text log on, and now and
// then finds in the text and reads back. Every two seconds it writes the client's resident memory, open
// file descriptors, live QObjects, running timers and the data folder's size (with the logs apart) to
// soak.csv and, at the end, draws them as soak.png.
//
// Usage: soak [minutes, default 15] [output folder, default "soak"]
// After the first 5 % of a run of five minutes or more, the goals are checked: resident memory grows by less
// than 2 MB in all, descriptors, QObjects and timers not at all, the data folder only by its logs. The exit
// status says whether they held (and a sanitizer build's leak check runs at the end of any run).
#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <deque>
#include <functional>
#include <malloc.h>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "BenchPlatform.h"
#include "app/App.h"
#include "core/Random.h"
#include "core/WireText.h"
#include "devserver/GameServer.h"
#include "devserver/WebHost.h"
#include "game/Game.h"
#include "login/AccountDisplay.h"
#include "login/Lodge.h"
#include "login/PasswordBox.h"
#include "panels/GamePanels.h"
#include "panels/RoomObjectsPanel.h"
#include "platform/Media.h"
#include "sound/SdlMedia.h"
#include "text/GameTextLog.h"
#include "text/TextWindow.h"

// Qt's hooks for tools that follow every QObject (the table a debugger's helpers use).
extern quintptr qtHookData[];

namespace {

using namespace gr;

// ---- Live QObjects, through Qt's object hooks --------------------------------------------------------

constexpr int kHookDataSize = 1, kHookQtVersion = 2, kHookAddQObject = 3, kHookRemoveQObject = 4;

std::mutex LiveLock;
std::unordered_set<QObject*>& Live() {
    static std::unordered_set<QObject*> live;
    return live;
}

void Added(QObject* o) {
    const std::lock_guard guard(LiveLock);
    Live().insert(o);
}
void Removed(QObject* o) {
    const std::lock_guard guard(LiveLock);
    Live().erase(o);
}

bool FollowObjects() {
    if (qtHookData[kHookDataSize] <= quintptr(kHookRemoveQObject) || qtHookData[kHookQtVersion] != QT_VERSION)
        return false;
    qtHookData[kHookAddQObject] = reinterpret_cast<quintptr>(&Added);
    qtHookData[kHookRemoveQObject] = reinterpret_cast<quintptr>(&Removed);
    return true;
}

// The live objects, and the timers that run for those of this thread.
std::pair<std::size_t, std::size_t> ObjectsAndTimers() {
    const std::lock_guard guard(LiveLock);
    std::size_t timers = 0;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    for (QObject* o : Live())
        if (o->thread() == QThread::currentThread() && dispatcher)
            timers += std::size_t(dispatcher->registeredTimers(o).size());
    return {Live().size(), timers};
}

// ---- The process and the data folder -------------------------------------------------------------------

double ResidentMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& row : status.readAll().split('\n'))
        if (row.startsWith("VmRSS:")) return row.mid(6).trimmed().split(' ').front().toDouble() / 1024.0;
    return 0;
}

// What the allocator has handed out and not had back: resident memory that grows while this stays flat is
// the allocator's free space, not the client's.
double HeapMb() {
    return double(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

int OpenDescriptors() {
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

// Bytes in the folder, and of those in its "logs".
std::pair<double, double> FolderKb(const QString& folder) {
    double all = 0, logs = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    const QString logFolder = QDir(folder).filePath(QStringLiteral("logs"));
    while (it.hasNext()) {
        it.next();
        const double kb = double(it.fileInfo().size()) / 1024.0;
        all += kb;
        if (it.filePath().startsWith(logFolder)) logs += kb;
    }
    return {all, logs};
}

// ---- Sound and music, counted as they start ------------------------------------------------------------

class CountingMedia final : public Media {
  public:
    bool Open(MediaAlias alias, const QString& file) override {
        ++(alias == MediaAlias::Sound ? Sounds : Pieces);
        return device.Open(alias, file);
    }
    void Play(MediaAlias alias) override { device.Play(alias); }
    void Stop(MediaAlias alias) override { device.Stop(alias); }
    void Close(MediaAlias alias) override { device.Close(alias); }
    bool IsPlaying(MediaAlias alias) const override { return device.IsPlaying(alias); }
    void SetVolume(MediaAlias alias, int percent) override { device.SetVolume(alias, percent); }
    QString Problem() const override { return device.Problem(); }
    std::size_t Sounds = 0, Pieces = 0;

  private:
    SdlMedia device;
};

// ---- One sample, and the plot --------------------------------------------------------------------------

struct Sample {
    double Seconds = 0;
    std::size_t Lines = 0, Rooms = 0, Sounds = 0, Pieces = 0;
    double ResidentMb = 0, HeapMb = 0;
    int Descriptors = 0;
    std::size_t Objects = 0, Timers = 0;
    double DataKb = 0, LogKb = 0;
};

void DrawPlot(const std::vector<Sample>& samples, const QString& file) {
    struct Series {
        const char* Name;
        std::function<double(const Sample&)> Value;
        QColor Colour;
    };
    const std::vector<Series> series = {
        {"resident memory (MB)", [](const Sample& s) { return s.ResidentMb; }, QColor(0xe0, 0x6c, 0x4a)},
        {"heap in use (MB)", [](const Sample& s) { return s.HeapMb; }, QColor(0xe0, 0x9c, 0x7a)},
        {"open file descriptors", [](const Sample& s) { return double(s.Descriptors); },
         QColor(0x4a, 0x9c, 0xe0)},
        {"live QObjects", [](const Sample& s) { return double(s.Objects); }, QColor(0x8c, 0xc0, 0x4a)},
        {"running timers", [](const Sample& s) { return double(s.Timers); }, QColor(0xc0, 0x8c, 0xe0)},
        {"data folder without logs (kB)", [](const Sample& s) { return s.DataKb - s.LogKb; },
         QColor(0xe0, 0xc0, 0x4a)},
        {"game text lines (thousands)", [](const Sample& s) { return double(s.Lines) / 1000.0; },
         QColor(0xa0, 0xa0, 0xa0)},
    };
    constexpr int kWidth = 1000, kRow = 130, kLeft = 70, kRight = 20;
    QImage image(kWidth, kRow * int(series.size()) + 30, QImage::Format_RGB32);
    image.fill(QColor(0x14, 0x10, 0x1c));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    p.setFont(font);
    const double end = samples.empty() ? 1 : std::max(1.0, samples.back().Seconds);
    for (std::size_t k = 0; k < series.size(); ++k) {
        const QRect box(kLeft, 10 + int(k) * kRow + 18, kWidth - kLeft - kRight, kRow - 40);
        double low = 0, high = 1;
        if (!samples.empty()) {
            low = high = series[k].Value(samples.front());
            for (const Sample& s : samples) {
                low = std::min(low, series[k].Value(s));
                high = std::max(high, series[k].Value(s));
            }
        }
        if (high - low < 1e-9) high = low + 1;
        p.setPen(QColor(0x50, 0x48, 0x60));
        p.drawRect(box);
        // The first 5 % of the run is where the client settles: shaded.
        p.fillRect(QRect(box.left(), box.top(), int(box.width() * 0.05), box.height()),
                   QColor(0x24, 0x1e, 0x30));
        p.setPen(QColor(0xe8, 0xe0, 0xf0));
        p.drawText(box.left(), box.top() - 5, QString::fromLatin1(series[k].Name));
        p.drawText(QRect(0, box.top() - 6, kLeft - 6, 14), Qt::AlignRight, QString::number(high, 'f', 1));
        p.drawText(QRect(0, box.bottom() - 8, kLeft - 6, 14), Qt::AlignRight, QString::number(low, 'f', 1));
        QPainterPath line;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const QPointF at(box.left() + box.width() * samples[i].Seconds / end,
                             box.bottom() -
                                 box.height() * (series[k].Value(samples[i]) - low) / (high - low));
            if (i == 0)
                line.moveTo(at);
            else
                line.lineTo(at);
        }
        p.setPen(QPen(series[k].Colour, 1.5));
        p.drawPath(line);
    }
    p.setPen(QColor(0xe8, 0xe0, 0xf0));
    p.drawText(QRect(kLeft, image.height() - 22, kWidth - kLeft - kRight, 16), Qt::AlignRight,
               QStringLiteral("%1 minutes of play").arg(end / 60.0, 0, 'f', 1));
    image.save(file);
}

// ---- The scripted player -------------------------------------------------------------------------------

// What the server has finished: the player waits for its last line before the next command.
struct Finished {
    bool Flood = false, Wander = false;
};

class Player : public QObject {
  public:
    static constexpr int kWanderSteps = 50;

    Player(App& app, std::size_t& lines, Finished& finished) : app(app), lines(lines), finished(finished) {
        connect(&tick, &QTimer::timeout, this, [this] { Step(); });
        sentAt.start();
        tick.start(1);
    }
    std::size_t Rooms = 0, Rounds = 0;

  private:
    Game* game() { return app.game; }
    void Type(const QString& line) {
        sent.emplace_back();
        sent.back().start();
        game()->TI->setText(line);
        game()->SendTI_Click();
        sentAt.restart();
        linesAtSend = lines;
    }
    // The answer has come and been drawn, or the server had nothing to say within a second; a walk or a
    // flood has ended (or ten seconds passed).
    bool Answered() const {
        if (waitingFor) return *waitingFor || sentAt.elapsed() > 10000;
        const bool drawn = lines > linesAtSend && !app.Wire.InQueue.HasMessages();
        return drawn || sentAt.elapsed() > 1000;
    }
    void Step() {
        if (!game() || !Answered()) return;
        if (waitingFor == &finished.Wander && finished.Wander) Rooms += kWanderSteps;
        waitingFor = nullptr;
        // The client takes more than 600 commands a minute for a stuck key and ends: the player stays under.
        while (!sent.empty() && sent.front().elapsed() > 60000)
            sent.pop_front();
        if (sent.size() >= kCommandsPerMinute) return;
        switch (step++ % 7) {
        case 0: // the server walks the player to the library and back, every panel and status each step
            finished.Wander = false;
            waitingFor = &finished.Wander;
            Type(QStringLiteral("/wander %1").arg(kWanderSteps));
            break;
        case 1:
            Type(QStringLiteral("/get gold coin"));
            break;
        case 2:
            Type(QStringLiteral("/drop gold coin"));
            break;
        case 3:
            Type(QStringLiteral("/cast Heal"));
            break;
        case 4:
            Type(QStringLiteral("Evening all, round %1").arg(Rounds));
            break;
        case 5:
            finished.Flood = false;
            waitingFor = &finished.Flood;
            Type(QStringLiteral("/flood 2000"));
            break;
        default:
            if (++Rounds % 5 == 0) {
                // Now and then the player finds in the text and reads back, then comes back to the newest.
                TextWindow& text = *game()->TD;
                text.SetSearch(QStringLiteral("Tamsin"), false);
                text.FindNext(true);
                text.ScrollPages(-3);
                text.SetSearch(QString(), false);
                text.ScrollToBottom();
            }
        }
    }

    static constexpr std::size_t kCommandsPerMinute = 550;
    App& app;
    std::size_t& lines;
    Finished& finished;
    QTimer tick;
    QElapsedTimer sentAt;
    std::deque<QElapsedTimer> sent; // the commands of the last minute
    std::size_t linesAtSend = 0;
    unsigned step = 0;
    const bool* waitingFor = nullptr; // the end of a walk or a flood
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
    const bool following = FollowObjects();
    QApplication qapp(argc, argv);
    const double minutes = argc > 1 ? std::max(0.05, QString::fromLocal8Bit(argv[1]).toDouble()) : 15.0;
    const QString out = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("soak");
    QDir().mkpath(out);
    if (!following) std::fprintf(stderr, "soak: this Qt has no object hooks; QObjects and timers read 0\n");

    QTemporaryDir home, serverHome;
    dev::GameServer server(QDir(serverHome.path()).filePath(QStringLiteral("accounts.txt")));
    dev::WebHost web;
    if (!server.loadAccounts() || !server.listen({0, 0}) || !web.listen(0)) {
        std::fprintf(stderr, "soak: the local server cannot listen\n");
        return 2;
    }
    {
        QFile deployment(QDir(home.path()).filePath(QStringLiteral("deployment.ini")));
        if (!deployment.open(QIODevice::WriteOnly)) return 2;
        deployment.write(
            QStringLiteral("[Hosts]\nPrimary=127.0.0.1\nWeb=127.0.0.1:%1\n").arg(web.port()).toUtf8());
    }

    bench::NoDialogs dialogs;
    bench::NoEnding ending;
    bench::NoShell shell;
    ClockSeededRandom random;
    // The settings live in the run's own data folder, never in the settings of whoever runs it.
    qputenv("GLOAMREST_HOME", home.path().toLocal8Bit());
    auto app = std::make_unique<App>(Platform{dialogs, ending, shell, random}, home.path());
    app->Bzip2 = Bzip2Api::Linked();
    auto* media = new CountingMedia;
    app->AudioDevice.reset(media);
    app->SpeechDevice = std::make_unique<bench::RecordingSpeech>();
    // Sound effects and music are off at first; the player of a day's play has them on, and hears the
    // game spoken.
    app->SaveSetting(QStringLiteral("Sounds"), QStringLiteral("1"));
    app->SaveSetting(QStringLiteral("Music"), QStringLiteral("1"));
    app->SaveSetting(QStringLiteral("Speak_Game_Text"), QStringLiteral("1"));
    auto lodge = std::make_unique<Lodge>(*app, QString());
    lodge->Form_Load();
    lodge->SpecialPort->setText(QString::number(server.ports()[0]));
    lodge->UserName->setText(QStringLiteral("Wanderer"));
    lodge->Password->SetSecret(QStringLiteral("lantern42"));
    lodge->Login_Click(1);

    std::size_t lines = 0;
    Finished finished;
    QElapsedTimer clock;
    // Entered once the account list shows; the game's lines are counted from then on.
    QTimer enter;
    bool asked = false;
    QObject::connect(&enter, &QTimer::timeout, [&] {
        if (!asked && app->accountDisplay && app->accountDisplay->isVisible()) {
            asked = true;
            app->accountDisplay->Play_Click(0);
        }
        if (!app->game) return;
        enter.stop();
        TextWindow& text = *app->game->TD;
        auto drawn = text.LineDrawn;
        text.LineDrawn = [&lines, &finished, drawn](const TextWindow::DrawnLine& drawnLine) {
            ++lines;
            const QString line = AnnouncedText(drawnLine.Ops, true, false).trimmed();
            if (line == QStringLiteral("Flood done.")) finished.Flood = true;
            if (line == QStringLiteral("Wander done.")) finished.Wander = true;
            if (drawn) drawn(drawnLine);
        };
        if (!app->game->TextLog->Log_Game_Text->isChecked()) app->game->TextLog->Log_Game_Text->trigger();
        clock.start();
    });
    enter.start(20);

    std::unique_ptr<Player> player;
    std::vector<Sample> samples;
    QFile csv(QDir(out).filePath(QStringLiteral("soak.csv")));
    if (!csv.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 2;
    QTextStream rows(&csv);
    rows << "seconds,lines,room_changes,sounds,music,resident_mb,heap_mb,descriptors,qobjects,timers,data_kb,"
            "log_kb\n";
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        if (!app->game) return;
        if (!player) player = std::make_unique<Player>(*app, lines, finished);
        Sample s;
        s.Seconds = double(clock.elapsed()) / 1000.0;
        s.Lines = lines;
        s.Rooms = player->Rooms;
        s.Sounds = media->Sounds;
        s.Pieces = media->Pieces;
        s.ResidentMb = ResidentMb();
        s.HeapMb = HeapMb();
        s.Descriptors = OpenDescriptors();
        std::tie(s.Objects, s.Timers) = ObjectsAndTimers();
        std::tie(s.DataKb, s.LogKb) = FolderKb(home.path());
        samples.push_back(s);
        rows << s.Seconds << ',' << s.Lines << ',' << s.Rooms << ',' << s.Sounds << ',' << s.Pieces << ','
             << s.ResidentMb << ',' << s.HeapMb << ',' << s.Descriptors << ',' << s.Objects << ',' << s.Timers
             << ',' << s.DataKb << ',' << s.LogKb << '\n';
        rows.flush();
        if (s.Seconds >= minutes * 60) qapp.quit();
    });
    sampler.start(2000);
    QTimer::singleShot(int(minutes * 60 * 1000) + 120000, &qapp, &QApplication::quit); // never past this
    qapp.exec();

    DrawPlot(samples, QDir(out).filePath(QStringLiteral("soak.png")));
    player.reset();
    lodge.reset();
    app.reset();
    qtHookData[kHookAddQObject] = qtHookData[kHookRemoveQObject] =
        0; // the list goes before Qt's last objects

    if (samples.size() < 3) {
        std::fprintf(stderr, "soak: the player never entered the game\n");
        return 1;
    }
    const Sample& last = samples.back();
    std::printf("%.1f minutes: %zu lines, %zu room changes, %zu sounds, %zu pieces of music\n",
                last.Seconds / 60, last.Lines, last.Rooms, last.Sounds, last.Pieces);
    const Sample& settled = samples[std::max<std::size_t>(1, samples.size() / 20)];
    auto peak = [&](auto value) {
        double most = value(settled);
        for (std::size_t i = samples.size() / 20; i < samples.size(); ++i)
            most = std::max(most, value(samples[i]));
        return most;
    };
    const double memory = peak([](const Sample& s) { return s.ResidentMb; }) - settled.ResidentMb;
    const double heap = peak([](const Sample& s) { return s.HeapMb; }) - settled.HeapMb;
    const double descriptors =
        peak([](const Sample& s) { return double(s.Descriptors); }) - settled.Descriptors;
    const double objects = double(last.Objects) - double(settled.Objects);
    const double timers = double(last.Timers) - double(settled.Timers);
    const double data = (last.DataKb - last.LogKb) - (settled.DataKb - settled.LogKb);
    std::printf("after the first 5 %%: resident memory %+.2f MB (heap in use %+.2f MB), descriptors %+.0f, "
                "QObjects %+.0f, "
                "timers %+.0f, "
                "data folder without logs %+.1f kB (logs %.0f kB)\n",
                memory, heap, descriptors, objects, timers, data, last.LogKb);
    std::printf("written: %s and %s\n", qPrintable(csv.fileName()),
                qPrintable(QDir(out).filePath(QStringLiteral("soak.png"))));
    if (minutes < 5) return 0; // too short for growth to mean anything; the leak check still runs at exit
    const bool held = memory < 2.0 && descriptors <= 0 && objects <= 0 && timers <= 0 && data <= 0;
    std::printf("%s\n", held ? "the goals held" : "a goal was missed");
    return held ? 0 : 1;
}
