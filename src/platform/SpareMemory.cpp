#include "platform/SpareMemory.h"

#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace gr {

namespace {
// Gives back the pages that the allocator holds wholly free (where the C library has such a call).
void ReturnSpareMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
} // namespace

SpareMemory::SpareMemory(QObject* parent) : QObject(parent) {
    auto* timer = new QTimer(this);
    timer->setInterval(kEveryMs);
    connect(timer, &QTimer::timeout, this, &ReturnSpareMemory);
    timer->start();
}

} // namespace gr
