/*
 * Shows the player's status: captioned value labels and four pairs of bars (a coloured value bar
 * over an outlined reference trough), each with its name drawn on top. Receive sends each status
 * message to SetData for text and to SetBarLength for bar lengths, and calls Changed on every
 * exit, also after a throw. fractions keeps each value bar's share, so Place can restore the
 * lengths after laying out again. The hit point and magic reference bars blink through QTimers
 * while low and blinking is on. StatusLabel and BarCaption cache their fitted text or drawn pixmap
 * and redo it only when the text, font or size changes.
 */
#include "panels/StatusPanel.h"

#include <QPainter>
#include <QRegion>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <tuple>

#include "core/BoundText.h"
#include "core/RunTimeError.h"
#include "core/WireText.h"
#include "panels/KeyboardRules.h"
#include "skin/Rescale.h"

namespace gr {

namespace {
// Colours of the panel's text on the window's dusk (0xBBGGRR).
constexpr std::uint32_t kCaptionColour = 0xE6B8C8; // #c8b8e6
constexpr std::uint32_t kValueColour = 0xC8E6F3;   // #f3e6c8
constexpr std::uint32_t kTroughColour = 0x1E0F14;  // #140f1e
constexpr std::uint32_t kTroughBorderColour = 0x806A70;
constexpr std::uint32_t kStaminaColour = 0xC0A020;
constexpr int kMinTextPixels = 8; // smaller text is not read comfortably

// Indexed by pair (bar / 2), and also the order of BarCaptions.
const std::array<const char*, 4> kBarNames = {"Experience", "Stamina", "Hit points", "Magic"};

QColor FromBgr(std::uint32_t bgr) {
    // The low byte is red: kStaminaColour 0xC0A020 gives red 0x20, green 0xA0, blue 0xC0.
    return QColor(int(bgr & 0xFF), int(bgr >> 8 & 0xFF), int(bgr >> 16 & 0xFF));
}

QRect ToRect(const PixelRect& r) {
    return QRect(r.Left, r.Top, r.Width, r.Height);
}
} // namespace

QString StatusLabel::ShownText() const {
    // Lines the server separates with a line break; one line when the label holds only one: all of them
    // side by side when they fit, otherwise the last (the experience's numbers; its percentage is on the
    // experience bar).
    QStringList lines = text().split(QStringLiteral("\r\n"));
    const int lineHeight = QFontMetrics(font()).height();
    // Lines are stacked when the label is tall enough: two 14 px lines need a height of at least
    // 28.
    if (lines.size() == 1 || height() >= lines.size() * lineHeight) return lines.join(QLatin1Char('\n'));
    const QString joined = lines.join(QLatin1Char(' '));
    QFont smaller = font();
    // A font sized in points reports pixelSize() as -1, so it is tested at its own size; a pixel
    // font is tested one pixel smaller, as paintEvent would shrink it.
    if (smaller.pixelSize() > kMinTextPixels) smaller.setPixelSize(smaller.pixelSize() - 1);
    // If the joined line does not fit even at that size, only the last line is shown.
    return QFontMetrics(smaller).horizontalAdvance(joined) <= width() ? joined : lines.last();
}

void StatusLabel::paintEvent(QPaintEvent*) {
    // The cached fit is redone only when text, font or size differ from the values it was worked
    // out for.
    if (fitText != text() || fitFont != font() || fitSize != size()) {
        fitText = text();
        fitFont = font();
        fitSize = size();
        QFont f = font();
        const QStringList lines = ShownText().split(QLatin1Char('\n'));
        auto widest = [&](const QFont& font) {
            const QFontMetrics m(font);
            int w = 0;
            for (const QString& line : lines)
                w = std::max(w, m.horizontalAdvance(line));
            return w;
        };
        // Shrinks a pixel-sized font one pixel at a time while the widest line overflows, stopping
        // at kMinTextPixels; a point-sized font (pixelSize -1) is not shrunk.
        while (f.pixelSize() > kMinTextPixels && widest(f) > width())
            f.setPixelSize(f.pixelSize() - 1);
        const QFontMetrics m(f);
        QStringList elided;
        for (const QString& line : lines)
            elided << m.elidedText(line, Qt::ElideRight, width());
        drawn = elided.join(QLatin1Char('\n'));
        drawnFont = f;
    }
    QPainter p(this);
    p.setFont(drawnFont);
    p.setPen(palette().color(QPalette::WindowText));
    // Draws the fitted text itself, in the label's alignment and palette colour, instead of
    // QLabel's own painting.
    p.drawText(rect(), int(alignment()), drawn);
}

void BarCaption::paintEvent(QPaintEvent*) {
    const qreal ratio = devicePixelRatioF();
    // The device pixel ratio is part of the cache key, so moving to a screen with another scale
    // draws the pixmap again at its resolution.
    if (drawnText != text() || drawnFont != font() || drawn.deviceIndependentSize() != QSizeF(size()) ||
        drawn.devicePixelRatio() != ratio) {
        drawnText = text();
        drawnFont = font();
        // The pixmap is sized in device pixels and marked with the ratio, so it maps 1:1 to the
        // screen.
        drawn = QPixmap(size() * ratio);
        drawn.setDevicePixelRatio(ratio);
        drawn.fill(Qt::transparent);
        QPainter p(&drawn);
        p.setFont(font());
        // Text is inset 4 px on each side and elided to that width.
        const QRect r = rect().adjusted(4, 0, -4, 0);
        const QString shown = QFontMetrics(font()).elidedText(text(), Qt::ElideRight, r.width());
        // The edge is the text drawn four times in translucent black, shifted one pixel left,
        // right, up and down, with white drawn over it.
        p.setPen(QColor(0, 0, 0, 200));
        for (const QPoint& d : {QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1)})
            p.drawText(r.translated(d), Qt::AlignLeft | Qt::AlignVCenter, shown);
        p.setPen(Qt::white);
        p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, shown);
    }
    QPainter(this).drawPixmap(0, 0, drawn);
}

