/*
 * Lets the keyboard walk the game's panels. Ctrl+Tab in the input line enters the first panel and
 * Ctrl+Shift+Tab the last. Tab and Shift+Tab move between panels, the arrow, Home, End and page
 * keys move among entries, and Enter presses an entry as the mouse would. The menu key or
 * Shift+F10 opens the entry's actions, and Escape or typing returns to the input line. Each panel
 * is a Stop whose functions count its entries, scroll one into a slot, press it and build its
 * menu. The current, entry and target state is shared by Enter, Focus, Release and Leave, and a
 * FocusMark frames the slot that has the keyboard.
 */
#include "panels/PanelKeyboard.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

#include "core/WireText.h"
#include "panels/CommandsPanel.h"
#include "panels/EquipmentPanel.h"
#include "panels/FocusMark.h"
#include "panels/InventoryPanel.h"
#include "panels/KeyboardRules.h"
#include "panels/MouseActionsPanel.h"
#include "panels/RoomObjectsPanel.h"
#include "panels/SpellsPanel.h"
#include "panels/StatusPanel.h"

namespace gr {

namespace {
// Slots that take the keyboard are list items for a screen reader (a label would be read as static text
// and skipped); the property marks them.
constexpr const char* kListItem = "gloamrest.listItem";

// Selected follows keyboard focus, so a screen reader hears the focused slot as the chosen item of
// a list.
class ListItemAccessible final : public QAccessibleWidget {
  public:
    explicit ListItemAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::ListItem) {}
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.focusable = true;
        s.selectable = true;
        s.selected = widget()->hasFocus();
        return s;
    }
};

QAccessibleInterface* ListItems(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    // Other widgets get nullptr and keep the interfaces Qt would make for them anyway.
    if (widget && widget->property(kListItem).toBool()) return new ListItemAccessible(widget);
    return nullptr;
}

void InstallListItems() {
    // The factory goes in once per process, however many keyboards are built.
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(ListItems);
}

QRect AreaOf(const QWidget* widget, const QWidget* in) {
    // Given in the coordinates of in, which is where the mark is drawn.
    return QRect(widget->mapTo(in, QPoint(0, 0)), widget->size());
}

// The entries of a list up to its last non-empty one.
std::size_t Filled(const std::vector<std::string>& list) {
    std::size_t n = list.size();
    // Only trailing blanks are dropped: {"a", "", "b", "", ""} gives 3.
    while (n > 0 && list[n - 1].empty())
        --n;
    return n;
}

// The first entry a panel's scroll bar shows (0 while it is hidden).
std::size_t FirstShown(const QScrollBar* bar) {
    // A hidden or disabled bar counts as showing the list from its top.
    return bar->isHidden() || !bar->isEnabled() ? 0 : std::size_t(std::max(0, bar->value()));
}

// The slot that shows entry e, or the page size when it does not show (the list changed since the keyboard
// came to it): an action on the slot then does nothing.
std::size_t SlotOf(const QScrollBar* bar, std::size_t e, std::size_t pageSize) {
    const std::size_t first = FirstShown(bar);
    // With first 4 and page 8, entry 6 is slot 2. Entries 2 and 12 give 8, which is no slot.
    return e >= first && e - first < pageSize ? e - first : pageSize;
}

// Scrolls so that entry shows among pageSize slots; the slot it shows in.
std::size_t ScrollTo(QScrollBar* bar, std::size_t entry, std::size_t pageSize) {
    const std::size_t first = FirstShown(bar);
    const std::size_t wanted = ScrollToShow(first, entry, pageSize);
    // The value is capped at the bar's maximum, so the bar may stop short of the wanted first
    // entry.
    if (wanted != first) bar->setValue(int(std::min<std::size_t>(wanted, std::size_t(bar->maximum()))));
    // The min keeps the slot inside the panel when the bar could not scroll as far as wanted.
    return std::min(entry - FirstShown(bar), pageSize - 1);
}

