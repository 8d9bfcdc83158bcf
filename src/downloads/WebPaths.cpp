#include "downloads/WebPaths.h"

#include <charconv>

namespace gr {

namespace {

constexpr int kFirstPicture = 1000;
constexpr int kLastPicture = 4000;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsLetterOrDigit(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsPlain(char c) {
    return IsLetterOrDigit(c) || c == '.' || c == '_' || c == '-';
}
// A byte of a file's name beyond the plain ones: printable ASCII, but nothing that separates folders,
// names a drive or a device, or means something to a shell or the web (so a name such as "door open" or
// "giant's step" is one, "a/b", "c:x", "a?b" or "50%" is not).
bool IsNameByte(char c) {
    if (IsPlain(c)) return true;
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b > 0x7E) return false;
    return std::string_view("/\\:*?\"<>|%#").find(c) == std::string_view::npos;
}
int HexValue(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1; // lower-case escapes are not ours
}

// Segments joined by "/", none empty and none starting with "." (so neither "." nor ".." nor a hidden
// file), of plain bytes (letters, digits, "." "_" "-") or, where escaped is true, of "%HH" escapes of the
// other name bytes; where it is false, of name bytes as they are.
bool IsNameSegments(std::string_view text, bool escaped) {
    if (text.empty() || text.size() > kMaxWebPath) return false;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = text.find('/', start);
        const std::string_view segment =
            text.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (segment.empty() || segment.front() == '.') return false;
        for (std::size_t i = 0; i < segment.size(); ++i) {
            const char c = segment[i];
            if (IsPlain(c)) continue;
            if (!escaped) {
                if (!IsNameByte(c)) return false;
                continue;
            }
            if (c != '%' || i + 2 >= segment.size()) return false;
            const int high = HexValue(segment[i + 1]);
            const int low = HexValue(segment[i + 2]);
            if (high < 0 || low < 0) return false;
            const char decoded = char(high * 16 + low);
            if (IsPlain(decoded) || !IsNameByte(decoded)) return false; // one spelling for each name
            i += 2;
        }
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

} // namespace

std::optional<WebHost> ParseWebHost(std::string_view text) {
    WebHost out;
    const std::size_t colon = text.find(':');
    std::string_view host = text.substr(0, colon);
    if (colon != std::string_view::npos) {
        const std::string_view port = text.substr(colon + 1);
        if (port.empty() || port.size() > 5) return std::nullopt;
        for (char c : port)
            if (!IsDigit(c)) return std::nullopt;
        int value = 0;
        std::from_chars(port.data(), port.data() + port.size(), value);
        if (value < 1 || value > 65535) return std::nullopt;
        out.Port = value;
    }
    if (host.empty() || host.size() > 253) return std::nullopt;
    for (char c : host)
        if (!IsLetterOrDigit(c) && c != '.' && c != '-') return std::nullopt;
    out.Host = std::string(host);
    return out;
}

bool IsSafeWebPath(std::string_view path) {
    return path.size() > 1 && path.size() <= kMaxWebPath && path.front() == '/' &&
           IsNameSegments(path.substr(1), true);
}

bool IsSafeLocalFile(std::string_view file) {
    // Always inside a folder of its own, so no download can replace the settings or deployment files
    // that sit at the top of the data folder.
    return file.find('/') != std::string_view::npos && IsNameSegments(file, false);
}

std::string EscapedWebName(std::string_view name) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : name) {
        if (IsPlain(c)) {
            out += c;
            continue;
        }
        const auto b = static_cast<unsigned char>(c);
        out += '%';
        out += kHex[b >> 4];
        out += kHex[b & 0xF];
    }
    return out;
}

std::optional<int> ServedPictureNumber(std::string_view text) {
    if (text.empty() || text.size() > 4) return std::nullopt;
    for (char c : text)
        if (!IsDigit(c)) return std::nullopt;
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    if (!IsPictureNumber(value)) return std::nullopt;
    return value;
}

bool IsPictureNumber(int number) {
    return number >= kFirstPicture && number <= kLastPicture;
}

std::string PictureWebPath(int number) {
    return IsPictureNumber(number) ? "/grpics/" + std::to_string(number) + ".jpg" : std::string();
}

std::string PictureFile(int number) {
    return IsPictureNumber(number) ? "gfx/" + std::to_string(number) + ".jpg" : std::string();
}

} // namespace gr
