#pragma once
// The panels from the keyboard. Ctrl+Tab takes the keyboard from the input line into the panels and on to
// the next one (Ctrl+Shift+Tab back): room objects, inventory, equipment, spells, commands, the mouse
// actions and the status values. Inside a panel the arrow, Home/End and page keys move from slot to slot,
// scrolling the panel's list as its scroll bar would; Enter does what a left click on the slot does,
// Shift+Enter what a right click does; the Menu key or Shift+F10 opens every action that applies to the
// slot; Escape or a printable key goes back to the input line (the key is typed there). The function keys
// stay the macros. The slot with the keyboard carries a focus mark and reads, for a screen reader, as what
// it shows with its place ("brass lantern, 2 of 4, Around you"). A mouse click acts as it always has and
// gives the keyboard back to the input line.
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class QKeyEvent;
class QWidget;

namespace gr {

class CommandsPanel;
class EquipmentPanel;
class FocusMark;
class InventoryPanel;
class MouseActionsPanel;
struct PanelContext;
class RoomObjectsPanel;
class SpellsPanel;
class StatusPanel;

class PanelKeyboard final : public QObject {
    Q_OBJECT
  public:
    struct Panels {
        RoomObjectsPanel* Room;
        InventoryPanel* Inventory;
        EquipmentPanel* Equipment;
        SpellsPanel* Spells;
        CommandsPanel* Commands;
        MouseActionsPanel* Actions;
        StatusPanel* Status;
    };
    // controls: the widget the panels stand on (the focus mark is drawn there); inputLine: where typing goes;
    // context: the bindings a slot's menu offers spells from, and the way its commands reach the server.
    PanelKeyboard(const Panels& panels, PanelContext& context, QWidget* controls, QWidget* inputLine,
                  QObject* parent);
    ~PanelKeyboard() override;

    // Whether a panel slot has the keyboard (of the game window, active or not).
    bool InPanel() const;
    // The panels' contents changed: the slot with the keyboard is read anew (its entry kept inside the list).
    void Sync();
    // The window's layout changed: the mark follows its slot.
    void Follow();

    // The panels in the order Ctrl+Tab visits them, by name as a screen reader hears it.
    static const std::vector<QString>& PanelNames();
    int CurrentPanel() const { return current; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Stop;
    struct Shown;
    bool PanelKey(QKeyEvent* key);
    void Enter(int panel, int direction);
    bool Focus(); // false: the panel has nothing that can take the keyboard
    void Leave();
    void Release(); // the slot's own name back, the mark gone
    void OpenMenu();
    void Watch(QWidget* widget, bool listItem);

    std::vector<Stop> stops;
    QWidget* controls;
    QWidget* inputLine;
    FocusMark* mark;
    int current = -1;
    std::size_t entry = 0;
    QPointer<QWidget> target;
    bool syncing = false;
};

} // namespace gr
