#pragma once
// Writes the game text log (game/TextLog.h) without ever making the window wait for the disk: the window
// hands each drawn line to a bounded queue, and a thread of the log's own appends the queued lines to the
// day's files.
#include <QDateTime>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "text/TextMarkup.h"

namespace gr {

class TextLogWriter {
  public:
    // The queue holds what a stalled disk has not yet taken. A flood of game text is some hundreds of lines
    // a second, so 10,000 lines ride out a disk that stalls for several seconds; and since the server
    // decides how long lines are, the queue also stops at 32 MiB of text. Lines beyond either bound are
    // dropped and counted, and the log says how many were dropped where they were.
    static constexpr std::size_t kMaxQueuedLines = 10000;
    static constexpr std::size_t kMaxQueuedBytes = 32u << 20;

    // The time a line is drawn, in milliseconds since the epoch (cheap to take for every line); the log's
    // thread turns it into local time, whose date picks the day's files.
    using Clock = std::function<qint64()>;
    // Told once, on the log's own thread, when the files cannot be written (the reason as the system gives
    // it); after that the log writes nothing more.
    using FailureReport = std::function<void(const QString& reason)>;

    // How long stopping the log (and so quitting) waits for a stalled disk to take what is queued.
    static constexpr int kStopWaitMs = 2000;

    // character must be a safe file name part (core/SafeName.h); a name that is not fails at the first line.
    TextLogWriter(QString dataFolder, std::string character, FailureReport failed, Clock clock = {});
    // Writes what is still queued and ends the log's thread, waiting at most kStopWaitMs: when the disk
    // has not taken it by then, what is still queued is counted as dropped (the next log says how many
    // lines of this one were lost), and the thread, once the disk answers, ends on its own.
    ~TextLogWriter();
    TextLogWriter(const TextLogWriter&) = delete;
    TextLogWriter& operator=(const TextLogWriter&) = delete;

    // Called by the window for every drawn line; takes the time and queues the line, never waits for the
    // disk.
    void Append(const std::vector<DrawOp>& ops);
    // Waits until every line queued so far is written (or given up): for tests and for a clean ending.
    void WaitUntilWritten();
    bool Failed() const;
    // Lines queued and not yet taken by the log's thread.
    std::size_t Queued();

  private:
    struct Entry {
        qint64 Time = 0; // milliseconds since the epoch
        std::vector<DrawOp> Ops;
        std::size_t Bytes = 0;
        std::size_t DroppedBefore = 0; // lines dropped between the entry before and this one
    };
    class Files;
    // What the window and the log's thread share. The thread holds it too, so that a thread still waiting
    // for the disk when the writer is gone finds it in place.
    struct State {
        QString Folder;
        std::string Character;
        FailureReport FailedReport;
        Clock Now;
        std::mutex Lock;
        std::condition_variable Wake;    // the log's thread: lines arrived, or the end
        std::condition_variable Written; // WaitUntilWritten and stopping: the queue was taken and written
        std::deque<Entry> Queue;
        std::size_t QueuedBytes = 0;
        std::size_t Dropped = 0; // lines dropped since the last one queued
        std::size_t InHand = 0;  // lines taken by the log's thread and not yet written
        bool Stopping = false;
        bool Finished = false; // the thread has ended
        bool Abandoned = false; // stopping gave up waiting: the thread writes nothing more
        std::atomic<bool> Failed = false;
    };

    static void Run(const std::shared_ptr<State>& state);
    // Appends one entry to the day's files; false (with the reason) when that fails.
    static bool Write(State& state, Files& files, const Entry& entry, QString& reason);

    std::shared_ptr<State> S;
    std::thread worker; // last: started once everything above is in place
};

} // namespace gr
