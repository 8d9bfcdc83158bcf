#pragma once
// The server connection as every window after the login window uses it: sending a message, closing, the
// log-in that was typed (for a second client and for changing the password), the address this client
// reaches the server from, and word when messages were queued. The login window owns the connection and
// gives it out through this, so the windows it opens need not know the login window.
#include <QString>
#include <functional>
#include <string>

class QObject;

namespace gr {

class ServerLink {
  public:
    // Enciphers and sends one message. False when nothing was sent (no key yet, or not connected, in which
    // case the application has ended).
    virtual bool SendToServer(const std::string& message) = 0;
    // Closes the connection from our side.
    virtual void CloseComline() = 0;
    virtual QString AccountName() const = 0;
    virtual QString AccountPassword() const = 0;
    virtual void SetAccountPassword(const QString& password) = 0;
    virtual int ServerIndex() const = 0;
    virtual QString LocalAddress() const = 0;
    // Calls ready (in receiver's thread, while receiver lives) whenever messages were put into the queue.
    virtual void WhenMessagesQueued(QObject* receiver, std::function<void()> ready) = 0;
    // A dispatcher made room in the queue: what waits for room goes in, and reading goes on.
    virtual void ResumeReceiving() = 0;

  protected:
    ~ServerLink() = default;
};

} // namespace gr