StatusBar::StatusBar(bool reference_, QWidget* parent) : QWidget(parent), reference(reference_) {
    // A reference bar's colour is its outline, starting at kTroughBorderColour; a value bar starts
    // at 0 until the panel sets its colour.
    colour = reference ? kTroughBorderColour : 0;
}

void StatusBar::SetColour(std::uint32_t bgr) {
    // Skips the repaint when the colour is unchanged, as with each unchanged message.
    if (bgr == colour) return;
    colour = bgr;
    update();
}

void StatusBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (reference) {
        p.fillRect(rect(), FromBgr(kTroughColour));
        p.setPen(FromBgr(colour));
        // Adjusted by -1 so the 1 px outline's right and bottom edges fall inside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    } else {
        p.fillRect(rect(), FromBgr(colour));
    }
}

// barColours is held by reference, so the array passed in must outlive the panel and later changes
// to it reach NormalColour.
StatusPanel::StatusPanel(const std::array<std::string, 7>& barColours_, QWidget* parent)
    : QWidget(parent), barColours(barColours_) {
    setObjectName(QStringLiteral("Status"));
    setAccessibleName(QStringLiteral("Status"));
    QPalette captionPalette = palette();
    captionPalette.setColor(QPalette::WindowText, FromBgr(kCaptionColour));
    QPalette valuePalette = palette();
    valuePalette.setColor(QPalette::WindowText, FromBgr(kValueColour));
    for (int k = 0; k < kStatusValueCount; ++k) {
        const QString caption = QString::fromLatin1(kStatusCaptions[std::size_t(k)]);
        auto* c = new StatusLabel(caption, this);
        c->setTextFormat(Qt::PlainText);
        c->setPalette(captionPalette);
        c->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        c->setAccessibleName(caption);
        c->setObjectName(QStringLiteral("Captions%1").arg(k));
        c->setVisible(!caption.isEmpty()); // the free value has no caption
        Captions[std::size_t(k)] = c;
        auto* d = new StatusLabel(this);
        d->setTextFormat(Qt::PlainText);
        d->setPalette(valuePalette);
        d->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        d->setObjectName(QStringLiteral("Data%1").arg(k));
        d->setAccessibleName(caption);
        d->setVisible(!caption.isEmpty()); // the free value shows once it has a text
        Data[std::size_t(k)] = d;
    }
    for (int k = 0; k < kStatusBarCount; ++k) {
        // Even indices are value bars and odd ones their reference bars; pair k / 2 names both.
        const bool reference = k % 2 == 1;
        Bar[std::size_t(k)] = new StatusBar(reference, this);
        Bar[std::size_t(k)]->setObjectName(QStringLiteral("Bar%1").arg(k));
        // Each bar starts at a full fraction, so a layout before any message draws the value bars
        // full.
        fractions[std::size_t(k)] = 1; // full until the server says otherwise
    }
    Bar[kExperienceBar]->SetColour(kExperienceColour);
    Bar[kStaminaBar]->SetColour(kStaminaColour);
    Bar[kHitPointsBar]->SetColour(NormalColour(4, kDefaultHitPointsColour));
    Bar[kMagicBar]->SetColour(NormalColour(6, kDefaultMagicColour));
    // Each value bar is drawn over its reference bar, and the pair's name over both.
    for (int k = 0; k < kStatusBarCount; k += 2)
        Bar[std::size_t(k)]->raise();
    for (std::size_t k = 0; k < BarCaptions.size(); ++k) {
        BarCaptions[k] = new BarCaption(QString::fromLatin1(kBarNames[k]), this);
        BarCaptions[k]->setTextFormat(Qt::PlainText);
        BarCaptions[k]->setObjectName(QStringLiteral("BarCaption%1").arg(k));
        BarCaptions[k]->setAccessibleName(BarCaptions[k]->text());
        BarCaptions[k]->raise();
    }
    // Timers exist only for the hit point and magic reference bars; the other FlashBar entries
    // stay null.
    for (int r : {kHitPointsBar + 1, kMagicBar + 1}) {
        auto* timer = new QTimer(this);
        timer->setInterval(kFlashBarMs);
        connect(timer, &QTimer::timeout, this, [this, r] { FlashBar_Timer(r); });
        FlashBar[std::size_t(r)] = timer;
    }
    // Gives each bar an accessible name, though every value bar reads 0% until it has a width.
    for (int k = 0; k < kStatusBarCount; ++k)
        NameBar(k);
}

