// The web host's address from the deployment file, and every path and file name a download may use,
// through the checks that decide what leaves the client and what lands on disk: what they accept is made
// only of the plain alphabet and a few printable name bytes (escaped on the web), never climbs out of its
// folder, and stays within its bounds; and every name escapes to a web path exactly when it is a file name.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <string_view>

#include "Targets.h"
#include "downloads/WebPaths.h"

namespace {

using gr::fuzz::Check;

bool Plain(char c, std::string_view more) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           more.find(c) != std::string_view::npos;
}

// A byte a file's name may hold besides the plain ones: printable, and nothing that separates folders,
// names a drive or means something to a shell or the web.
bool NameByte(char c) {
    return c >= 0x20 && c <= 0x7E && std::string_view("/\\:*?\"<>|%#").find(c) == std::string_view::npos;
}

// Segments between "/", none empty and none starting with "." once read: on the web of plain bytes and
// upper-case "%HH" escapes of the other name bytes, on the disk of name bytes as they are.
bool NameSegments(std::string_view text, bool web) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = std::min(text.find('/', start), text.size());
        const std::string_view segment = text.substr(start, end - start);
        std::string name;
        for (std::size_t i = 0; i < segment.size(); ++i) {
            const char c = segment[i];
            if (!web || c != '%') {
                if (web ? !Plain(c, "._-") : !NameByte(c)) return false;
                name += c;
                continue;
            }
            if (i + 2 >= segment.size()) return false;
            const std::string hex(segment.substr(i + 1, 2));
            if (hex.find_first_not_of("0123456789ABCDEF") != std::string::npos) return false;
            const char decoded = char(std::stoi(hex, nullptr, 16));
            if (Plain(decoded, "._-") || !NameByte(decoded)) return false;
            name += decoded;
            i += 2;
        }
        if (name.empty() || name.front() == '.') return false;
        if (end == text.size()) return true;
        start = end + 1;
    }
}

} // namespace

int gr::fuzz::WebPaths(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto host = gr::ParseWebHost(text)) {
        Check(!host->Host.empty() && host->Port >= 1 && host->Port <= 65535);
        for (char c : host->Host)
            Check(Plain(c, ".-"));
    }
    if (gr::IsSafeWebPath(text))
        Check(text.size() <= gr::kMaxWebPath && text.starts_with('/') && NameSegments(text.substr(1), true));
    if (gr::IsSafeLocalFile(text))
        Check(text.find('/') != std::string_view::npos && NameSegments(text, false));
    // A name (no folder) is a file name exactly when its escaped form is a web path.
    if (text.find('/') == std::string_view::npos && text.size() < 60)
        Check(gr::IsSafeLocalFile("sounds/" + std::string(text)) ==
              gr::IsSafeWebPath("/grsounds/" + gr::EscapedWebName(text)));
    if (const auto number = gr::ServedPictureNumber(text)) {
        Check(gr::IsPictureNumber(*number) && text.size() <= 4);
        Check(gr::IsSafeWebPath(gr::PictureWebPath(*number)) && gr::IsSafeLocalFile(gr::PictureFile(*number)));
    }
    return 0;
}

GLOAMREST_FUZZ_ENTRY(gr::fuzz::WebPaths)
