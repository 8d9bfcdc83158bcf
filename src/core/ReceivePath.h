#pragma once
// Server to client framing: batches end with "{[}]", chunks inside a batch are separated by "&SY" (each a
// compressed stream or plain text), messages inside a chunk end with "%$". No length fields exist.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Bzip2Api.h"
#include "core/Chunk.h"

namespace gr {

// Text received without a batch terminator is kept up to this size; beyond it the server is flooding and
// the pending text is dropped, so a hostile server cannot make the client hold unbounded memory.
constexpr std::size_t kMaxPendingBatchBytes = 64u * 1024u * 1024u;

// Receives each message of a batch in turn; the text is valid only during the call.
using MessageSink = std::function<void(std::string_view)>;

// Turns one batch body (terminators already removed) into its messages: split on "&SY", each chunk
// decompressed or taken as plain text, split on "%$", empty pieces skipped.
void SplitBatch(ChunkDecompressor& decompressor, std::string_view batch, const MessageSink& sink);

// Receives one message; false when it cannot take it now (the queue is at its bound): that message and all
// after it wait, in order, until the next Drain.
using MessageTaker = std::function<bool(std::string_view)>;

// Gathers received text into complete batches and hands their messages over in order. Everything up to the
// last "{[}]" seen is complete; the rest waits for its terminator. When the taker refuses a message, the
// assembler keeps its place (inside a batch and inside a chunk's text) and goes on from there at the next
// Drain: nothing that arrived is lost, and meanwhile its owner reads nothing more from the socket, so the
// server waits instead of the client's memory growing.
class ReceiveAssembler {
public:
    // maxChunkOutput: the bound on one chunk's text (see ChunkDecompressor).
    explicit ReceiveAssembler(Bzip2Api api, std::size_t maxChunkOutput = kMaxChunkOutput)
        : Decompressor(api, maxChunkOutput) {}
    // The library's entry points, once it has been loaded.
    void SetBzip2(Bzip2Api api) { Decompressor.SetApi(api); }

    // Adds the text of one receive event and hands over the messages that are now complete, in order, until
    // the taker refuses one. True when every complete message was taken.
    bool Take(std::string_view receivedText, const MessageTaker& take);
    // Hands over what waits since a refusal; true when nothing waits any more.
    bool Drain(const MessageTaker& take);
    bool HasBacklog() const { return Waiting; }

    // The same as Take for a sink that takes everything.
    void Feed(std::string_view receivedText, const MessageSink& sink);
    // The same, returning the messages.
    std::vector<std::string> Feed(std::string_view receivedText);

    const std::string& ReceiveBuffer() const { return Pending; }
    // Forgets text of an unfinished batch and whatever waits: a new connection starts clean.
    void Reset();

private:
    // Moves to the next non-empty chunk of the complete text; false when there is none.
    bool NextChunk();

    ChunkDecompressor Decompressor;
    std::string Pending;       // received text not handed over yet
    std::size_t Complete = 0;  // Pending's first Complete bytes are whole batches, terminators included
    std::size_t Cursor = 0;    // where the next chunk starts, within the complete part
    std::size_t BatchEnd = 0;  // where the current batch's terminator starts (while InBatch)
    bool InBatch = false;
    // The current chunk's text: the decompressor's output, or (plain text) a part of Pending; and how far
    // its messages were handed over.
    bool Decoded = false;
    std::string_view DecodedText;
    std::size_t PlainBegin = 0;
    std::size_t PlainEnd = 0;
    std::size_t ChunkPos = 0;
    bool Waiting = false;
};

} // namespace gr
