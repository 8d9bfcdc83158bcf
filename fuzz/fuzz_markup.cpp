// A server line through the text markup, twice (state carries over), the link search at every caret, and the
// names the input line's completion takes from it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Targets.h"
#include "core/Random.h"
#include "input/NameCompletion.h"
#include "text/TextMarkup.h"

namespace {} // namespace

int gr::fuzz::Markup(const std::uint8_t* data, std::size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    gr::MarkupState state;
    gr::fuzz::CountingRandom random;
    for (int textSize : {8, 18})
        (void)gr::MarkupOps(line, state, textSize, random);
    for (std::size_t caret = 0; caret <= line.size(); caret += 1 + line.size() / 64)
        (void)gr::LinkAt(line, caret);
    gr::NameCompletion names;
    for (const auto& name : {gr::ChatSpeaker(line), gr::WhoListed(line)})
        if (name) names.Seen(*name);
    // Completing at every caret keeps the line's text around the word and the cursor inside the line.
    for (std::size_t caret = 0; caret <= line.size(); caret += 1 + line.size() / 16)
        if (const auto done = names.Complete(line, caret, false))
            if (done->Cursor > done->Line.size() || !done->Line.ends_with(line.substr(caret))) std::abort();
    return 0;
}

GLOAMREST_FUZZ_ENTRY(gr::fuzz::Markup)