std::uint32_t StatusPanel::NormalColour(int element, std::uint32_t fallback) const {
    // A colour text that is not one (a broken skin) leaves the built-in colour.
    return ParseColourValue(barColours[std::size_t(element)]).value_or(fallback);
}

void StatusPanel::NameBar(int bar) {
    StatusBar* b = Bar[std::size_t(bar)];
    const QString what = QString::fromLatin1(kBarNames[std::size_t(bar / 2)]);
    if (bar % 2 == 1) {
        b->setAccessibleName(what + QStringLiteral(" bar, full length"));
        return;
    }
    // A value bar 30 px over a 120 px reference reads 25%; a reference of width 0, before layout,
    // reads 0%.
    const int reference = Bar[std::size_t(bar + 1)]->width();
    const int percent = reference > 0 ? int(std::lround(100.0 * b->width() / reference)) : 0;
    b->setAccessibleName(what + QStringLiteral(" bar %1%").arg(percent));
}

void StatusPanel::Place(const GameLayout& layout, int w, int h) {
    // All rects are first worked out in window coordinates; their union becomes the panel's
    // geometry, and children are then placed relative to its top-left.
    std::array<PixelRect, kStatusValueCount> captions, data;
    std::array<PixelRect, 4> bars;
    QRect box;
    for (std::size_t k = 0; k < captions.size(); ++k) {
        captions[k] = gr::Place(layout.Captions[k], w, h);
        data[k] = gr::Place(layout.Data[k], w, h);
        box |= ToRect(captions[k]);
        box |= ToRect(data[k]);
    }
    for (std::size_t k = 0; k < bars.size(); ++k) {
        bars[k] = gr::Place(layout.Bar[k], w, h);
        box |= ToRect(bars[k]);
    }
    setGeometry(box);
    const QPoint origin = box.topLeft();
    for (std::size_t k = 0; k < captions.size(); ++k) {
        for (auto [label, r, points] : {std::tuple{Captions[k], captions[k], CaptionPoints[k]},
                                        std::tuple{Data[k], data[k], DataPoints[k]}}) {
            label->setGeometry(ToRect(r).translated(-origin));
            QFont f = label->font();
            // A skin point size is scaled by the window's width; otherwise the pixel size is 72%
            // of the label's height and at least kMinTextPixels + 1, so a 20 px label gets 14 px.
            if (points > 0)
                f.setPointSize(std::max(1, RescaledFontSize(points, kDesignWidth / w)));
            else
                f.setPixelSize(std::max(kMinTextPixels + 1, int(std::lround(r.Height * 0.72))));
            // Setting the font only when it differs avoids resetting the label's fit cache and
            // repainting on each layout.
            if (f != label->font()) label->setFont(f);
        }
    }
    for (std::size_t k = 0; k < bars.size(); ++k) {
        const QRect r = ToRect(bars[k]).translated(-origin);
        // The reference bar takes the whole rect, so the value bar's width below can be a share of
        // it.
        Bar[2 * k + 1]->setGeometry(r);
        // The value bar keeps its share of the reference's length at the new size.
        int width = QWIDGETSIZE_MAX;
        try {
            // A RunTimeError from BarWidth is caught, so the remaining bars and captions are still
            // laid out.
            width = std::min(width, BarWidth(fractions[2 * k], r.width()));
        } catch (const RunTimeError&) {
        }
        Bar[2 * k]->setGeometry(r.left(), r.top(), width, r.height());
        // The percentage depends on both widths, so it is named again after resizing.
        NameBar(int(2 * k));
        BarCaptions[k]->setGeometry(r);
        QFont f = BarCaptions[k]->font();
        // The caption's bold text is 3 px shorter than the bar, but at least kMinTextPixels.
        f.setPixelSize(std::max(kMinTextPixels, r.height() - 3));
        f.setBold(true);
        BarCaptions[k]->setFont(f);
    }
    // The panel's box may reach over a neighbour's controls (the bars stand beside the values): it takes
    // the mouse only where its own controls are, and clicks anywhere else go to what lies beneath.
    QRegion own;
    // The mask is the union of every child's geometry, hidden children included.
    for (const QObject* child : children())
        if (const auto* widget = qobject_cast<const QWidget*>(child)) own += widget->geometry();
    setMask(own);
}

