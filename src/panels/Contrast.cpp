/*
 * Measures and repairs text contrast for colours packed as 0xBBGGRR. RelativeLuminance linearises
 * each channel and weights them, and ContrastRatio compares two such luminances. ReadableOn turns
 * a failing colour into hue, saturation and lightness, moves only the lightness by bisection until
 * ContrastRatio passes, then turns it back into channels.
 */
#include "panels/Contrast.h"

#include <algorithm>
#include <cmath>

namespace gr {

namespace {
// One sRGB channel (0..255) as linear light.
double Linear(std::uint32_t channel) {
    const double c = double(channel) / 255.0;
    // The sRGB curve: a straight segment near black and a 2.4 power above it.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
} // namespace

double RelativeLuminance(std::uint32_t bgr) {
    // Red is the low byte and blue the high byte, as 0xBBGGRR packs them.
    const std::uint32_t red = bgr & 0xFF;
    const std::uint32_t green = bgr >> 8 & 0xFF;
    const std::uint32_t blue = bgr >> 16 & 0xFF;
    return 0.2126 * Linear(red) + 0.7152 * Linear(green) + 0.0722 * Linear(blue);
}

double ContrastRatio(std::uint32_t bgrA, std::uint32_t bgrB) {
    const double a = RelativeLuminance(bgrA);
    const double b = RelativeLuminance(bgrB);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

namespace {
struct Hsl {
    double H, S, L; // hue in turns, saturation and lightness 0..1
};
Hsl ToHsl(std::uint32_t bgr) {
    const double r = (bgr & 0xFF) / 255.0, g = (bgr >> 8 & 0xFF) / 255.0, b = (bgr >> 16 & 0xFF) / 255.0;
    const double high = std::max({r, g, b}), low = std::min({r, g, b});
    Hsl out{0, 0, (high + low) / 2};
    const double d = high - low;
    // A grey has no saturation or hue, and FromHsl turns it back into equal channels.
    if (d == 0) return out;
    out.S = out.L > 0.5 ? d / (2 - high - low) : d / (high + low);
    if (high == r)
        out.H = (g - b) / d + (g < b ? 6 : 0);
    else if (high == g)
        out.H = (b - r) / d + 2;
    else
        out.H = (r - g) / d + 4;
    // Hue in sixths becomes turns: pure red gives 0, pure green (b - r)/d + 2 = 2, so 1/3.
    out.H /= 6;
    return out;
}
double HueChannel(double p, double q, double t) {
    // The red and blue calls shift the hue by a third, so t is wrapped back into 0..1.
    if (t < 0) t += 1;
    if (t > 1) t -= 1;
    if (t < 1.0 / 6) return p + (q - p) * 6 * t;
    if (t < 1.0 / 2) return q;
    if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
}
std::uint32_t FromHsl(const Hsl& c) {
    double r = c.L, g = c.L, b = c.L;
    if (c.S > 0) {
        const double q = c.L < 0.5 ? c.L * (1 + c.S) : c.L + c.S - c.L * c.S;
        const double p = 2 * c.L - q;
        r = HueChannel(p, q, c.H + 1.0 / 3);
        g = HueChannel(p, q, c.H);
        b = HueChannel(p, q, c.H - 1.0 / 3);
    }
    // Clamping and rounding to whole channels are why ReadableOn may need a last nudge.
    auto byte = [](double v) { return std::uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return byte(r) | byte(g) << 8 | byte(b) << 16;
}
} // namespace

std::uint32_t ReadableOn(std::uint32_t bgr, std::uint32_t background) {
    if (ContrastRatio(bgr, background) >= kMinTextContrast) return bgr;
    const Hsl start = ToHsl(bgr);
    // Toward white on a background that white reads better on, toward black otherwise.
    const bool lighter = ContrastRatio(0xFFFFFF, background) >= ContrastRatio(0x000000, background);
    const double end = lighter ? 1.0 : 0.0;
    Hsl probe = start;
    probe.L = end;
    // Even full white or black falls short, so that extreme is returned as the best reachable.
    if (ContrastRatio(FromHsl(probe), background) < kMinTextContrast) return FromHsl(probe);
    // The least move that reads: contrast grows steadily as the lightness moves away from the background.
    double near = start.L, far = end;
    // 24 halvings narrow the interval to under one sixteen-millionth; far always stays on the side
    // that reads.
    for (int i = 0; i < 24; ++i) {
        probe.L = (near + far) / 2;
        (ContrastRatio(FromHsl(probe), background) >= kMinTextContrast ? far : near) = probe.L;
    }
    probe.L = far;
    std::uint32_t out = FromHsl(probe);
    // Rounded to whole channels the ratio may fall a hair short: a little further then.
    for (int i = 0; i < 256 && ContrastRatio(out, background) < kMinTextContrast; ++i) {
        probe.L = std::clamp(probe.L + (lighter ? 0.002 : -0.002), 0.0, 1.0);
        out = FromHsl(probe);
    }
    return out;
}

} // namespace gr
