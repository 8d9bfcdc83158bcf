// The contrast of text colours, and the colours the client itself chooses for the text window.
#include "panels/Contrast.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <set>

#include "text/TextMarkup.h"

namespace gr {
namespace {

TEST(Contrast, RatioOfKnownPairs) {
    struct Case {
        std::uint32_t a, b;
        double ratio;
    };
    const Case cases[] = {
        {0x000000, 0xFFFFFF, 21.0},  {0xFFFFFF, 0x000000, 21.0},
        {0x123456, 0x123456, 1.0},   {0x777777, 0xFFFFFF, 4.478}, // just too light for text on white
        {0x767676, 0xFFFFFF, 4.542},                              // just dark enough
        {0x0000FF, 0x000000, 5.252},                              // red: the red channel is the low byte
        {0xFF0000, 0x000000, 2.444},                              // blue
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.ratio, ContrastRatio(c.a, c.b), 0.005) << std::hex << c.a << " " << c.b;
}

TEST(Contrast, EveryColourTheClientChoosesReadsOnTheTextWindow) {
    struct Colour {
        const char* use;
        std::uint32_t bgr;
    };
    const Colour colours[] = {
        {"default text", kDefaultTextColour},
        {"system lines", kSystemTextColour},
        {"links", kLinkColour},
        {"text kept after trimming", kTrimmedTextColour},
        {"the mark of a cut line", kCutMarkColour},
        {"the ping's number (tag 0000ff)", 0x0000FF},
        {"a voice chat request's quotes (tag ff8888)", 0xFF8888},
    };
    for (const auto& c : colours)
        EXPECT_GE(ContrastRatio(c.bgr, kTextBackgroundColour), kMinTextContrast) << c.use;
    // The dark blue that links had before could not be read there.
    EXPECT_LT(ContrastRatio(0xFF0000, kTextBackgroundColour), kMinTextContrast);
}

// The hue of a colour in degrees (-1 for a grey), to see that a colour made readable is still itself.
double Hue(std::uint32_t bgr) {
    const double r = (bgr & 0xFF) / 255.0, g = (bgr >> 8 & 0xFF) / 255.0, b = (bgr >> 16 & 0xFF) / 255.0;
    const double high = std::max({r, g, b}), low = std::min({r, g, b}), d = high - low;
    if (d == 0) return -1;
    const double h = high == r ? std::fmod((g - b) / d + 6, 6) : high == g ? (b - r) / d + 2 : (r - g) / d + 4;
    return h * 60;
}

TEST(Contrast, AColourThatDoesNotReadKeepsItsHueAndMovesOnlyAsFarAsNeeded) {
    constexpr std::uint32_t kWells = 0x201418; // the panels' dark wells
    constexpr std::uint32_t kPaper = 0xE8F0F4; // a skin's light picture behind the names
    struct Case {
        const char* what;
        std::uint32_t colour, background;
    };
    const Case cases[] = {
        {"blue on the wells", 0xFF0000, kWells},        {"dark green on the wells", 0x006400, kWells},
        {"dark red on the wells", 0x00008B, kWells},    {"grey on the wells", 0x404040, kWells},
        {"light yellow on paper", 0x80FFFF, kPaper},    {"light blue on paper", 0xFFC080, kPaper},
        {"a colour that already reads", 0x80FF80, kWells},
    };
    std::set<std::uint32_t> results;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::uint32_t out = ReadableOn(c.colour, c.background);
        results.insert(out);
        EXPECT_GE(ContrastRatio(out, c.background), kMinTextContrast);
        if (ContrastRatio(c.colour, c.background) >= kMinTextContrast) {
            EXPECT_EQ(c.colour, out);
            continue;
        }
        if (Hue(c.colour) < 0)
            EXPECT_LT(Hue(out), 0);
        else
            EXPECT_NEAR(Hue(c.colour), Hue(out), 4);
        // Only as far as needed: not all the way to white or black.
        EXPECT_LT(ContrastRatio(out, c.background), kMinTextContrast + 1.0);
    }
    EXPECT_EQ(std::size(cases), results.size()) << "every colour stays its own";
}

} // namespace
} // namespace gr
