#pragma once
// Memory the program has freed, given back to the system. The C library's allocator keeps freed memory for
// later use, in the arena of the thread that freed it; a session's bursts (a flood of text, a run of room
// changes with their pictures, sounds and music, each touching threads of their own) leave free pages
// scattered through the arenas, and those stay resident, a little more after every burst. While the game
// plays they are given back every half minute, which takes a millisecond or two.
#include <QObject>

namespace gr {

class SpareMemory final : public QObject {
  public:
    static constexpr int kEveryMs = 30000;
    explicit SpareMemory(QObject* parent);
};

} // namespace gr
