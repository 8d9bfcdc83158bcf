/*
 * Gives the panels their shared slot behaviour: slots and buttons that report left and right
 * presses without taking the keyboard, tooltips shown as escaped text, and captions shrunk or cut
 * to fit. PanelSlot stores its last fit and calls FitText again only when the text, font, contents
 * rect or flags change. ShowPicture and RefreshPicture work as a pair through the slot's Picture
 * field. ShowPicture records the number even when the source returns no pixmap, and RefreshPicture
 * fills the slot later if that number is still recorded.
 */
#include "panels/PanelSlot.h"

#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "core/BoundText.h"
#include "core/WireText.h"
#include "downloads/PictureSource.h"
#include "panels/Contrast.h"

namespace gr {

namespace {
constexpr int kMinNamePixels = 8; // smaller text is not read comfortably
} // namespace

PanelSlot::PanelSlot(QWidget* parent) : QLabel(parent) {
    // NoFocus keeps the keyboard on the input line, PlainText stops a server name being read as
    // markup, and scaled contents stretch a picture to the slot.
    setFocusPolicy(Qt::NoFocus);
    setTextFormat(Qt::PlainText);
    setScaledContents(true);
}

void PanelSlot::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        emit pressed(event->button() == Qt::LeftButton);
    // Every press is accepted and QLabel's handler is skipped, so presses do not travel on to the
    // parent.
    event->accept();
}

bool PanelSlot::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        // Shown escaped: a tooltip that looks like markup would otherwise be laid out as a page.
        const QString tip = toolTip();
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(),
                               QStringLiteral("<p style='white-space:pre'>") + tip.toHtmlEscaped() +
                                   QStringLiteral("</p>"),
                               this);
        // Returning true also covers the empty tip, so QLabel never shows a tooltip of its own.
        return true;
    }
    return QLabel::event(event);
}

void PanelSlot::paintEvent(QPaintEvent* event) {
    // Pictures and empty slots are drawn by QLabel; only a caption goes through FitText.
    if (text().isEmpty() || !pixmap().isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    const QRect room = contentsRect();
    const int flags = int(alignment()) | (wordWrap() ? int(Qt::TextWordWrap) : 0);
    // A difference in any of the four inputs refits; a repaint with the same caption, font, size
    // and flags reuses the stored result.
    if (fit.Text != text() || fit.Font != font() || fit.Room != room || fit.Flags != flags) {
        const FittedText fitted = FitText(font(), room, flags, text());
        fit = {text(), font(), room, flags, fitted.Text, fitted.Font, fitted.Flags};
    }
    QPainter p(this);
    p.setFont(fit.ShownFont);
    // The colour comes from the foreground role, so a colour set in the slot's palette reaches the
    // caption.
    p.setPen(palette().color(foregroundRole()));
    p.drawText(room, fit.ShownFlags, fit.ShownText);
}

FittedText FitText(const QFont& font, const QRect& room, int flags, const QString& text) {
    const auto fits = [&](const QFont& f) {
        const QRect need = QFontMetrics(f).boundingRect(room, flags, text);
        return need.height() <= room.height() && need.width() <= room.width();
    };
    QFont f = font;
    // The font shrinks one pixel at a time while above 8: a 14-pixel font that first fits at 10
    // tries 13, 12, 11 and 10. A font starting at 8 or below is never shrunk.
    for (int pixels = QFontInfo(f).pixelSize(); pixels > kMinNamePixels && !fits(f);)
        f.setPixelSize(--pixels);
    if (fits(f)) return {f, text, flags};
    // When the text is still too big at the floor, whitespace is collapsed and the text is cut on
    // one line with an ellipsis, so the wrap flag is dropped.
    return {f, QFontMetrics(f).elidedText(text.simplified(), Qt::ElideRight, room.width()),
            flags & ~int(Qt::TextWordWrap)};
}

PanelButton::PanelButton(QWidget* parent) : QPushButton(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void PanelButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        emit pressed(event->button() == Qt::LeftButton);
    // Unlike PanelSlot, the press is passed on, so the button still shows itself pressed and keeps
    // its own click handling.
    QPushButton::mousePressEvent(event);
}

void ShowPicture(PanelSlot* slot, PictureSource& pictures, int number) {
    const bool served = number >= kFirstPictureNumber && number <= kLastPictureNumber;
    // Numbers outside the served range are stored as 0, which RefreshPicture never matches.
    slot->Picture = served ? number : 0;
    const QPixmap picture = served ? pictures.Picture(number) : QPixmap();
    // A null pixmap empties the slot, but Picture keeps the number so RefreshPicture can show it
    // later.
    if (picture.isNull())
        slot->clear();
    else
        slot->setPixmap(picture);
}

void RefreshPicture(PanelSlot* slot, PictureSource& pictures, int number) {
    // A zero number never refreshes, and a slot that has since moved to another number is left
    // alone.
    if (slot->Picture != 0 && slot->Picture == number) ShowPicture(slot, pictures, number);
}

QString PanelText(const std::string& text) {
    // The text is bounded to kMaxTitleBytes before conversion, so the cut falls on the server's
    // bytes.
    return FromWire(BoundText(text, kMaxTitleBytes));
}

QColor ReadableColour(std::uint32_t bgr, std::uint32_t background) {
    bgr = ReadableOn(bgr, background);
    // 0xBBGGRR unpacks with red in the low byte, so 0x0000ff is pure red.
    return QColor(int(bgr & 0xff), int((bgr >> 8) & 0xff), int((bgr >> 16) & 0xff));
}

void PlaceWidget(QWidget* widget, const LayoutRect& rect, int width, int height) {
    const PixelRect r = Place(rect, width, height);
    widget->setGeometry(r.Left, r.Top, r.Width, r.Height);
}

} // namespace gr
