#pragma once
// The slash commands that the client answers itself, beside the macros: "/calc", "/timer" with its
// check every second and its message box, and "/ping" with the server's answer.
#include <QObject>
#include <QString>
#include <functional>
#include <string>

#include "core/PrecisionTimer.h"
#include "input/PlayerTimer.h"

class QTimer;

namespace gr {

class ClientCommands final : public QObject {
    Q_OBJECT
  public:
    // What they need from the window around them: a message to the server, a line in the game text
    // (printed as the server's lines are), a system line, and a message box.
    struct Host {
        std::function<bool(const std::string&)> Send;
        std::function<void(const std::string&)> PrintLine;
        std::function<void(const std::string&)> Print;
        std::function<void(const QString&)> Message;
    };

    ClientCommands(Host host, QObject* parent);

    void RunCalculator(const std::string& argument); // after "/calc "
    void RunTimer(const std::string& argument);      // after "/timer "
    void Ping();
    void PingAnswered(); // "PING" back from the server
    void CheckTimer_Timer();

    PlayerTimer Timer;
    QTimer* CheckTimer = nullptr; // the running timer's check, once a second while one runs
    bool PingInProgress = false;
    ClassPrecisionTimer PingClock;

  private:
    Host Window;
};

} // namespace gr
