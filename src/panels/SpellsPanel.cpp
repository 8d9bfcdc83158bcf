/*
 * Lists the server's spells in kSpellSlots slots, each a shared rune icon button with the spell's
 * name, scrolled by a vertical bar. SL parses the list, sets the scroll range and, for the first
 * long list only, restores the saved position. SpellVScroll_Change fills Names, which ShowMarkers
 * and clicks then read. ShowMarkers shows an "L" or "R" marker, and with a skin a highlight frame,
 * on each slot whose spell is bound to that mouse button in context.MouseBindings. A click binds
 * the slot's spell and reports it through BindingsChanged.
 */
#include "panels/SpellsPanel.h"

#include <QLabel>
#include <QPainter>
#include <QScrollBar>

#include "panels/HighlightFrame.h"
#include "panels/KeyboardRules.h"

namespace gr {

namespace {
// The spell button's picture: a small glowing rune.
QPixmap SpellIcon() {
    // A 40 by 40 transparent square holding a disc from 3 to 37 px, with a radial glow from light
    // violet at the centre to dark at radius 18 and a 2 px light border.
    QPixmap icon(40, 40);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient glow(20, 20, 18);
    glow.setColorAt(0, QColor(0xbf, 0xa8, 0xff));
    glow.setColorAt(1, QColor(0x4a, 0x3a, 0x73));
    p.setBrush(glow);
    p.setPen(QPen(QColor(0xf3, 0xd9, 0xa4), 2));
    p.drawEllipse(3, 3, 34, 34);
    return icon;
}

// A hidden, centred marker label coloured by a style sheet. It lets mouse events through, so a
// click on a marker raised over the name still reaches the slot beneath.
QLabel* Marker(const QString& text, const QString& name, const char* colour, QWidget* parent) {
    auto* marker = new QLabel(text, parent);
    marker->setAlignment(Qt::AlignCenter);
    marker->setAccessibleName(name);
    marker->setStyleSheet(QStringLiteral("QLabel { background: %1; color: #10081c; font-weight: bold;"
                                         " border-radius: 3px; }")
                              .arg(QLatin1String(colour)));
    marker->setAttribute(Qt::WA_TransparentForMouseEvents);
    marker->hide();
    return marker;
}
} // namespace

SpellsPanel::SpellsPanel(PanelContext& context_, QWidget* parent) : QObject(parent), context(context_) {
    // One pixmap is drawn once and set on every button.
    const QPixmap icon = SpellIcon();
    for (std::size_t i = 0; i < kSpellSlots; ++i) {
        SpellButton[i] = new PanelSlot(parent);
        SpellButton[i]->setPixmap(icon);
        SpellNameN[i] = new PanelSlot(parent);
        SpellNameN[i]->setScaledContents(false);
        SpellNameN[i]->setStyleSheet(QStringLiteral("color: #e8e0f0;"));
        // The "L" marker goes with the R binding (left button) and the "R" marker with the B
        // binding (right button), in the same colours as the matching frames.
        SpellButtonR[i] = Marker(QStringLiteral("L"), QStringLiteral("Left button spell"), "#f3d9a4", parent);
        SpellButtonB[i] =
            Marker(QStringLiteral("R"), QStringLiteral("Right button spell"), "#9fd3ff", parent);
        SpellFrameR[i] = new HighlightFrame(QColor(0xf3, 0xd9, 0xa4), parent);
        SpellFrameB[i] = new HighlightFrame(QColor(0x9f, 0xd3, 0xff), parent);
        // The button and the name stay hidden until a spell name fills them, and both send their
        // press to the same slot index.
        for (PanelSlot* slot : {SpellButton[i], SpellNameN[i]}) {
            slot->hide();
            connect(slot, &PanelSlot::pressed, this,
                    [this, i](bool left) { SpellButton_MouseDown(i, left); });
        }
    }
    SpellVScroll = new QScrollBar(Qt::Vertical, parent);
    SpellVScroll->setAccessibleName(QStringLiteral("Spells scroll"));
    SpellVScroll->setFocusPolicy(Qt::NoFocus);
    SpellVScroll->setPageStep(int(kSpellSlots));
    // The bar starts at range 0 and disabled until SL receives a list longer than the slots.
    SpellVScroll->setMaximum(0);
    SpellVScroll->setEnabled(false);
    connect(SpellVScroll, &QScrollBar::valueChanged, this, &SpellsPanel::SpellVScroll_Change);
}

void SpellsPanel::SL(std::string_view value) {
    SpellList = ParseSpellList(value);
    const int last = int(SpellList.size()) - 1;
    // Blocks valueChanged while the range and value change, so the slots are filled only once, by
    // the call at the end.
    const QSignalBlocker quiet(SpellVScroll);
    if (last > int(kSpellSlots) - 1) {
        SpellVScroll->setEnabled(true);
        // With 8 slots and 20 spells, last is 19 and the maximum 13, so the bottom position shows
        // spells 13 to 20 and leaves the last slot empty.
        SpellVScroll->setMaximum(last - 6);
        // Only the first long list asks SavedScroll, or starts at 0 without it; later lists keep
        // the current position, clamped to the new maximum.
        if (!ScrollRestored) {
            SpellVScroll->setValue(SavedScroll ? SavedScroll() : 0);
            ScrollRestored = true;
        }
    } else {
        // A short list shows from its start: a scroll position left from a longer list would hide it.
        SpellVScroll->setMaximum(0);
        SpellVScroll->setEnabled(false);
    }
    SpellVScroll_Change(SpellVScroll->value());
}

void SpellsPanel::SpellVScroll_Change(int value) {
    for (std::size_t i = 0; i < kSpellSlots; ++i) {
        const std::size_t k = std::size_t(value) + i;
        // A slot past the list's end gets an empty name, which hides its button and name below and
        // makes a click on it do nothing.
        Names[i] = k < SpellList.size() ? SpellList[k] : std::string();
        const QString shown = PanelText(Names[i]);
        SpellNameN[i]->setText(shown);
        SpellButton[i]->setToolTip(shown);
        SpellNameN[i]->setVisible(!Names[i].empty());
        SpellButton[i]->setVisible(!Names[i].empty());
    }
    // The markers follow the names, so they must be redone after each scroll.
    ShowMarkers();
    context.Refocus();
}

void SpellsPanel::ShowMarkers() {
    const Bindings& b = context.MouseBindings;
    for (std::size_t i = 0; i < kSpellSlots; ++i) {
        const bool shown = !Names[i].empty();
        // Markers match by name alone: a spell bound to both buttons shows both markers, and a
        // name listed twice is marked in each of its slots.
        const bool left = shown && Names[i] == b.SelectedSpellR;
        const bool right = shown && Names[i] == b.SelectedSpellB;
        SpellButtonR[i]->setVisible(left);
        SpellButtonB[i]->setVisible(right);
        // A skin's frames show with the markers; the built-in look has the markers only.
        SpellFrameR[i]->setVisible(left && SpellFrameR[i]->Skinned());
        SpellFrameB[i]->setVisible(right && SpellFrameB[i]->Skinned());
        // A screen reader hears the spell with its bindings: "Heal, spell, bound to the left button".
        const QString name = shown ? PanelText(SpellName(Names[i], b)) : QString();
        SpellNameN[i]->setAccessibleName(name);
        SpellButton[i]->setAccessibleName(name);
    }
}

void SpellsPanel::SpellButton_MouseDown(std::size_t n, bool left) {
    // Names has kSpellSlots entries; an empty slot's name is empty, so BindSpell only refocuses.
    if (n >= Names.size()) return; // only a slot that is shown
    BindSpell(Names[n], left);
}

void SpellsPanel::BindSpell(const std::string& name, bool left) {
    if (!name.empty()) {
        // Binds the spell first and then reports through BindingsChanged, so a listener already
        // sees the new binding.
        context.MouseBindings.BindSpell(left, name);
        context.BindingsChanged();
    }
    context.Refocus();
}

void SpellsPanel::Place(const GameLayout& layout, int width, int height) {
    for (std::size_t i = 0; i < kSpellSlots; ++i) {
        PlaceWidget(SpellButton[i], layout.SpellButton[i], width, height);
        PlaceWidget(SpellNameN[i], layout.SpellNameN[i], width, height);
        // The markers sit at the right end of the spell's name, left button's first.
        const PixelRect r = gr::Place(layout.SpellNameN[i], width, height);
        const int side = std::max(8, r.Height - 4);
        SpellButtonR[i]->setGeometry(r.Left + r.Width - 2 * side - 4, r.Top + 2, side, side);
        SpellButtonB[i]->setGeometry(r.Left + r.Width - side - 2, r.Top + 2, side, side);
        // Raised above the name label, which was created earlier in the same slot and would
        // otherwise cover them.
        SpellButtonR[i]->raise();
        SpellButtonB[i]->raise();
        SpellFrameR[i]->PlaceFor(SpellButton[i], width, height, 3);
        SpellFrameB[i]->PlaceFor(SpellButton[i], width, height, 1);
    }
    PlaceWidget(SpellVScroll, layout.SpellVScroll, width, height);
}

void SpellsPanel::SetSkinFrames(const std::array<SkinFrame, kSpellSlots>& left,
                                const std::array<SkinFrame, kSpellSlots>& right) {
    for (std::size_t i = 0; i < kSpellSlots; ++i) {
        // Each frame's visibility depends on Skinned(), so the markers are shown again after the
        // skins change.
        SpellFrameR[i]->SetSkin(left[i]);
        SpellFrameB[i]->SetSkin(right[i]);
    }
    ShowMarkers();
}

} // namespace gr
