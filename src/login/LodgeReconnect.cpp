// Reconnecting after a connection dropped during play: the dropped session goes, the login window logs in
// again with this run's account, password and server, and the account manager enters the same character;
// at the player's choice, or by itself ("Reconnect Automatically").
#include "login/Lodge.h"

#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include "app/App.h"
#include "core/CodePage.h"
#include "core/WireText.h"
#include "game/Game.h"
#include "login/AccountDisplay.h"
#include "login/ReconnectRules.h"

namespace gr {

void Lodge::ForgetDroppedGames() {
    if (DroppedGames.empty()) return;
    if (QThread::currentThread()->loopLevel() > BaseLoopLevel) {
        // A dialog's or menu's loop is still running: later, from the outer loop.
        QTimer::singleShot(50, this, &Lodge::ForgetDroppedGames);
        return;
    }
    // Deleted once control is back in this loop: a tick of its dispatcher may be what showed the box.
    for (auto& game : DroppedGames)
        game.release()->deleteLater();
    DroppedGames.clear();
}

void Lodge::Reconnect() {
    LeaveDroppedSession();
    ConnectAndLogin(0);
}

void Lodge::LeaveDroppedSession() {
    if (GameWindow) {
        GameWindow->Disconnected();
        DroppedGames.push_back(std::move(GameWindow));
        ForgetDroppedGames();
    }
    // The key, any half batch and the queue belonged to the dropped connection.
    CloseComline();
    app.Wire.InQueue.Clear();
    app.Wire.CharacterDeleted = 0;
    app.Account.CritTable = EmptyCritGrid();
    app.Account.CritView = EmptyCritGrid();
    app.Session.AutoPlayCharacter = LowerCase(app.Session.CharacterName);
    app.accountDisplay->hide();
    WorkerEnabled = true;
    ResetLoginDisplay();
    show();
    activateWindow();
}

void Lodge::ScheduleReconnect() {
    const auto wait = ReconnectDelaySeconds(++ReconnectTry);
    if (!wait) {
        StopReconnecting(QStringLiteral("Could not reconnect after %1 tries.").arg(kMaxReconnectTries));
        return;
    }
    ReconnectSecondsLeft = *wait;
    // The login window says it, also when the drop came while the account manager showed.
    if (app.accountDisplay) app.accountDisplay->hide();
    if (!isVisible()) show();
    ResetLoginDisplay();
    ConStatus->setText(FromWire(ReconnectStatus(ReconnectTry, ReconnectSecondsLeft)));
    ConStatus->show();
    CancelReconnect->show();
    ReconnectTimer->start(ReconnectSecondMs);
}

void Lodge::ReconnectTick() {
    if (Ended() || !Reconnecting()) return;
    if (--ReconnectSecondsLeft > 0) {
        ConStatus->setText(FromWire(ReconnectStatus(ReconnectTry, ReconnectSecondsLeft)));
        ReconnectTimer->start(ReconnectSecondMs);
        return;
    }
    ConnectAndLogin(0); // a failure schedules the next try
}

void Lodge::StopReconnecting(const QString& status) {
    if (ReconnectTimer) ReconnectTimer->stop();
    if (!Reconnecting() && status.isEmpty()) return;
    ReconnectTry = 0;
    CancelReconnect->hide();
    if (status.isEmpty()) return;
    if (ConnectLoop) {
        ConnectAbandoned = true; // the wait for a connection ends now, and says nothing
        ConnectLoop->quit();
    }
    CloseComline();
    ResetLoginDisplay();
    ConStatus->setText(status);
    ConStatus->show();
}

} // namespace gr
