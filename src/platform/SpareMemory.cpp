#include "platform/SpareMemory.h"

#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace gr {

bool ReturnSpareMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
    return true;
#else
    return false;
#endif
}

SpareMemory::SpareMemory(QObject* parent) : QObject(parent), timer(new QTimer(this)) {
    timer->setInterval(kEveryMs);
    connect(timer, &QTimer::timeout, this, [] { ReturnSpareMemory(); });
    timer->start();
}

} // namespace gr
