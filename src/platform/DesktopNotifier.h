#pragma once
// Desktop notifications, through the desktop's notification service (the freedesktop notifications
// interface on the session bus). Sent without waiting for an answer: a slow or missing service never holds
// up the game, and without one nothing happens.
#include <QDBusConnection>
#include <QString>

namespace gr {

class Notifier {
  public:
    virtual ~Notifier() = default;
    // summary is plain text; body may be read as markup by the service (escape it first).
    virtual void Notify(const QString& summary, const QString& body) = 0;
};

class DesktopNotifier final : public Notifier {
  public:
    explicit DesktopNotifier(QDBusConnection bus = QDBusConnection::sessionBus());
    void Notify(const QString& summary, const QString& body) override;

  private:
    QDBusConnection bus;
};

} // namespace gr
