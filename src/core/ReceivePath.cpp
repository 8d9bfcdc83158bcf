#include "core/ReceivePath.h"

#include <algorithm>
#include <cstring>

#include "core/Chunk.h"

namespace gr {

namespace {
constexpr std::string_view kBatchEnd = "{[}]";
constexpr std::string_view kChunkSeparator = "&SY";
constexpr std::string_view kMessageEnd = "%$";

// Calls f on every piece of text between separators, in order, empty pieces included.
template <typename F> void ForEachPiece(std::string_view text, std::string_view separator, F&& f) {
    std::size_t start = 0;
    for (;;) {
        const auto at = text.find(separator, start);
        if (at == std::string_view::npos) {
            f(text.substr(start));
            return;
        }
        f(text.substr(start, at - start));
        start = at + separator.size();
    }
}

// Calls f on every non-empty message of a chunk's text, in order. Game text holds many a '%' (markup,
// field separators) but hardly a '$', so the scan looks for the '$' of "%$": one search per message.
template <typename F> void ForEachMessage(std::string_view text, F&& f) {
    static_assert(kMessageEnd.size() == 2);
    if (text.empty()) return;
    const char* const end = text.data() + text.size();
    const char* start = text.data();
    const char* from = start;
    while (const void* found = std::memchr(from, kMessageEnd[1], static_cast<std::size_t>(end - from))) {
        const char* at = static_cast<const char*>(found);
        from = at + 1;
        // The '%' must follow the previous terminator, not be part of it.
        if (at == start || at[-1] != kMessageEnd[0]) continue;
        if (at - 1 > start) f(std::string_view(start, static_cast<std::size_t>(at - 1 - start)));
        start = from;
    }
    if (end > start) f(std::string_view(start, static_cast<std::size_t>(end - start)));
}
} // namespace

void SplitBatch(ChunkDecompressor& decompressor, std::string_view batch, const MessageSink& sink) {
    ForEachPiece(batch, kChunkSeparator, [&](std::string_view chunk) {
        if (chunk.empty()) return;
        const std::string_view text = decompressor.BareChunk(chunk);
        const std::string_view body = text.empty() ? chunk : text;
        ForEachMessage(body, [&](std::string_view message) { sink(message); });
    });
}

std::vector<std::string> ReceiveAssembler::Feed(std::string_view receivedText) {
    std::vector<std::string> messages;
    Feed(receivedText, [&](std::string_view message) { messages.emplace_back(message); });
    return messages;
}

void ReceiveAssembler::Feed(std::string_view receivedText, const MessageSink& sink) {
    Take(receivedText, [&](std::string_view message) {
        sink(message);
        return true;
    });
}

bool ReceiveAssembler::Take(std::string_view receivedText, const MessageTaker& take) {
    // A terminator may straddle the old and the new text, so the search starts three bytes back (but never
    // inside what is already complete). Only the new text can hold a terminator not seen before: searching
    // it alone keeps a batch that arrives in many small reads linear.
    const std::size_t back = kBatchEnd.size() - 1;
    const std::size_t searchFrom = std::max(Complete, Pending.size() >= back ? Pending.size() - back : 0);
    Pending.append(receivedText);
    const std::string_view fresh = std::string_view(Pending).substr(searchFrom);
    const auto found = fresh.rfind(kBatchEnd);
    if (found != std::string_view::npos)
        Complete = searchFrom + found + kBatchEnd.size();
    else if (Pending.size() - Complete > kMaxPendingBatchBytes)
        Pending.resize(Complete); // a batch that never ends: the server is flooding, the unfinished text goes
    return Drain(take);
}

bool ReceiveAssembler::Drain(const MessageTaker& take) {
    for (;;) {
        const std::string_view text =
            Decoded ? DecodedText : std::string_view(Pending).substr(PlainBegin, PlainEnd - PlainBegin);
        // The messages of the current chunk, from where the last refusal left off. Game text holds many a
        // '%' (markup, field separators) but hardly a '$', so the scan looks for the '$' of "%$".
        std::size_t start = ChunkPos;
        std::size_t from = start;
        while (start < text.size()) {
            const void* found = std::memchr(text.data() + from, kMessageEnd[1], text.size() - from);
            const std::size_t at = found ? std::size_t(static_cast<const char*>(found) - text.data()) : text.size();
            if (found) {
                from = at + 1;
                // The '%' must follow the previous terminator, not be part of it.
                if (at == start || text[at - 1] != kMessageEnd[0]) continue;
            }
            const std::size_t messageEnd = found ? at - 1 : text.size();
            const std::size_t next = found ? from : text.size();
            if (messageEnd > start && !take(text.substr(start, messageEnd - start))) {
                ChunkPos = start;
                Waiting = true;
                return false;
            }
            start = next;
            from = next;
        }
        ChunkPos = text.size();
        if (!NextChunk()) break;
    }
    // Everything complete was handed over: only an unfinished batch stays.
    Pending.erase(0, Complete);
    Complete = Cursor = 0;
    Decoded = false;
    PlainBegin = PlainEnd = ChunkPos = 0;
    Waiting = false;
    return true;
}

bool ReceiveAssembler::NextChunk() {
    Decoded = false;
    PlainBegin = PlainEnd = ChunkPos = 0;
    const std::string_view all(Pending);
    while (Cursor < Complete) {
        if (!InBatch) {
            BatchEnd = all.find(kBatchEnd, Cursor); // found: the complete part ends with a terminator
            InBatch = true;
        }
        // Each batch is split on its own: a batch that follows a compressed one in the same read must not
        // become trailing bytes of the other's stream, so what arrives does not depend on how reads cut or
        // join it. Chunks are separated by "&SY" within their batch.
        const auto separator = all.substr(0, BatchEnd).find(kChunkSeparator, Cursor);
        const std::size_t begin = Cursor;
        const std::size_t end = separator == std::string_view::npos ? BatchEnd : separator;
        if (separator == std::string_view::npos) {
            Cursor = BatchEnd + kBatchEnd.size();
            InBatch = false;
        } else {
            Cursor = separator + kChunkSeparator.size();
        }
        if (end == begin) continue;
        std::string_view text;
        try {
            text = Decompressor.BareChunk(all.substr(begin, end - begin));
        } catch (const std::exception&) {
            // A chunk that cannot be read abandons the rest of its batch; the batches after it still come.
            if (InBatch) Cursor = BatchEnd + kBatchEnd.size();
            InBatch = false;
            continue;
        }
        if (!text.empty()) {
            Decoded = true;
            DecodedText = text;
        } else {
            PlainBegin = begin;
            PlainEnd = end;
        }
        return true;
    }
    return false;
}

void ReceiveAssembler::Reset() {
    Pending.clear();
    Complete = Cursor = BatchEnd = 0;
    InBatch = Decoded = Waiting = false;
    DecodedText = {};
    PlainBegin = PlainEnd = ChunkPos = 0;
}

} // namespace gr
