// The login window's connection: connecting and logging in, sending, receiving, the server's closing.
#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QTcpSocket>
#include <QTimer>
#include <string>
#include <utility>
#include <vector>

#include "app/App.h"
#include "core/Cipher.h"
#include "core/CodePage.h"
#include "core/Numbers.h"
#include "core/OutgoingText.h"
#include "core/RunTimeError.h"
#include "core/WireText.h"
#include "game/Game.h"
#include "login/AccountDisplay.h"
#include "login/PasswordBox.h"
#include "login/AniPics.h"
#include "login/ImageButton.h"
#include "login/Lodge.h"
#include "platform/Dialogs.h"
#include "platform/Ending.h"

namespace gr {

const QString Lodge::ResolutionMessage = QStringLiteral(
    "Your computer is set to a resolution of 640x480, please increase it to at least 800x600 in the display "
    "control panel for optimal game playing.");

// The player logs in by hand: any reconnecting by itself stops.
void Lodge::Login_Click(int index) {
    StopReconnecting();
    ConnectAndLogin(index);
}

void Lodge::Logon_Click() {
    StopReconnecting();
    ConnectAndLogin(0);
}

void Lodge::ResetLoginDisplay() {
    Connecting->hide();
    ConnectingTimer->stop();
    ConStatus->hide();
    Login[0]->show();
    Login[1]->show();
    PendingAction = 0;
}

void Lodge::ConnectAndLogin(int mode) {
    if (Ended() || Waiting) return;
    Dialogs& dialogs = app.platform.dialogs;
    if (app.Machine.HasBanRecord()) {
        dialogs.Message(QStringLiteral("This machine has been banned, you must have been pretty bad to deserve this."));
        app.platform.ending.End();
        return;
    }
    if (UserName->text().isEmpty() || Password->Secret().isEmpty()) {
        dialogs.Message(mode == 1 ? QStringLiteral("To create an account type the username and password you want "
                                                   "above, then click again.")
                                  : QStringLiteral("To login to your account, type the username and password in "
                                                   "above, then click again."));
        return;
    }
    Login[0]->hide();
    Login[1]->hide();
    LoginTimer->stop();
    CreateAccountTimer->stop();
    ConnectingFrame = 0;
    Connecting->setPixmap(AniPics::Get().ConnectingAni.front());
    Connecting->show();
    ConnectingTimer->start();
    ConStatus->show();

    if (ComlineConnected()) {
        if (mode == 0 && ScreenIs640x480()) dialogs.Message(ResolutionMessage);
        if (Ended()) return;
        const std::string keyword = mode == 1 ? "AccountAddd" : "AccountLoad";
        if (!SendToServer(keyword + ToWire(UserName->text()) + "/" + ToWire(Password->Secret()))) return;
        ConStatus->setText(QStringLiteral("Login Info Sent"));
        return;
    }

    PendingAction = mode + 1;
    CloseComline();
    const auto port = WholeNumber(ToWire(SpecialPort->text()));
    ConStatus->setText(QStringLiteral("Connecting to Server"));
    if (port && *port > 0 && *port < 65536) {
        Comline->connectToHost(SpecialIP->text(), static_cast<quint16>(*port));
        // Wait for the connection with the event loop running, so that socket events, timers and the
        // dispatcher go on meanwhile. A refused or unknown host ends the wait at once.
        QEventLoop loop;
        QTimer limit;
        limit.setSingleShot(true);
        connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        connect(Comline, &QTcpSocket::connected, &loop, &QEventLoop::quit);
        connect(Comline, &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
        limit.start(ConnectWaitMs);
        Waiting = true;
        ConnectLoop = &loop;
        if (Comline->state() != QAbstractSocket::UnconnectedState) loop.exec();
        ConnectLoop = nullptr;
        Waiting = false;
        if (Ended()) return;
        if (std::exchange(ConnectAbandoned, false)) return; // the player cancelled reconnecting meanwhile
    }
    if (ComlineConnected()) {
        // The log-in itself goes out when the server's key arrives.
        if (ConStatus->text() == QLatin1String("Connecting to Server"))
            ConStatus->setText(QStringLiteral("Connection Established"));
        return;
    }
    if (Reconnecting()) {
        CloseComline();
        ScheduleReconnect();
        return;
    }
    dialogs.Message(QStringLiteral("Server could not be found, try clicking 'Alternate DNS/Port' on the options "
                                   "menu, or try again shortly."));
    if (Ended()) return;
    ResetLoginDisplay();
    ConStatus->setText(QStringLiteral("Server not found"));
    CloseComline();
}

bool Lodge::ComlineConnected() const { return Comline->state() == QAbstractSocket::ConnectedState; }

QString Lodge::AccountName() const { return UserName->text(); }
QString Lodge::AccountPassword() const { return Password->Secret(); }
void Lodge::SetAccountPassword(const QString& password) { Password->SetSecret(password); }
int Lodge::ServerIndex() const { return ServerChoice->currentIndex(); }
QString Lodge::LocalAddress() const { return Comline->localAddress().toString(); }

void Lodge::WhenMessagesQueued(QObject* receiver, std::function<void()> ready) {
    connect(this, &Lodge::messagesQueued, receiver, std::move(ready));
}

void Lodge::CloseComline() {
    const QSignalBlocker quiet(Comline);
    if (Comline->state() == QAbstractSocket::ConnectedState) {
        // What was sent is delivered before the connection goes (the answer just before "OFFLINE", say):
        // the socket writes what it still holds, then closes; a peer that does not read is given up on.
        Comline->disconnectFromHost();
        if (Comline->state() != QAbstractSocket::UnconnectedState) Comline->waitForDisconnected(CloseWaitMs);
    }
    Comline->abort();
    // The key and any unfinished batch belonged to that connection: the next one starts clean, and sends
    // nothing before its own "KEYCODE".
    app.Wire.CipherKey.clear();
    Receiver.Reset();
}

bool Lodge::SendToServer(const std::string& message) {
    if (Ended()) return false;
    if (!ComlineConnected()) {
        app.platform.dialogs.Message(QStringLiteral("Not connected, can't send data."));
        app.platform.ending.End();
        return false;
    }
    WireState& wire = app.Wire;
    if (wire.CipherKey.empty()) {
        CloseComline();
        Connecting->hide();
        ConnectingTimer->stop();
        ConStatus->hide();
        Login[0]->show();
        Login[1]->show();
        return false;
    }
    // Whatever a player typed reaches this point on one path or another (chat, account dialogs, names,
    // macros); only a sysop may send a terminator inside a message.
    std::string bytes = EncipherForWire(wire.Tables, wire.CipherKey,
                                        app.Session.SysopMode ? message : WithoutTerminators(message),
                                        app.platform.random);
    bytes += "%$";
    Comline->write(bytes.data(), static_cast<qint64>(bytes.size()));
    return true;
}

void Lodge::Comline_DataArrival() {
    if (Ended()) return;
    InQueue& queue = app.Wire.InQueue;
    // At the queue's bound the rest waits in the assembler, in order, and nothing more is read: the
    // socket's bounded buffer fills and the server has to wait. The dispatcher makes room and calls
    // ResumeReceiving; so a flood costs time, never memory nor a message.
    // A message that can never fit is dropped, and said so: waiting for room that never comes would stop
    // all receiving for good.
    std::vector<std::size_t> tooLarge;
    const MessageTaker take = [&queue, &tooLarge](std::string_view message) {
        if (queue.Put(message)) return true;
        if (CanEverQueue(message)) return false;
        tooLarge.push_back(message.size());
        return true;
    };
    try {
        if (Receiver.Drain(take) && Comline->bytesAvailable() > 0) {
            const QByteArray received = Comline->readAll();
            Receiver.Take(std::string_view(received.constData(), std::size_t(received.size())), take);
        }
    } catch (const std::exception&) {
        // Out of memory while decompressing: what was queued stays queued.
    }
    if (app.game)
        for (const std::size_t bytes : tooLarge)
            app.game->PrintSystemLine("A message of " + std::to_string(bytes) +
                                      " bytes from the server was too large to handle and was dropped.");
    if (queue.HasMessages()) emit messagesQueued();
}

void Lodge::ResumeReceiving() {
    if (Ended()) return;
    if (Receiver.HasBacklog() || Comline->bytesAvailable() > 0) Comline_DataArrival();
}

void Lodge::Comline_Close() {
    if (Ended()) return;
    // Whatever arrived before the close is still handled.
    if (Comline->bytesAvailable() > 0) Comline_DataArrival();
    Dialogs& dialogs = app.platform.dialogs;
    if (app.Wire.CharacterDeleted == 1) {
        dialogs.Message(QStringLiteral("Your character has been deleted."));
    } else if (!GameWindow) {
        if (Reconnecting()) {
            ScheduleReconnect(); // a try's connection dropped before play: the next try
            return;
        }
        dialogs.Message(QStringLiteral("Connection dropped by remote host."));
    } else {
        // The session is over whatever the player chooses: its timers, its dispatcher, its sound and its
        // voice stop now, and nothing is sent while the box waits, however long the player takes.
        GameWindow->ConnectionLost(); // from here the game window sends nothing
        if (app.GetSetting(QStringLiteral("Reconnect_Automatically")) == QLatin1String("1")) {
            QTimer::singleShot(0, this, [this] {
                if (Ended()) return;
                LeaveDroppedSession();
                // A session that dropped soon after it began goes on counting the tries that led to it: a
                // server that lets the character in and drops it at once is not tried for ever.
                ReconnectTry =
                    std::chrono::steady_clock::now() - SessionSince < kShortSession ? TriesCarried : 0;
                ScheduleReconnect();
            });
            return;
        }
        if (dialogs.Offer(QStringLiteral("Connection dropped by remote host."),
                          QStringLiteral("&Reconnect"))) {
            // During play the player may log in again at once; OK ends, as it always has. The socket is
            // reused once its own closing has been handled.
            QTimer::singleShot(0, this, [this] {
                if (!Ended()) Reconnect();
            });
            return;
        }
    }
    app.platform.ending.End();
}

} // namespace gr
