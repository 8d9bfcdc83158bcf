// The client's own slash commands: the calculator, the player timer and the ping.
#include "input/ClientCommands.h"

#include <QTimer>

#include "core/WireText.h"
#include "input/Calculator.h"

namespace gr {

namespace {
constexpr double kPingTimeoutMs = 20000;
} // namespace

ClientCommands::ClientCommands(Host host, QObject* parent) : QObject(parent), Window(std::move(host)) {
    CheckTimer = new QTimer(this);
    // The check's interval comes from PlayerTimer; the timer runs only while RunTimer has started
    // it.
    CheckTimer->setInterval(PlayerTimer::CheckTimerIntervalMs);
    connect(CheckTimer, &QTimer::timeout, this, &ClientCommands::CheckTimer_Timer);
}

void ClientCommands::RunCalculator(const std::string& argument) {
    Window.Print(Calculate(argument).Print);
}

void ClientCommands::RunTimer(const std::string& argument) {
    const PlayerTimer::CommandResult result = Timer.Command(argument);
    Window.Print(result.Print);
    // PlayerTimer decides whether its command starts or stops the check; any other result leaves
    // the check as it was.
    if (result.CheckTimer == PlayerTimer::CheckTimerChange::Start)
        CheckTimer->start();
    else if (result.CheckTimer == PlayerTimer::CheckTimerChange::Stop)
        CheckTimer->stop();
}

void ClientCommands::CheckTimer_Timer() {
    const PlayerTimer::TickResult tick = Timer.Tick();
    if (!tick.MessageBox) return;
    // Stopped before the box opens: the box runs the event loop, and a running timer would open more.
    CheckTimer->stop();
    Window.Message(FromWire(*tick.MessageBox));
}

void ClientCommands::Ping() {
    // A second ping within 20000 ms of the first is refused. After that the old one counts as lost
    // and a new one starts.
    if (PingInProgress) {
        PingClock.StopTimer();
        double elapsed = 0;
        PingClock.ElapsedMs(elapsed);
        if (elapsed <= kPingTimeoutMs) {
            Window.Print("A Ping is currently in progress, please wait for the result (timeout is 20s).");
            return;
        }
        PingInProgress = false;
    }
    PingInProgress = true;
    PingClock.StartTimer();
    Window.Send("PING");
}

void ClientCommands::PingAnswered() {
    PingClock.StopTimer();
    double elapsed = 0;
    PingClock.ElapsedMs(elapsed);
    // The elapsed time is cut to whole milliseconds, so 153.7 prints as 153.
    Window.PrintLine("{00c000{You have a ping of {0000ff{" + std::to_string(static_cast<long long>(elapsed)) +
                     "{00c000{ms to the server.");
    PingInProgress = false;
}

} // namespace gr