QString MenuCaption(const std::string& text) {
    // A QMenu caption takes '&' as its accelerator marker, so a literal '&' is doubled.
    return FromWire(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}
} // namespace

struct PanelKeyboard::Shown {
    // Null means nothing can take the keyboard, and Focus then fails.
    QWidget* Focus = nullptr; // takes the keyboard
    QRect Area;               // where the mark goes, in the controls' coordinates
};

struct MenuEntry {
    QString Caption;
    std::function<void()> Run;
};

struct PanelKeyboard::Stop {
    QString Name;
    // The step used by Page Up and Page Down, and the number of slots the panel shows.
    std::size_t PageSize = 1;
    std::function<std::size_t()> Count;           // entries; 0: the panel shows that it is empty
    std::function<Shown(std::size_t entry)> Show; // scrolls the entry into its slot
    // Act and Menu may be left empty, as the status stop does; both are checked before use.
    std::function<void(std::size_t entry, bool left)> Act;
    std::function<std::vector<MenuEntry>(std::size_t entry)> Menu;
};

const std::vector<QString>& PanelKeyboard::PanelNames() {
    // The order here is the order of stops, and so the Tab order; names[k] names the k-th stop.
    static const std::vector<QString> names = {QStringLiteral("Around you"), QStringLiteral("Inventory"),
                                               QStringLiteral("Equipment"),  QStringLiteral("Spells"),
                                               QStringLiteral("Commands"),   QStringLiteral("Mouse actions"),
                                               QStringLiteral("Status")};
    return names;
}

