#include "panels/FocusMark.h"

#include <QPainter>

namespace gr {

FocusMark::FocusMark(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QStringLiteral("Keyboard focus"));
    hide();
}

void FocusMark::Around(const QRect& area) {
    setGeometry(area.adjusted(-kRing, -kRing, kRing, kRing));
    raise();
    show();
    update();
}

void FocusMark::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect box = rect();
    // Dark at the outer and inner edge, light between: one of them always stands against what lies behind.
    for (int ring = 0; ring < kRing; ++ring) {
        const bool dark = ring == 0 || ring == kRing - 1;
        p.setPen(dark ? QColor(0x10, 0x08, 0x1c) : QColor(0xff, 0xe0, 0x6a));
        p.drawRect(box.adjusted(ring, ring, -ring - 1, -ring - 1));
    }
}

} // namespace gr
