#include "text/TextLogWriter.h"

#include <QFile>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "core/WireText.h"
#include "text/TextLog.h"

namespace gr {

namespace {

std::size_t BytesOf(const std::vector<DrawOp>& ops) {
    std::size_t bytes = ops.size() * sizeof(DrawOp);
    for (const DrawOp& op : ops)
        bytes += op.Text.size();
    return bytes;
}

QString ErrorText(int error) {
    return QString::fromStdString(std::error_code(error, std::generic_category()).message());
}

} // namespace

// The two files of the day being written, opened for appending.
class TextLogWriter::Files {
  public:
    Files(QString folder, std::string character)
        : folder(std::move(folder)), character(std::move(character)) {}
    ~Files() { Close(); }

    bool OpenFor(const QDate& date) const { return plain && date == day; }

    // Opens (making them when missing) the files of that day; false with the reason when that fails.
    bool Open(const QDate& date, QString& reason) {
        Close();
        const std::string stem = LogFileStem(character, LogDate{date.year(), date.month(), date.day()});
        if (stem.empty()) {
            reason = QStringLiteral("the character's name cannot be a file name");
            return false;
        }
        std::error_code error;
        const std::filesystem::path logs = Path(std::string(kLogFolder));
        std::filesystem::create_directories(logs, error);
        if (error) {
            reason = QString::fromStdString(error.message()) + QStringLiteral(" (") + FromWire(kLogFolder) +
                     QLatin1Char(')');
            return false;
        }
        plainName = stem + std::string(kPlainLogSuffix);
        htmlName = stem + std::string(kHtmlLogSuffix);
        plain = OpenOne(plainName, reason);
        if (!plain) return false;
        html = OpenOne(htmlName, reason);
        if (!html) return false;
        day = date;
        // A page made now gets its head; one that a session of the same day began goes on.
        if (std::fseek(html, 0, SEEK_END) != 0) return Failure(htmlName, reason);
        const long size = std::ftell(html);
        if (size < 0) return Failure(htmlName, reason);
        if (size == 0 && !Put(html, HtmlLogHeader(character))) return Failure(htmlName, reason);
        return true;
    }

    bool Put(const std::string& plainText, const std::string& htmlText, QString& reason) {
        if (!Put(plain, plainText)) return Failure(plainName, reason);
        if (!Put(html, htmlText)) return Failure(htmlName, reason);
        return true;
    }

    // Hands what was written to the system, so that a reader sees every line written so far.
    bool Flush(QString& reason) {
        if (plain && std::fflush(plain) != 0) return Failure(plainName, reason);
        if (html && std::fflush(html) != 0) return Failure(htmlName, reason);
        return true;
    }

    void Close() {
        for (std::FILE** file : {&plain, &html}) {
            if (*file) std::fclose(*file);
            *file = nullptr;
        }
    }

  private:
    std::filesystem::path Path(const std::string& wireName) const {
        const QByteArray local = QFile::encodeName(folder + QLatin1Char('/') + FromWire(wireName));
        return std::filesystem::path(std::string(local.constData(), std::size_t(local.size())));
    }

    std::FILE* OpenOne(const std::string& name, QString& reason) {
        std::FILE* file = std::fopen(Path(name).c_str(), "ab");
        if (!file) Failure(name, reason);
        return file;
    }

    static bool Put(std::FILE* file, const std::string& text) {
        return text.empty() || std::fwrite(text.data(), 1, text.size(), file) == text.size();
    }

    // The reason as the system gives it, and the file it concerns.
    bool Failure(const std::string& name, QString& reason) const {
        reason = ErrorText(errno) + QStringLiteral(" (") + FromWire(name) + QLatin1Char(')');
        return false;
    }

