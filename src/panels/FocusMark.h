#pragma once
// The mark around the panel slot that has the keyboard: a light ring inside a dark one, so that it reads
// on the built-in panels and on any skin's picture alike. It never takes the mouse or the keyboard.
#include <QWidget>

namespace gr {

class FocusMark : public QWidget {
    Q_OBJECT
  public:
    explicit FocusMark(QWidget* parent);
    // Drawn around area (in the parent's coordinates), over every other control.
    void Around(const QRect& area);

    static constexpr int kRing = 4; // pixels the ring stands out of the slot

  protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace gr
