#pragma once
// The game window's panels: the status values and their bars, the room's objects, the inventory, the
// equipment, the spells, the commands and the mouse-action buttons. Built together, placed by the layout,
// fed pictures as they arrive, and the mouse bindings read at start and kept when the game ends.
#include <QObject>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "panels/PanelRules.h"

class QAction;
class QString;
class QWidget;

namespace gr {

class CommandsPanel;
class EquipmentPanel;
class InventoryPanel;
class MouseActionsPanel;
class PanelKeyboard;
class PictureSource;
class RoomObjectsPanel;
class SpellsPanel;
class StatusPanel;
struct GameLayout;
struct PanelContext;

class GamePanels final : public QObject {
    Q_OBJECT
  public:
    // What they need from the window around them: the settings, a message to the server, a system line,
    // the keyboard's way back to the input line, a window they open, and the gold dialog's caption.
    struct Host {
        std::function<QString(const QString& key)> Setting;
        std::function<void(const QString& key, const QString& value)> Save;
        std::function<QString()> CharacterName;
        std::function<void(const std::string&)> Send;
        std::function<void(const std::string&)> Print;
        std::function<void()> ReturnFocus;
        std::function<void(QWidget*)> WatchWindow;
        std::function<void(const QString& caption)> OpenGoldDialog;
        std::function<std::uint32_t(const QWidget*)> BackgroundOf; // see PanelContext
        QWidget* InputLine = nullptr;                              // where the keyboard goes back to
        std::function<void(const QString&)> Announce = {};         // a line for a screen reader only
    };

    // The panels are children of controls.
    GamePanels(Host host, QWidget* controls, QObject* parent);
    ~GamePanels() override;

    // The status panel's two switches of the Options menu, added through addSwitch; and read at load.
    void AddSwitches(
        const std::function<QAction*(const char* caption, const char* key, bool storedMeansOn)>& addSwitch);
    void ReadSwitches();
    void Place(const GameLayout& layout, int width, int height);
    // Redraws every slot that shows the picture once it has arrived.
    void PictureArrived(int number);
    void ReadBindings();
    // What a screen reader's "where am I" tells: the names of what is around you, and hit points, magic and
    // stamina in words ("Hit points 40 of 40").
    std::vector<std::string> AroundYou() const;
    std::vector<std::string> PointsReadings() const;
    void SaveBindings();
    // The pictures as the panels and the portrait selector ask for them: none while Pictures is null.
    PictureSource& Source() { return *PanelPictures; }

    PictureSource* Pictures = nullptr; // from the load sequence on
    QAction* Bar_Flashing = nullptr;
    QAction* Enhanced_XP = nullptr;
    Bindings MouseBindings;
    std::array<std::string, 7> BarColours; // the status bars' colours, a skin's or the built-in ones
    StatusPanel* Status = nullptr;
    RoomObjectsPanel* RoomPanel = nullptr;
    InventoryPanel* InventPanel = nullptr;
    EquipmentPanel* EquipPanel = nullptr;
    CommandsPanel* ComPanel = nullptr;
    SpellsPanel* SpellPanel = nullptr;
    MouseActionsPanel* MousePanel = nullptr;
    PanelKeyboard* Keys = nullptr; // the panels from the keyboard
    // "Announce Falling Status": hit points, magic and stamina are read out as they fall.
    bool AnnounceFalling = false;
    std::function<void(const QString&)> Announce; // to a screen reader: the host's, at first

  private:
    Host Window;
    std::unique_ptr<PictureSource> PanelPictures;
    std::unique_ptr<PanelContext> PanelHost;
};

} // namespace gr