    const QString folder;
    const std::string character;
    QDate day;
    std::string plainName, htmlName;
    std::FILE* plain = nullptr;
    std::FILE* html = nullptr;
};

namespace {
// Lines that a log stopped before the disk took them: the next log of this run says how many.
std::atomic<std::size_t> LostAtStop{0};
} // namespace

TextLogWriter::TextLogWriter(QString dataFolder, std::string character_, FailureReport failed_, Clock clock_)
    : S(std::make_shared<State>()) {
    S->Folder = std::move(dataFolder);
    S->Character = std::move(character_);
    S->FailedReport = std::move(failed_);
    S->Now = clock_ ? std::move(clock_) : Clock([] { return QDateTime::currentMSecsSinceEpoch(); });
    worker = std::thread([state = S] { Run(state); });
}

TextLogWriter::~TextLogWriter() {
    std::unique_lock guard(S->Lock);
    // Lines dropped at the very end are still counted in the log.
    if (S->Dropped > 0 && !S->Failed)
        S->Queue.push_back(Entry{S->Now(), {}, 0, std::exchange(S->Dropped, 0)});
    S->Stopping = true;
    S->Wake.notify_all();
    if (S->Written.wait_for(guard, std::chrono::milliseconds(kStopWaitMs), [this] { return S->Finished; })) {
        guard.unlock();
        worker.join();
        return;
    }
    // The disk did not answer in time: what is still queued is given up and counted for the next log; the
    // thread ends by itself once its write returns.
    std::size_t lost = 0;
    for (const Entry& entry : S->Queue)
        lost += (entry.Ops.empty() ? 0 : 1) + entry.DroppedBefore;
    S->Queue.clear();
    S->QueuedBytes = 0;
    S->Abandoned = true;
    LostAtStop += lost;
    guard.unlock();
    worker.detach();
}

bool TextLogWriter::Failed() const {
    return S->Failed.load();
}

void TextLogWriter::Append(const std::vector<DrawOp>& ops) {
    if (S->Failed || ops.empty()) return;
    const std::size_t bytes = BytesOf(ops);
    Entry entry{S->Now(), {}, bytes, 0};
    {
        std::lock_guard guard(S->Lock);
        if (S->Queue.size() >= kMaxQueuedLines || S->QueuedBytes + bytes > kMaxQueuedBytes) {
            ++S->Dropped;
            return;
        }
        entry.Ops = ops;
        entry.DroppedBefore = std::exchange(S->Dropped, 0);
        S->QueuedBytes += bytes;
        S->Queue.push_back(std::move(entry));
    }
    S->Wake.notify_one();
}

void TextLogWriter::WaitUntilWritten() {
    std::unique_lock guard(S->Lock);
    S->Written.wait(guard, [this] { return (S->Queue.empty() && S->InHand == 0) || S->Failed; });
}

std::size_t TextLogWriter::Queued() {
    std::lock_guard guard(S->Lock);
    return S->Queue.size();
}

void TextLogWriter::Run(const std::shared_ptr<State>& state) {
    State& s = *state;
    Files files(s.Folder, s.Character);
    for (;;) {
        std::deque<Entry> batch;
        {
            std::unique_lock guard(s.Lock);
            s.Wake.wait(guard, [&] { return s.Stopping || !s.Queue.empty(); });
            if (s.Queue.empty() || s.Abandoned) break; // stopping, and everything is written (or given up)
            batch.swap(s.Queue);
            s.QueuedBytes = 0;
            s.InHand = batch.size();
        }
        // The disk is only touched here, with the queue free for the window.
        QString reason;
        bool ok = !s.Failed;
        for (const Entry& entry : batch)
            if (ok) ok = Write(s, files, entry, reason);
        if (ok) ok = files.Flush(reason);
        if (!ok && !s.Failed) {
            files.Close();
            s.Failed = true;
            // Told only while the window still has the log (a log given up on ends silently), and under the
            // lock, so that stopping cannot give it up in the middle of the telling.
            std::lock_guard guard(s.Lock);
            if (s.FailedReport && !s.Abandoned) s.FailedReport(reason);
        }
        {
            std::lock_guard guard(s.Lock);
            s.InHand = 0;
            if (s.Failed) s.Queue.clear(); // nothing more is written: the lines are let go
        }
        s.Written.notify_all();
    }
    std::lock_guard guard(s.Lock);
    s.Finished = true;
    s.Written.notify_all();
}

bool TextLogWriter::Write(State& state, Files& files, const Entry& entry, QString& reason) {
    const std::string& character = state.Character;
    std::string plain;
    std::string html;
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(entry.Time);
    const QDate date = time.date();
    if (!files.OpenFor(date)) {
        // A session's first line, or the first after midnight: a new file, or more of the day's.
        if (!files.Open(date, reason)) return false;
        const std::string note = "Game text of " + character + " from " +
                                 ToWire(time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
        plain += PlainLogNote(note);
        html += HtmlLogNote(note);
        // A log stopped earlier in this run while the disk stalled: how much of it was lost.
        if (const std::size_t lost = LostAtStop.exchange(0); lost > 0) {
            const std::string lostNote = std::to_string(lost) + (lost == 1 ? " line" : " lines") +
                                         " of the log before this one could not be written: the disk did "
                                         "not take them in time when it was stopped.";
            plain += PlainLogNote(lostNote);
            html += HtmlLogNote(lostNote);
        }
    }
    if (entry.DroppedBefore > 0) {
        const std::string note = std::to_string(entry.DroppedBefore) +
                                 (entry.DroppedBefore == 1 ? " line was" : " lines were") +
                                 " not logged here: the game text came faster than the log could be written.";
        plain += PlainLogNote(note);
        html += HtmlLogNote(note);
    }
    plain += PlainLogLines(entry.Ops);
    html += HtmlLogLines(entry.Ops);
    return files.Put(plain, html, reason);
}

} // namespace gr
