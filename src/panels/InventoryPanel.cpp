/*
 * Shows the inventory's slots and turns presses on them into commands. Inventory empties every
 * slot, then fills slots from the front with the parsed list's names and pictures. Names keeps
 * each slot's item name, which the press handler and the keyboard's context menu read; an empty
 * name means an empty slot.
 */
#include "panels/InventoryPanel.h"

#include "core/RunTimeError.h"

namespace gr {

InventoryPanel::InventoryPanel(PanelContext& context_, QWidget* parent) : QObject(parent), context(context_) {
    for (std::size_t i = 0; i < kInventorySlots; ++i) {
        InventG[i] = new PanelSlot(parent);
        InventG[i]->setAccessibleName(QStringLiteral("Empty inventory slot"));
        // Each slot reports its own index and which button was pressed, so the handler knows which
        // Names entry to use.
        connect(InventG[i], &PanelSlot::pressed, this, [this, i](bool left) { InventG_MouseDown(i, left); });
    }
}

void InventoryPanel::Inventory(std::string_view value) {
    // Clearing every slot first means a shorter list leaves no old items behind in the slots after
    // it.
    for (std::size_t i = 0; i < kInventorySlots; ++i) {
        Names[i].clear();
        InventG[i]->Picture = 0;
        InventG[i]->clear();
        InventG[i]->setToolTip(QString());
        InventG[i]->setAccessibleName(QStringLiteral("Empty inventory slot"));
    }
    bool complete = true;
    // Parsing may stop early. It then sets complete to false, and the items read before that point
    // are still shown below.
    const auto items = ParseInventory(value, &complete);
    for (std::size_t i = 0; i < items.size(); ++i) {
        Names[i] = items[i].Name;
        const QString shown = PanelText(items[i].Name);
        InventG[i]->setToolTip(shown);
        InventG[i]->setAccessibleName(shown.isEmpty() ? QStringLiteral("Empty inventory slot") : shown);
        ShowPicture(InventG[i], context.Pictures, items[i].Picture);
    }
    // Changed runs before the throw, so listeners still learn of the items that were shown.
    if (context.Changed) context.Changed();
    // What fitted stays shown; the list's failure still ends the handler, as any failure does.
    if (!complete) throw RunTimeError("Inventory: the list fails after the items shown");
}

void InventoryPanel::InventG_MouseDown(std::size_t n, bool left) {
    // An empty slot prints a line and sends nothing. A filled slot whose item has no command for
    // this button sends nothing either.
    if (Names[n].empty())
        context.Print("You don't have anything there.");
    else if (const auto command = InventoryCommand(Names[n], context.MouseBindings, left))
        context.Send(*command);
    // The keyboard goes back whichever way the press went.
    context.Refocus();
}

void InventoryPanel::PictureArrived(int number) {
    for (PanelSlot* slot : InventG)
        RefreshPicture(slot, context.Pictures, number);
}

void InventoryPanel::Place(const GameLayout& layout, int width, int height) {
    for (std::size_t i = 0; i < kInventorySlots; ++i)
        PlaceWidget(InventG[i], layout.InventG[i], width, height);
}

} // namespace gr
