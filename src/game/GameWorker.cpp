// The in-game dispatcher and the server's control messages during play.
#include <QAction>
#include <QTimer>

#include "app/App.h"
#include "core/BoundText.h"
#include "core/DispatchTick.h"
#include "core/OutgoingText.h"
#include "core/RunTimeError.h"
#include "core/TextFields.h"
#include "core/WireText.h"
#include "game/Game.h"
#include "game/GameMessages.h"
#include "game/GameWindows.h"
#include "input/ClientCommands.h"
#include "input/InputCompletion.h"
#include "login/ServerLink.h"
#include "panels/CommandsPanel.h"
#include "panels/EquipmentPanel.h"
#include "panels/GamePanels.h"
#include "panels/InventoryPanel.h"
#include "panels/RoomObjectsPanel.h"
#include "panels/SpellsPanel.h"
#include "panels/StatusPanel.h"
#include "platform/Dialogs.h"
#include "platform/Ending.h"
#include "sound/SoundAndMusic.h"
#include "text/TextWindow.h"
#include "voice/GameVoice.h"

namespace gr {

void Game::ScheduleWorker() {
    // Only an idle timer is started, so many callers can ask for a tick without restarting one
    // that is already pending.
    if (WorkerEnabled && !Worker->isActive()) Worker->start();
}

void Game::Worker_Timer() {
    // InWorkerTick refuses to re-enter while a tick is still dispatching, as when an event loop
    // runs inside Dispatch and this timer fires again.
    if (!WorkerEnabled || Ended() || InWorkerTick) return;
    InWorkerTick = true;
    // DispatchTick takes messages from the incoming queue and hands each one to this callback; the
    // callback's answer says whether the tick may take another.
    DispatchTick(app.Wire.InQueue, CurrentMessage, [this](const std::string& m) {
        Dispatch(m);
        // A tick that a message box interrupted while the session dropped takes nothing more: what is queued
        // by then belongs to the next session.
        return !Ended() && WorkerEnabled;
    });
    InWorkerTick = false;
    // Receiving resumes after each tick that leaves the game running.
    if (app.link && !Ended()) app.link->ResumeReceiving(); // the tick made room
    // Messages left when the tick stops schedule another tick rather than looping here.
    if (!Ended() && app.Wire.InQueue.HasMessages()) ScheduleWorker();
}

void Game::Dispatch(const std::string& message) {
    const GameKeyword keyword = ClassifyGameMessage(message);
    // The keyword's value is copied once, so each handler below gets its own string.
    const std::string value(keyword.Value);
    switch (keyword.Kind) {
    case GameMessage::TMD:
        PrintLine(value);
        break;
    case GameMessage::CLS:
        TD->ClearText();
        break;
    case GameMessage::Browse:
        if (!BrowserWindow) {
            // The browser window has no parent and is made only once; later Browse messages reuse
            // it.
            BrowserWindow = std::make_unique<Web_Browser>();
            WatchWindow(BrowserWindow.get());
        }
        BrowserWindow->Navigate(FromWire(value));
        BrowserWindow->show();
        break;
    case GameMessage::ABOUT:
        // The about text is bounded and kept in the session before it is shown.
        app.Session.AboutText = BoundText(value, kMaxLabelBytes);
        if (!About) {
            About = std::make_unique<AboutWindow>(this);
            WatchWindow(About.get());
        }
        About->ShowText(FromWire(app.Session.AboutText));
        break;
    case GameMessage::Sysop:
        app.Session.SysopMode = true;
        break;
    case GameMessage::OFFLINE:
        Offline(value);
        break;
    case GameMessage::MacLock:
        app.Machine.RecordBan();
        break;
    case GameMessage::DayBan:
        app.Machine.RecordDayBan(FromWire(value));
        break;
    case GameMessage::Monitor:
        SendToServer(History.MonitorAnswer(value));
        break;
    case GameMessage::KBA:
        // Each KBA flips the toggle between 0 and 1 and sends the new state: from 0 it becomes 1
        // and sends "Update1", and the next KBA sends "Update0".
        UpdateToggle = UpdateToggle == 1 ? 0 : 1;
        SendToServer(UpdateToggle == 1 ? "Update1" : "Update0");
        break;
    case GameMessage::VoiceChat:
        Voice->Request(value);
        break;
    case GameMessage::PageReply:
        // The next reply is prepared as a page command: "/p ", the value through Echo, and a
        // trailing space for the player's text.
        ReplyText = "/p " + Echo(value) + " ";
        break;
    case GameMessage::PING:
        Commands->PingAnswered();
        break;
    case GameMessage::MID:
        SendToServer("MachineID" + Echo(value) + "/" + ToWire(app.Machine.MachineIdentifier()));
        break;
    // Each panel message goes to its panel.
    case GameMessage::PLA:
        Panels->RoomPanel->PLA(value);
        // Input completion is refreshed from the room panel right after that panel takes the new
        // list.
        Completion->RoomObjects(RoomObjectNames(Panels->RoomPanel->RoomObjects));
        break;
    case GameMessage::Inventory:
        Panels->InventPanel->Inventory(value);
        break;
    case GameMessage::MainCommands:
        Panels->ComPanel->MainCommands(value);
        break;
    case GameMessage::Equipment:
        Panels->EquipPanel->Equipment(value);
        break;
    case GameMessage::OtherEquipment:
        Panels->EquipPanel->OtherEquipment(value);
        break;
    case GameMessage::SL:
        Panels->SpellPanel->SL(value);
        break;
    // The status values go to the status panel.
    case GameMessage::Stamina:
    case GameMessage::XPChange:
    case GameMessage::LevelChange:
    case GameMessage::GoldChange:
    case GameMessage::BankGoldChange:
    case GameMessage::HPChange:
    case GameMessage::MainArmorChange:
    case GameMessage::StChg:
        // The status panel gets the kind and the whole message as well as its value.
        Panels->Status->Receive(keyword.Kind, message, value);
        break;
    case GameMessage::Sound:
        Audio->Sound(value);
        break;
    case GameMessage::Music:
        Audio->Music(value);
        break;
    // The program check is not made here.
    case GameMessage::PROC:
    case GameMessage::None:
        break;
    }
}

void Game::Offline(const std::string& text) {
    // The link closes before the message box shows. WorkerEnabled is cleared before End, so
    // Worker_Timer's callback stops taking queued messages.
    if (app.link) app.link->CloseComline();
    app.platform.dialogs.Message(FromWire(text));
    ImStillOn->stop();
    Audio->StopAll();
    // The program ends at once.
    WorkerEnabled = false;
    app.platform.ending.End();
}

} // namespace gr
