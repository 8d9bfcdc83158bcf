/*
 * Tests the rules for reaching the picture and sound download service: reading the web host,
 * deciding which web paths and local files may be used, and mapping picture numbers to their
 * names. Each table pairs a text with the expected result, and the last two tests tie the escape
 * and name builders to the checks that later accept their output.
 */
#include "downloads/WebPaths.h"

#include <gtest/gtest.h>

namespace gr {
namespace {

// A host is a name with an optional port, and a missing port means 80. The port must be 1 to
// 65535, written without a sign or leading zeros. A user part, a scheme, a path, a blank or a
// fragment makes the whole text fail.
TEST(WebPaths, ReadsTheWebHost) {
    struct Case {
        const char* text;
        std::optional<WebHost> host;
    };
    const Case cases[] = {
        {"127.0.0.1:8080", WebHost{"127.0.0.1", 8080}},
        {"pictures.example", WebHost{"pictures.example", 80}},
        {"a-b.c:1", WebHost{"a-b.c", 1}},
        {"host:65535", WebHost{"host", 65535}},
        {"host:65536", std::nullopt},
        {"host:0", std::nullopt},
        {"host:", std::nullopt},
        {"host:80:81", std::nullopt},
        {"host:+80", std::nullopt},
        {"host:008080", std::nullopt},
        {":8080", std::nullopt},
        {"", std::nullopt},
        {"user@host", std::nullopt},
        {"http://host", std::nullopt},
        {"host/path", std::nullopt},
        {"ho st", std::nullopt},
        {"evil.example#.host", std::nullopt},
    };
    // The text is streamed into the message so that a failing case names its input.
    for (const auto& c : cases)
        EXPECT_EQ(c.host, ParseWebHost(c.text)) << c.text;
}

TEST(WebPaths, AcceptsOnlyPlainPathsAndFiles) {
    struct Case {
        const char* text;
        bool path, file;
    };
    // Web paths start with "/" and local files never do. Both refuse a name at the top of the
    // folder, hidden names, "..", empty segments and backslashes. A percent escape is taken only
    // for a byte that must be escaped and is not a separator, so "%41" fails because 'A' never
    // needs escaping.
    const Case cases[] = {
        {"/grpics/1149.jpg", true, false},
        {"gfx/1149.jpg", false, true},
        {"sounds/door_creak-2.wav", false, true},
        {"/grsounds/a.wav", true, false},
        {"/", false, false},
        {"", false, false},
        {"1149.jpg", false, false},         // a file at the top of the data folder
        {"Gloamrest.ini", false, false},    // ... such as the settings
        {"gfx/.machine.ini", false, false}, // hidden files
        {"/grpics/../x.jpg", false, false}, // a way out
        {"gfx/../deployment.ini", false, false},
        {"../gfx/1.jpg", false, false},
        {"/grpics//1.jpg", false, false},
        {"gfx/", false, false},
        {"/grpics/1.jpg?x=1", false, false},
        {"/grpics/%2e%2e/x", false, false},
        {"/grpics/a b.jpg", false, false},
        {"gfx\\1.jpg", false, false},
        {"/C:/x.jpg", false, false},
        {"//evil.example/x", false, false},
        // A blank or an apostrophe: escaped on the web, as they are on the disk; never a way out.
        {"/grsounds/giant%27s%20step.wav", true, false},
        {"sounds/giant's step.wav", false, true},
        {"/grsounds/a%2Fb.wav", false, false},
        {"/grsounds/%2E%2E/x.wav", false, false},
        {"/grsounds/a%5Cb.wav", false, false},
        {"/grsounds/a%3Ab.wav", false, false},
        {"/grsounds/a%25b.wav", false, false},
        {"/grsounds/a%0Ab.wav", false, false},
        {"/grsounds/a%41.wav", false, false}, // one spelling for each name
        {"/grsounds/a%2", false, false},
        {"/grsounds/a%20", true, false},
        {"sounds/a:b.wav", false, false},
        {"sounds/a?b.wav", false, false},
        {"sounds/a\tb.wav", false, false},
        {"sounds/ .wav", false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.path, IsSafeWebPath(c.text)) << c.text;
        EXPECT_EQ(c.file, IsSafeLocalFile(c.text)) << c.text;
    }
    // Paths of up to kMaxWebPath characters pass. Here one slash plus kMaxWebPath letters is one
    // character too long, while the check further down, with kMaxWebPath - 1 letters, is exactly
    // at the bound.
    EXPECT_FALSE(IsSafeWebPath("/" + std::string(kMaxWebPath, 'a')));
    // Every name byte escapes to a path the check takes, and only those do.
    for (int b = 1; b < 256; ++b) {
        if (b == '/') continue; // a folder's end on the disk, never part of a name
        const std::string name = "a" + std::string(1, char(b)) + "b";
        // The disk check and the escaped web check must agree for every byte. For example, with b
        // = ':' both must refuse, and with b = ' ' both must accept.
        EXPECT_EQ(IsSafeLocalFile("sounds/" + name), IsSafeWebPath("/grsounds/" + EscapedWebName(name))) << b;
    }
    EXPECT_TRUE(IsSafeWebPath("/" + std::string(kMaxWebPath - 1, 'a')));
}

TEST(WebPaths, PictureNumbersAndTheirNames) {
    struct Case {
        const char* text;
        std::optional<int> number;
    };
    // Only plain decimal digits from 1000 to 4000 count. A sign, blanks, a leading zero or an
    // extension is refused, and a number too large for an int fails rather than wrapping.
    const Case cases[] = {
        {"1000", 1000},
        {"1149", 1149},
        {"4000", 4000},
        {"999", std::nullopt},
        {"4001", std::nullopt},
        {"0999", std::nullopt},
        {"", std::nullopt},
        {" 1149", std::nullopt},
        {"1149 ", std::nullopt},
        {"+1149", std::nullopt},
        {"-1149", std::nullopt},
        {"1149.jpg", std::nullopt},
        {"../1149", std::nullopt},
        {"11/9", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.number, ServedPictureNumber(c.text)) << c.text;

    EXPECT_EQ("/grpics/1149.jpg", PictureWebPath(1149));
    EXPECT_EQ("gfx/1149.jpg", PictureFile(1149));
    EXPECT_EQ("gfx/1000.jpg", PictureFile(1000));
    EXPECT_EQ("/grpics/4000.jpg", PictureWebPath(4000));
    // Any number outside 1000 to 4000, including the largest int, gives an empty web path and an
    // empty file name.
    for (int outside : {999, 4001, 0, -1149, 2147483647}) {
        EXPECT_EQ("", PictureWebPath(outside));
        EXPECT_EQ("", PictureFile(outside));
    }
    // What the names are built from is what the download service accepts.
    EXPECT_TRUE(IsSafeWebPath(PictureWebPath(1149)));
    EXPECT_TRUE(IsSafeLocalFile(PictureFile(1149)));
}

} // namespace
} // namespace gr
