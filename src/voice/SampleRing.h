#pragma once
// The partner's samples waiting to be heard: a ring of fixed size, allocated once. Pushing past its size
// forgets the oldest samples (a partner faster than real time cannot grow it), and taking from the front
// only moves an index, so the audio thread that mixes from it never allocates nor frees.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace gr {

class SampleRing {
  public:
    explicit SampleRing(std::size_t capacity) : Samples(std::max<std::size_t>(capacity, 1)) {}

    std::size_t Size() const { return Count; }
    std::size_t Capacity() const { return Samples.size(); }
    // Sample i from the oldest; i < Size().
    std::int16_t operator[](std::size_t i) const { return Samples[(Head + i) % Samples.size()]; }

    // Appends n samples; when they do not all fit, the oldest ones go (the newest n, at most the ring's
    // size, stay).
    void Push(const std::int16_t* samples, std::size_t n) {
        const std::size_t capacity = Samples.size();
        if (n > capacity) {
            samples += n - capacity;
            n = capacity;
        }
        if (Count + n > capacity) Drop(Count + n - capacity);
        for (std::size_t i = 0; i < n; ++i)
            Samples[(Head + Count + i) % capacity] = samples[i];
        Count += n;
    }
    // Forgets the oldest n samples (all of them when there are fewer).
    void Drop(std::size_t n) {
        n = std::min(n, Count);
        Head = (Head + n) % Samples.size();
        Count -= n;
    }

  private:
    std::vector<std::int16_t> Samples;
    std::size_t Head = 0;
    std::size_t Count = 0;
};

} // namespace gr