PanelKeyboard::PanelKeyboard(const Panels& p, PanelContext& context, QWidget* controls_, QWidget* inputLine_,
                             QObject* parent)
    : QObject(parent), controls(controls_), inputLine(inputLine_), mark(new FocusMark(controls_)) {
    InstallListItems();
    const auto& names = PanelNames();
    // Context is captured by reference, so it must outlive this object and every menu it opens.
    auto send = [&context](const std::string& command) { context.Send(command); };
    auto commands = [send](const std::vector<SlotAction>& actions) {
        std::vector<MenuEntry> menu;
        for (const SlotAction& a : actions)
            menu.push_back({MenuCaption(a.Caption), [send, command = a.Command] { send(command); }});
        return menu;
    };
    auto bindMenu = [](std::function<void(bool left)> bind) {
        return std::vector<MenuEntry>{{QStringLiteral("Bind to the &Left Button"), [bind] { bind(true); }},
                                      {QStringLiteral("Bind to the &Right Button"), [bind] { bind(false); }}};
    };

    RoomObjectsPanel* room = p.Room;
    // An empty room clears its slots but keeps its list: the slots say whether there is anything.
    auto objects = [room] {
        const bool shown = std::any_of(room->Captions.begin(), room->Captions.end(),
                                       [](const std::string& c) { return !c.empty(); });
        // While any caption shows, the whole RoomObjects list counts, including entries scrolled
        // out of view.
        return shown ? room->RoomObjects.size() : std::size_t(0);
    };
    stops.push_back({names[0], kRoomObjectSlots, objects,
                     [this, room, objects](std::size_t e) {
                         const std::size_t slot =
                             objects() == 0 ? 0 : ScrollTo(room->ObjVScroll, e, kRoomObjectSlots);
                         return Shown{room->ObjName[slot], AreaOf(room->ObjName[slot], controls) |
                                                               AreaOf(room->ObjPicG[slot], controls)};
                     },
                     [room](std::size_t e, bool left) {
                         room->ObjectClick(SlotOf(room->ObjVScroll, e, kRoomObjectSlots), left);
                     },
                     [room, commands, &context](std::size_t e) {
                         const std::size_t slot = SlotOf(room->ObjVScroll, e, kRoomObjectSlots);
                         // An entry that no longer shows gets an empty menu, and OpenMenu then
                         // shows its disabled line.
                         if (slot >= kRoomObjectSlots) return std::vector<MenuEntry>{};
                         return commands(RoomObjectActions(room->Captions[slot], context.MouseBindings));
                     }});

    InventoryPanel* inventory = p.Inventory;
    // The inventory does not scroll. Its count is always the slot count, so entry e is slot e, and
    // an empty slot gets no menu entries because InventoryActions returns nothing for an empty
    // name.
    stops.push_back(
        {names[1], kInventorySlots, [] { return kInventorySlots; },
         [this, inventory](std::size_t e) {
             return Shown{inventory->InventG[e], AreaOf(inventory->InventG[e], controls)};
         },
         [inventory](std::size_t e, bool left) { inventory->InventG_MouseDown(e, left); },
         [inventory, commands](std::size_t e) { return commands(InventoryActions(inventory->Names[e])); }});

    EquipmentPanel* equipment = p.Equipment;
    // Equipment also does not scroll; entry e is slot e, and the actions come from the item name
    // in List.
    stops.push_back(
        {names[2], kMainEquipmentSlots, [] { return kMainEquipmentSlots; },
         [this, equipment](std::size_t e) {
             return Shown{equipment->EquippedName[e], AreaOf(equipment->EquippedName[e], controls) |
                                                          AreaOf(equipment->EquippedPic[e], controls)};
         },
         [equipment](std::size_t e, bool left) { equipment->EquipmentClick(e, left); },
         [equipment, commands](std::size_t e) { return commands(EquipmentActions(equipment->List[e])); }});

    SpellsPanel* spells = p.Spells;
    // Blank names at the end of SpellList are not entries. Blanks between spells are.
    stops.push_back({names[3], kSpellSlots, [spells] { return Filled(spells->SpellList); },
                     [this, spells](std::size_t e) {
                         const std::size_t slot = ScrollTo(spells->SpellVScroll, e, kSpellSlots);
                         return Shown{spells->SpellNameN[slot],
                                      AreaOf(spells->SpellNameN[slot], controls) |
                                          AreaOf(spells->SpellButton[slot], controls)};
                     },
                     [spells](std::size_t e, bool left) {
                         spells->SpellButton_MouseDown(SlotOf(spells->SpellVScroll, e, kSpellSlots), left);
                     },
                     [spells, bindMenu](std::size_t e) {
                         const std::size_t slot = SlotOf(spells->SpellVScroll, e, kSpellSlots);
                         if (slot >= kSpellSlots) return std::vector<MenuEntry>{};
                         // The spell itself: a list that changes while the menu is open does not change what
                         // it binds.
                         return bindMenu([spells, name = spells->Names[slot]](bool left) {
                             spells->BindSpell(name, left);
                         });
                     }});

    CommandsPanel* buttons = p.Commands;
    stops.push_back(
        {names[4], kCommandButtons, [buttons] { return Filled(buttons->CommandList); },
         [this, buttons](std::size_t e) {
             const std::size_t slot = ScrollTo(buttons->ComVScroll, e, kCommandButtons);
             return Shown{buttons->Com[slot], AreaOf(buttons->Com[slot], controls)};
         },
         [buttons](std::size_t e, bool left) {
             // A right press on a command button does nothing, as with the mouse.
             if (left) buttons->Com_Click(SlotOf(buttons->ComVScroll, e, kCommandButtons));
         },
         [buttons](std::size_t e) {
             const std::size_t slot = SlotOf(buttons->ComVScroll, e, kCommandButtons);
             if (slot >= kCommandButtons) return std::vector<MenuEntry>{};
             // The caption is the button's accessible name with '&' doubled. The command is the
             // slot's caption, copied when the menu is built.
             return std::vector<MenuEntry>{
                 {buttons->Com[slot]->accessibleName().replace(QLatin1Char('&'), QStringLiteral("&&")),
                  [buttons, caption = buttons->Captions[slot]] { buttons->CaptionClick(caption); }}};
         }});

    MouseActionsPanel* actions = p.Actions;
    stops.push_back({names[5], kMouseActions, [] { return kMouseActions; },
                     [this, actions](std::size_t e) {
                         return Shown{actions->ButtonMouse2[e], AreaOf(actions->ButtonMouse2[e], controls)};
                     },
                     [actions](std::size_t e, bool left) { actions->ButtonMouse2_MouseDown(e, left); },
                     [actions, bindMenu](std::size_t e) {
                         // The menu binds this action to the chosen button, exactly as a press
                         // would.
                         return bindMenu(
                             [actions, e](bool left) { actions->ButtonMouse2_MouseDown(e, left); });
                     }});

    StatusPanel* status = p.Status;
    // Status values are gathered again on every call, so entry k always means the k-th value
    // showing now; a hidden or unnamed value is skipped.
    auto values = [status] {
        std::vector<std::size_t> shown;
        for (std::size_t k = 0; k < status->Data.size(); ++k)
            if (!status->Data[k]->isHidden() && !status->Data[k]->accessibleName().isEmpty())
                shown.push_back(k);
        return shown;
    };
    stops.push_back({names[6],
                     std::size_t(kStatusValueCount),
                     [values] { return values().size(); },
                     [this, status, values](std::size_t e) {
                         const auto shown = values();
                         // With nothing showing, the Shown has no widget, so Focus fails and the
                         // keyboard moves on.
                         if (shown.empty()) return Shown{};
                         // An entry past the end falls on the last shown value.
                         const std::size_t k = shown[std::min(e, shown.size() - 1)];
                         QWidget* caption = status->Captions[k];
                         // The mark goes round the whole line: the caption and its value.
                         QRect line = AreaOf(status->Data[k], controls);
                         if (!caption->isHidden()) line |= AreaOf(caption, controls);
                         return Shown{status->Data[k], line};
                     },
                     {},
                     {}});

    // Name and value widgets become list items. Pictures and buttons are only filtered for keys,
    // presses and focus loss.
    for (QWidget* w : room->ObjName)
        Watch(w, true);
    for (QWidget* w : room->ObjPicG)
        Watch(w, false);
    for (QWidget* w : inventory->InventG)
        Watch(w, true);
    for (QWidget* w : equipment->EquippedName)
        Watch(w, true);
    for (QWidget* w : equipment->EquippedPic)
        Watch(w, false);
    for (QWidget* w : spells->SpellNameN)
        Watch(w, true);
    for (QWidget* w : spells->SpellButton)
        Watch(w, false);
    for (QWidget* w : buttons->Com)
        Watch(w, false);
    for (QWidget* w : actions->ButtonMouse2)
        Watch(w, false);
    for (QWidget* w : status->Data)
        Watch(w, true);
    // The input line is filtered only so that Ctrl+Tab can enter the panels.
    inputLine->installEventFilter(this);
}

