/*
 * Shows the room's objects in kRoomObjectSlots fixed slots, each a picture and a name, as a window
 * over the list parsed from a "PLA" value. PLA parses the list and sets the scroll bar's range. It
 * then calls ObjVScroll_Change, which fills slot i from list index value + i or clears it.
 * Captions keeps each filled slot's caption, so a click on either half of a slot can build and
 * send that object's command. PictureArrived lets each picture slot take up a picture number that
 * came in later.
 */
#include "panels/RoomObjectsPanel.h"

#include <QScrollBar>

namespace gr {

RoomObjectsPanel::RoomObjectsPanel(PanelContext& context_, QWidget* parent)
    : QObject(parent), context(context_) {
    // Both halves of a slot report their press with the slot's own index, so the picture and the
    // name act alike.
    for (std::size_t i = 0; i < kRoomObjectSlots; ++i) {
        ObjPicG[i] = new PanelSlot(parent);
        ObjName[i] = new PanelSlot(parent);
        ObjName[i]->setScaledContents(false);
        ObjName[i]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        for (PanelSlot* slot : {ObjPicG[i], ObjName[i]})
            connect(slot, &PanelSlot::pressed, this, [this, i](bool left) { ObjectClick(i, left); });
        // Each slot starts empty, with "Nothing here" for a screen reader.
        ClearSlot(i);
    }
    ObjVScroll = new QScrollBar(Qt::Vertical, parent);
    ObjVScroll->setAccessibleName(QStringLiteral("Room objects scroll"));
    ObjVScroll->setFocusPolicy(Qt::NoFocus);
    // A page step of one screenful moves the list by exactly the number of slots.
    ObjVScroll->setPageStep(kRoomObjectSlots);
    ObjVScroll->hide();
    connect(ObjVScroll, &QScrollBar::valueChanged, this, &RoomObjectsPanel::ObjVScroll_Change);
}

void RoomObjectsPanel::ClearSlot(std::size_t i) {
    Captions[i].clear();
    ObjName[i]->clear();
    ObjName[i]->setToolTip(QString());
    ObjName[i]->setAccessibleName(QStringLiteral("Nothing here"));
    // The picture number goes together with the pixmap, so the slot holds no picture at all.
    ObjPicG[i]->Picture = 0;
    ObjPicG[i]->clear();
    ObjPicG[i]->setToolTip(QString());
    ObjPicG[i]->setAccessibleName(QStringLiteral("Nothing here"));
}

void RoomObjectsPanel::PLA(std::string_view value) {
    if (value.empty()) {
        // An empty room: the slots and the scroll bar go, the list stays.
        for (std::size_t i = 0; i < kRoomObjectSlots; ++i)
            ClearSlot(i);
        ObjVScroll->hide();
        return;
    }
    RoomObjects = ParseRoomObjects(value);
    // An empty parse gives -1 here, and a list that fits the slots keeps the scroll bar hidden.
    const int last = int(RoomObjects.size()) - 1;
    // Blocked so that neither setValue nor a maximum that clamps the value calls
    // ObjVScroll_Change; the explicit call at the end fills the slots once.
    const QSignalBlocker quiet(ObjVScroll); // one redraw below
    if (last <= int(kRoomObjectSlots) - 1) {
        ObjVScroll->setValue(0);
        ObjVScroll->hide();
    } else {
        // With 5 slots and 10 objects, last is 9 and the maximum 7, so the bottom position shows
        // indices 7 to 11 and the two slots past the end are cleared.
        ObjVScroll->setMaximum(last - int(kRoomObjectSlots) + 3);
        ObjVScroll->show();
    }
    // The position kept from the previous list is reused, clamped to the new range, and the slots
    // are filled from the new list.
    ObjVScroll_Change(ObjVScroll->value());
}

void RoomObjectsPanel::ObjVScroll_Change(int value) {
    for (std::size_t i = 0; i < kRoomObjectSlots; ++i) {
        const auto slot = RoomSlot(RoomObjects, std::size_t(value) + i);
        if (!slot) {
            ClearSlot(i);
            continue;
        }
        const QString shown = PanelText(slot->Shown);
        // The caption, not the shown text, is what ObjectClick turns into a command.
        Captions[i] = slot->Caption;
        ShowPicture(ObjPicG[i], context.Pictures, slot->Picture);
        ObjName[i]->setText(shown);
        ObjName[i]->setToolTip(shown);
        ObjName[i]->setAccessibleName(shown);
        ObjPicG[i]->setToolTip(shown);
        ObjPicG[i]->setAccessibleName(shown);
        QPalette palette = ObjName[i]->palette();
        // The object's colour is made readable against the label's real background when the
        // context can report it, and against kWellColour otherwise.
        palette.setColor(QPalette::WindowText,
                         ReadableColour(slot->Colour, context.BackgroundOf ? context.BackgroundOf(ObjName[i])
                                                                           : kWellColour));
        ObjName[i]->setPalette(palette);
    }
    context.Refocus();
}

void RoomObjectsPanel::ObjectClick(std::size_t n, bool left) {
    // Captions has one entry per slot; a cleared slot has an empty caption, and what
    // RoomObjectCommand makes of it decides whether anything is sent.
    if (n >= Captions.size()) return; // only a slot that is shown
    if (const auto command = RoomObjectCommand(Captions[n], context.MouseBindings, left))
        context.Send(*command);
    context.Refocus();
}

// Every picture slot is offered the new number; RefreshPicture decides which ones take it.
void RoomObjectsPanel::PictureArrived(int number) {
    for (PanelSlot* slot : ObjPicG)
        RefreshPicture(slot, context.Pictures, number);
}

void RoomObjectsPanel::Place(const GameLayout& layout, int width, int height) {
    for (std::size_t i = 0; i < kRoomObjectSlots; ++i) {
        PlaceWidget(ObjPicG[i], layout.ObjPicG[i], width, height);
        PlaceWidget(ObjName[i], layout.ObjName[i], width, height);
    }
    PlaceWidget(ObjVScroll, layout.ObjVScroll, width, height);
}

} // namespace gr
