// The game window's panels: built, placed, fed pictures, and the mouse bindings read at start and kept
// when the game ends.
#include "panels/GamePanels.h"

#include <QAction>
#include <QScrollBar>
#include <QString>

#include "core/Numbers.h"
#include "core/WireText.h"
#include "downloads/PictureSource.h"
#include "panels/CommandsPanel.h"
#include "panels/EquipmentPanel.h"
#include "panels/InventoryPanel.h"
#include "panels/MouseActionsPanel.h"
#include "panels/PanelKeyboard.h"
#include "panels/RoomObjectsPanel.h"
#include "panels/SpellsPanel.h"
#include "panels/StatusPanel.h"

namespace gr {

namespace {
// The window's pictures as the panels ask for them: none while the game has no picture source yet.
class GamePictures final : public PictureSource {
  public:
    // Holds a reference to the pointer rather than its value, so a source set later is seen by
    // every later Picture call.
    explicit GamePictures(PictureSource* const& source) : source(source) {}
    QPixmap Picture(int number) override { return source ? source->Picture(number) : QPixmap(); }

  private:
    PictureSource* const& source;
};
} // namespace

GamePanels::GamePanels(Host host, QWidget* controls, QObject* parent)
    : QObject(parent), Window(std::move(host)) {
    Status = new StatusPanel(BarColours, controls);
    PanelPictures = std::make_unique<GamePictures>(Pictures);
    // The lambdas reach SpellPanel, MousePanel and Keys, which are made further down. Only Keys is
    // checked, because it exists only when the window has an input line.
    PanelHost = std::make_unique<PanelContext>(PanelContext{
        *PanelPictures,
        MouseBindings,
        [this](const std::string& command) { Window.Send(command); },
        [this](const std::string& line) { Window.Print(line); },
        // While the keyboard is in a panel it stays there: the panel's slot is read anew instead.
        [this] {
            if (Keys && Keys->InPanel())
                Keys->Sync();
            else
                Window.ReturnFocus();
        },
        [this] {
            SpellPanel->ShowMarkers();
            MousePanel->ShowMarkers();
        },
        Window.BackgroundOf,
        [this] {
            if (Keys) Keys->Sync();
        },
    });
    RoomPanel = new RoomObjectsPanel(*PanelHost, controls);
    InventPanel = new InventoryPanel(*PanelHost, controls);
    EquipPanel = new EquipmentPanel(*PanelHost, controls);
    // The equipment dialog is made lazily, so the window learns of it only when it first appears.
    EquipPanel->WindowMade = [this](QWidget* window) { Window.WatchWindow(window); };
    ComPanel = new CommandsPanel(*PanelHost, controls);
    ComPanel->OpenGoldDialog = [this](const QString& caption) { Window.OpenGoldDialog(caption); };
    SpellPanel = new SpellsPanel(*PanelHost, controls);
    // Reads the scroll position saved per character under SCR_ plus the name; a value outside
    // 0..kSpellEntries starts at the top, and 3.7 is truncated to 3.
    SpellPanel->SavedScroll = [this] {
        const double stored =
            LeadingNumber(ToWire(Window.Setting(QStringLiteral("SCR_") + Window.CharacterName())));
        return stored >= 0 && stored <= double(kSpellEntries) ? int(stored) : 0;
    };
    MousePanel = new MouseActionsPanel(*PanelHost, controls);
    // Copied once, at construction; the Falling callback reads this copy.
    Announce = Window.Announce;
    Status->Changed = PanelHost->Changed;
    // A falling reading is spoken only while AnnounceFalling is set and an announcer exists.
    Status->Falling = [this](const QString& reading) {
        if (AnnounceFalling && Announce) Announce(reading);
    };
    // Without an input line there is no panel keyboard, and Keys stays null.
    if (Window.InputLine)
        Keys =
            new PanelKeyboard({RoomPanel, InventPanel, EquipPanel, SpellPanel, ComPanel, MousePanel, Status},
                              *PanelHost, controls, Window.InputLine, this);
}

GamePanels::~GamePanels() = default;

void GamePanels::AddSwitches(
    const std::function<QAction*(const char* caption, const char* key, bool storedMeansOn)>& addSwitch) {
    // With false, a stored value does not mean on; ReadSwitches turns a switch on when its setting
    // is empty.
    Bar_Flashing = addSwitch("Bar Flashing", "Bar_Flashing", false);
    Enhanced_XP = addSwitch("Enhanced Experience", "Enhanced_XP", false);
    // The status panel follows the two switches; a click also redraws what it changes.
    connect(Bar_Flashing, &QAction::toggled, Status, [this](bool on) { Status->BarFlashingOn = on; });
    // toggled keeps the flag in step on every change, including setChecked from ReadSwitches;
    // triggered fires only on activation such as a click, and it runs the redraw.
    connect(Bar_Flashing, &QAction::triggered, Status, &StatusPanel::Bar_Flashing_Click);
    connect(Enhanced_XP, &QAction::toggled, Status, [this](bool on) { Status->EnhancedXpOn = on; });
    connect(Enhanced_XP, &QAction::triggered, Status, &StatusPanel::Enhanced_XP_Click);
}

void GamePanels::ReadSwitches() {
    // An empty or missing setting means on, and any stored text turns the switch off.
    Bar_Flashing->setChecked(Window.Setting(QStringLiteral("Bar_Flashing")).isEmpty());
    Enhanced_XP->setChecked(Window.Setting(QStringLiteral("Enhanced_XP")).isEmpty());
}

void GamePanels::Place(const GameLayout& layout, int width, int height) {
    Status->Place(layout, width, height);
    RoomPanel->Place(layout, width, height);
    InventPanel->Place(layout, width, height);
    EquipPanel->Place(layout, width, height);
    ComPanel->Place(layout, width, height);
    SpellPanel->Place(layout, width, height);
    MousePanel->Place(layout, width, height);
    // Keys follows last, once every panel has its new place.
    if (Keys) Keys->Follow();
}

void GamePanels::PictureArrived(int number) {
    RoomPanel->PictureArrived(number);
    InventPanel->PictureArrived(number);
    // Only the room, inventory and equipment panels are told of new pictures.
    EquipPanel->PictureArrived(number);
}

std::vector<std::string> GamePanels::AroundYou() const {
    std::vector<std::string> names;
    // Positions for which RoomSlot gives nothing are skipped, so only the room's shown objects are
    // named.
    for (std::size_t i = 0; i < RoomPanel->RoomObjects.size(); ++i)
        if (const auto slot = RoomSlot(RoomPanel->RoomObjects, i)) names.push_back(slot->Shown);
    return names;
}

std::vector<std::string> GamePanels::PointsReadings() const {
    std::vector<std::string> readings;
    for (const int value : {kHitPointsValue, kMagicValue, kStaminaValue}) {
        // Readings come from the status controls' accessible names; an empty one is left out, so
        // fewer than three may come back.
        const QString reading = Status->Data[std::size_t(value)]->accessibleName();
        if (!reading.isEmpty()) readings.push_back(ToWire(reading));
    }
    return readings;
}

void GamePanels::ReadBindings() {
    const QString who = Window.CharacterName();
    // An action number: a missing key is action 0, -1 is none, anything else outside the actions is
    // ignored (the button keeps no action).
    auto action = [&](const QString& prefix) {
        const double stored = LeadingNumber(ToWire(Window.Setting(prefix + who)));
        // Only whole numbers from -1 to kMouseActions - 1 are kept: a stored 2 gives 2, while 2.5
        // gives -1.
        return stored >= -1 && stored < double(kMouseActions) && stored == double(int(stored)) ? int(stored)
                                                                                               : -1;
    };
    MouseBindings.LeftAction = action(QStringLiteral("LMB_"));
    MouseBindings.RightAction = action(QStringLiteral("RMB_"));
    MouseBindings.SelectedSpellR = ToWire(Window.Setting(QStringLiteral("SPR_") + who));
    MouseBindings.SelectedSpellB = ToWire(Window.Setting(QStringLiteral("SPB_") + who));
    // The markers are redrawn at once, so the panels show the bindings just read.
    SpellPanel->ShowMarkers();
    MousePanel->ShowMarkers();
}

void GamePanels::SaveBindings() {
    const QString who = Window.CharacterName();
    // Saved under the same per-character keys that ReadBindings reads, plus the spell scroll
    // position that SavedScroll reads back.
    Window.Save(QStringLiteral("LMB_") + who, QString::number(MouseBindings.LeftAction));
    Window.Save(QStringLiteral("RMB_") + who, QString::number(MouseBindings.RightAction));
    Window.Save(QStringLiteral("SPR_") + who, FromWire(MouseBindings.SelectedSpellR));
    Window.Save(QStringLiteral("SPB_") + who, FromWire(MouseBindings.SelectedSpellB));
    Window.Save(QStringLiteral("SCR_") + who, QString::number(SpellPanel->SpellVScroll->value()));
}

} // namespace gr