void StatusPanel::SetBarLength(int bar, double fraction) {
    StatusBar* b = Bar[std::size_t(bar)];
    // Works out the width before storing anything, so a throw from BarWidth leaves the fraction
    // and the bar as they were.
    const int width = BarWidth(fraction, Bar[std::size_t(bar + 1)]->width());
    fractions[std::size_t(bar)] = fraction;
    // The width is capped at QWIDGETSIZE_MAX.
    b->resize(std::min(width, QWIDGETSIZE_MAX), b->height());
    NameBar(bar);
}

void StatusPanel::SetData(int index, const std::string& wireText) {
    StatusLabel* d = Data[std::size_t(index)];
    // The wire text is cut to kMaxStatusBytes before it is converted.
    const QString text = FromWire(BoundText(wireText, kMaxStatusBytes));
    // An unchanged value returns early, so it neither updates the accessible name nor reports a
    // fall.
    if (text == d->text()) return;
    // The previous text is kept so FallingStatus can compare old and new.
    const QString before = d->text();
    d->setText(text);
    // Read out in words: the caption named, the value's lines on one line, "12/40" as "12 of 40".
    const QString caption = Captions[std::size_t(index)]->text();
    const QString spoken = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    d->setAccessibleName(FromWire(StatusReading(ToWire(caption), ToWire(text))));
    // Only called when Falling is set; FallingStatus decides whether this caption's change is a
    // fall worth reporting.
    if (Falling)
        if (const auto fell = FallingStatus(ToWire(caption), ToWire(before), ToWire(text)))
            Falling(FromWire(*fell));
    d->setToolTip(spoken);
    // A labelled value is always visible; the free value, which has no caption, shows only while
    // its text is not empty.
    d->setVisible(!caption.isEmpty() || !text.isEmpty());
}