PanelKeyboard::~PanelKeyboard() = default;

void PanelKeyboard::Watch(QWidget* widget, bool listItem) {
    if (listItem) {
        widget->setProperty(kListItem, true);
        // An interface made before (the panel named the slot as it was built) would keep the old role.
        if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
    // Every slot's keys, mouse presses and focus losses pass through eventFilter.
    widget->installEventFilter(this);
}

bool PanelKeyboard::InPanel() const {
    // The panels hold the keyboard only while target is the focus widget of its window.
    return target && target->window()->focusWidget() == target;
}

void PanelKeyboard::Sync() {
    // Skipped while a Stop's Show is scrolling, and when no slot holds the keyboard. Otherwise it
    // refocuses the current entry after an action changed the panel, and leaves for the input line
    // when that fails.
    if (syncing || !InPanel()) return;
    if (!Focus()) Leave();
}

void PanelKeyboard::Follow() {
    if (!InPanel()) return;
    // The flag is restored as it was, so a call made while Focus runs does not clear it early.
    const bool was = syncing;
    syncing = true;
    const Shown shown = stops[std::size_t(current)].Show(entry);
    syncing = was;
    // Only the mark moves. Focus and the spoken place stay as they are.
    if (shown.Focus) mark->Around(shown.Area);
}

void PanelKeyboard::Enter(int panel, int direction) {
    Release();
    for (std::size_t tries = 0; tries < stops.size(); ++tries, panel += direction) {
        // There is no wrapping. Tab past the last panel, or Shift+Tab before the first, leaves for
        // the input line.
        if (panel < 0 || panel >= int(stops.size())) break;
        current = panel;
        entry = 0;
        // A panel that cannot focus, such as one whose slot is hidden, is passed over for the next
        // one in the same direction.
        if (Focus()) return;
    }
    Leave();
}

bool PanelKeyboard::Focus() {
    const Stop& stop = stops[std::size_t(current)];
    const std::size_t count = stop.Count();
    // The entry is clamped to the current count: with 3 entries, entry 5 becomes 2, and with none
    // it is 0.
    entry = count == 0 ? 0 : std::min(entry, count - 1);
    // Set while Show scrolls, so that Sync does nothing during the scroll.
    syncing = true;
    const Shown shown = stop.Show(entry);
    syncing = false;
    QWidget* w = shown.Focus;
    if (!w || w->isHidden() || !w->isEnabled()) return false;
    // Reads "2 of 5, Inventory", or "empty, Around you" when the count is 0.
    const QString place = count == 0
                              ? QStringLiteral("empty, %1").arg(stop.Name)
                              : QStringLiteral("%1 of %2, %3").arg(entry + 1).arg(count).arg(stop.Name);
    // The old slot's description is cleared before the keyboard moves to a different widget.
    if (w != target) Release();
    target = w;
    // The slot's own name stays what the panel calls it; its place in the panel is its description.
    if (w->accessibleDescription() != place) w->setAccessibleDescription(place);
    mark->Around(shown.Area);
    // When the widget already has focus, setFocus would announce nothing, so a Focus event is sent
    // to the screen reader instead.
    if (w->window()->focusWidget() != w) {
        w->setFocus(Qt::TabFocusReason);
    } else if (QAccessible::isActive()) {
        // The same slot shows another entry (the list scrolled): read it again.
        QAccessibleEvent moved(w, QAccessible::Focus);
        QAccessible::updateAccessibility(&moved);
    }
    return true;
}

void PanelKeyboard::Release() {
    // The mark is hidden even when no slot was held.
    mark->hide();
    if (!target) return;
    QWidget* was = target;
    target = nullptr;
    // The place text that Focus set is cleared, and the slot keeps only its own name.
    was->setAccessibleDescription(QString());
}

void PanelKeyboard::Leave() {
    Release();
    // A value of -1 means the keyboard is outside the panels, and the menu's timer checks for it.
    current = -1;
    inputLine->setFocus(Qt::OtherFocusReason);
}

void PanelKeyboard::OpenMenu() {
    const Stop& stop = stops[std::size_t(current)];
    // The menu belongs to the slot and deletes itself once it closes.
    auto* menu = new QMenu(target);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setAccessibleName(target->accessibleName());
    const std::vector<MenuEntry> entries =
        stop.Count() > 0 && stop.Menu ? stop.Menu(entry) : std::vector<MenuEntry>{};
    for (const MenuEntry& e : entries) {
        QAction* action = menu->addAction(e.Caption);
        connect(action, &QAction::triggered, this, [this, run = e.Run] {
            run();
            // After the command runs, Sync puts the keyboard back on the current entry, since the
            // command may have changed the panel.
            Sync();
        });
    }
    if (entries.empty()) menu->addAction(QStringLiteral("Nothing to do here"))->setEnabled(false);
    // Once the menu has gone the panel has the keyboard again, whatever window the menu made active; when
    // the list changed while the menu was open (its slot may be gone), on the entry that now stands there.
    connect(menu, &QMenu::aboutToHide, this, [this] {
        // The check is deferred to the event loop, so it runs after the menu has closed and focus
        // has settled.
        QTimer::singleShot(0, this, [this] {
            if (current < 0) return; // the keyboard left the panels meanwhile
            if (!target || target->isHidden() || !target->isEnabled()) {
                if (!Focus()) Leave();
                return;
            }
            target->activateWindow();
            target->setFocus(Qt::PopupFocusReason);
        });
    });
    // The menu opens just below the slot's bottom-left corner.
    menu->popup(target->mapToGlobal(QPoint(0, target->height())));
}

bool PanelKeyboard::eventFilter(QObject* watched, QEvent* event) {
    if (watched == inputLine) {
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        // Only Ctrl+Tab and Ctrl+Shift+Tab are taken here. Every other key reaches the input line
        // as usual.
        if (!tab || !key->modifiers().testFlag(Qt::ControlModifier)) return false;
        const bool back = key->key() == Qt::Key_Backtab || key->modifiers().testFlag(Qt::ShiftModifier);
        // Going back starts at the last stop and moves down. Going forward starts at stop 0 and
        // moves up.
        Enter(back ? int(stops.size()) - 1 : 0, back ? -1 : 1);
        return true;
    }
    switch (event->type()) {
    case QEvent::KeyPress:
        // Only the slot holding the keyboard handles keys. Keys on other watched widgets pass
        // through.
        if (watched == target) return PanelKey(static_cast<QKeyEvent*>(event));
        break;
    case QEvent::MouseButtonPress:
        // A click acts as it always has, and the keyboard goes back to the input line.
        if (InPanel()) Leave();
        break;
    case QEvent::FocusOut:
        if (watched == target) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Losing focus to the menu or to another window keeps the target, so the menu's timer
            // can return to it. Any other loss drops the mark and the place text, but leaves
            // current as it was.
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) Release();
        }
        break;
    default:
        break;
    }
    return false;
}

