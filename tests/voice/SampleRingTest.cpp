// The ring that holds the partner's samples: order, the bound, and taking from the front.
#include "voice/SampleRing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace gr {
namespace {

std::vector<std::int16_t> Contents(const SampleRing& ring) {
    std::vector<std::int16_t> out;
    for (std::size_t i = 0; i < ring.Size(); ++i)
        out.push_back(ring[i]);
    return out;
}

TEST(SampleRing, KeepsTheNewestInOrderWithinItsSizeAcrossTheWrap) {
    SampleRing ring(5);
    const std::int16_t a[] = {1, 2, 3};
    ring.Push(a, 3);
    ring.Drop(2);
    const std::int16_t b[] = {4, 5, 6};
    ring.Push(b, 3); // wraps round the end of its memory
    EXPECT_EQ((std::vector<std::int16_t>{3, 4, 5, 6}), Contents(ring));
    const std::int16_t c[] = {7, 8};
    ring.Push(c, 2); // one too many: the oldest goes
    EXPECT_EQ((std::vector<std::int16_t>{4, 5, 6, 7, 8}), Contents(ring));
    const std::int16_t many[] = {10, 11, 12, 13, 14, 15, 16};
    ring.Push(many, 7); // more than it holds at once: the newest five
    EXPECT_EQ((std::vector<std::int16_t>{12, 13, 14, 15, 16}), Contents(ring));
    ring.Drop(100);
    EXPECT_EQ(0u, ring.Size());
    EXPECT_EQ(5u, ring.Capacity());
}

} // namespace
} // namespace gr