void StatusPanel::Receive(GameMessage kind, const std::string& message, const std::string& value) {
    // What was written is read anew, also when a later field fails.
    struct Tell {
        const std::function<void()>& changed;
        ~Tell() {
            if (changed) changed();
        }
    } tell{Changed};
    switch (kind) {
    case GameMessage::LevelChange:
        SetData(kLevelValue, value);
        break;
    case GameMessage::MainArmorChange:
        SetData(kArmourValue, value);
        break;
    case GameMessage::GoldChange:
        SetData(kGoldValue, FormatThousands(value));
        break;
    case GameMessage::BankGoldChange:
        SetData(kBankValue, FormatThousands(value));
        break;
    case GameMessage::StChg: {
        // The stat message carries its own index into Data along with the text.
        const StatChange change = ParseStatChange(value);
        SetData(change.Index, change.Text);
        break;
    }
    case GameMessage::Stamina:
        Stamina(value);
        break;
    case GameMessage::HPChange:
        // A message starting with 'H' is hit points; any other is magic.
        PointsChange(message.starts_with('H'), value);
        break;
    case GameMessage::XPChange:
        // Kept so that the enhanced experience switch can redraw from the last message.
        Xp = ParseExperience(value);
        ShowExperience();
        break;
    default:
        break;
    }
}

void StatusPanel::Stamina(const std::string& value) {
    SetData(kStaminaValue, value);
    // The text is written before the bar, so a bad stamina value that throws still leaves the new
    // text shown.
    SetBarLength(kStaminaBar, StaminaFraction(value));
}

void StatusPanel::PointsChange(bool hitPoints, const std::string& value) {
    const int b = hitPoints ? kHitPointsBar : kMagicBar;
    const int r = b + 1;
    SetData(hitPoints ? kHitPointsValue : kMagicValue, value);
    const PointsBar bar = PointsBarFor(value, hitPoints,
                                       hitPoints ? NormalColour(4, kDefaultHitPointsColour)
                                                 : NormalColour(6, kDefaultMagicColour));
    // An empty bar only sets the length to 0 and returns before the timer and colour code.
    if (bar.Empty) {
        // Emptied, but the colour and any blinking stay as they are.
        SetBarLength(b, 0);
        return;
    }
    // Computed only so a bad fraction throws before the blinking or colour changes; SetBarLength
    // computes it again.
    const int width = BarWidth(bar.Fraction, Bar[std::size_t(r)]->width()); // fails before anything changes
    (void)width;
    if (bar.Low) {
        // Not restarted while it is already running, since start() would restart the interval.
        if (BarFlashingOn && !FlashBar[std::size_t(r)]->isActive()) FlashBar[std::size_t(r)]->start();
    } else {
        FlashBar[std::size_t(r)]->stop();
        // Shown again in case stopping left the reference bar in its hidden phase.
        Bar[std::size_t(r)]->show();
    }
    Bar[std::size_t(b)]->SetColour(bar.Colour);
    SetBarLength(b, bar.Fraction);
}

void StatusPanel::ShowExperience() {
    SetData(kExperienceValue, ExperienceText(Xp, EnhancedXpOn));
    // The percentage of the enhanced text also stands on the experience bar.
    const QString text = Data[kExperienceValue]->text();
    const QString name = QString::fromLatin1(kBarNames[0]);
    BarCaptions[0]->setText(
        EnhancedXpOn ? name + QLatin1Char(' ') + text.section(QStringLiteral("\r\n"), 0, 0) : name);
    BarCaptions[0]->setAccessibleName(BarCaptions[0]->text());
    const ExperienceBar bar = ExperienceBarFor(Xp);
    SetBarLength(kExperienceBar, bar.Fraction);
    Bar[kExperienceBar]->SetColour(bar.Colour);
}

void StatusPanel::FlashBar_Timer(int index) {
    if (index < 0 || index >= kStatusBarCount) return;
    StatusBar* b = Bar[std::size_t(index)];
    // Flips visibility on each 200 ms tick, so a full blink takes 400 ms.
    b->setVisible(b->isHidden());
}

void StatusPanel::Bar_Flashing_Click() {
    const int hp = kHitPointsBar, mg = kMagicBar;
    // Switching off stops both timers and leaves both reference bars shown.
    if (!BarFlashingOn) {
        for (int r : {hp + 1, mg + 1}) {
            FlashBar[std::size_t(r)]->stop();
            Bar[std::size_t(r)]->show();
        }
        return;
    }
    // BlinksWhenSwitchedOn decides from the value and reference widths; hit points pass false and
    // magic true.
    if (BlinksWhenSwitchedOn(Bar[hp]->width(), Bar[hp + 1]->width(), false)) FlashBar[hp + 1]->start();
    if (BlinksWhenSwitchedOn(Bar[mg]->width(), Bar[mg + 1]->width(), true)) FlashBar[mg + 1]->start();
}

} // namespace gr