bool PanelKeyboard::PanelKey(QKeyEvent* key) {
    Qt::KeyboardModifiers mods = key->modifiers();
    // The keypad flag is dropped so that the keypad's arrows and Enter act like the main keys.
    mods.setFlag(Qt::KeypadModifier, false);
    const bool shift = mods.testFlag(Qt::ShiftModifier);
    const Stop& stop = stops[std::size_t(current)];
    auto move = [&](ListStep step) {
        entry = MoveInList(entry, stop.Count(), stop.PageSize, step);
        // A move that can no longer focus a slot sends the keyboard back to the input line.
        if (!Focus()) Leave();
        return true;
    };
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        const bool back = key->key() == Qt::Key_Backtab || shift;
        // Tab from the last panel reaches the end in Enter and goes back to the input line.
        Enter(current + (back ? -1 : 1), back ? -1 : 1);
        return true;
    }
    case Qt::Key_Up:
    case Qt::Key_Left:
        return move(ListStep::Previous);
    case Qt::Key_Down:
    case Qt::Key_Right:
        return move(ListStep::Next);
    case Qt::Key_Home:
        return move(ListStep::First);
    case Qt::Key_End:
        return move(ListStep::Last);
    case Qt::Key_PageUp:
        return move(ListStep::PageUp);
    case Qt::Key_PageDown:
        return move(ListStep::PageDown);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter presses as the left button and Shift+Enter as the right. An empty panel is not
        // pressed.
        if (stop.Act && stop.Count() > 0) stop.Act(entry, !shift);
        Sync();
        return true;
    case Qt::Key_Menu:
        OpenMenu();
        return true;
    case Qt::Key_Escape:
        Leave();
        return true;
    default:
        break;
    }
    if (key->key() == Qt::Key_F10 && shift) {
        OpenMenu();
        return true;
    }
    if (key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F12) {
        // The function keys stay the macros, wherever the keyboard is.
        QCoreApplication::sendEvent(inputLine, key);
        return true;
    }
    const QString text = key->text();
    // A printable key without Ctrl, Alt or Meta leaves the panels and is passed on, so the typed
    // character lands in the input line. Shift is allowed.
    if (!text.isEmpty() && text.at(0).isPrint() &&
        !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        Leave();
        QCoreApplication::sendEvent(inputLine, key);
        return true;
    }
    // Unhandled keys go on to the slot itself.
    return false;
}

} // namespace gr
