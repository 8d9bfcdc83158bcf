/*
 * Sends a desktop notification as a one-way call to the freedesktop notification service, over the
 * bus given at construction (the session bus by default).
 */
#include "platform/DesktopNotifier.h"

#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace gr {

DesktopNotifier::DesktopNotifier(QDBusConnection bus_) : bus(std::move(bus_)) {}

void DesktopNotifier::Notify(const QString& summary, const QString& body) {
    if (!bus.isConnected()) return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout (-1: the service's).
    call << QStringLiteral("Gloamrest") << 0u << QStringLiteral("gloamrest") << summary << body
         << QStringList() << QVariantMap() << -1;
    // Without auto-start, no notification service is launched for this call, and send does not
    // wait for any reply.
    call.setAutoStartService(false);
    bus.send(call);
}

} // namespace gr
