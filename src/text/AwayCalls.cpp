/*
 * Calls the player back from one shown line: while on and the window is inactive, a line that
 * calls them marks the window urgent and then notifies.
 */
#include "text/AwayCalls.h"

#include <QApplication>
#include <QWidget>

#include "core/WireText.h"
#include "platform/DesktopNotifier.h"
#include "text/CallRules.h"

namespace gr {

AwayCalls::AwayCalls(QWidget* window_, std::function<Notifier&()> notifier_,
                     std::function<QString()> character_, QObject* parent)
    : QObject(parent), window(window_), notifier(std::move(notifier_)), character(std::move(character_)) {}

void AwayCalls::LineShown(std::string_view shown) {
    if (!On || window->isActiveWindow()) return;
    const auto call = CallFor(shown, ToWire(character()));
    if (!call) return;
    QApplication::alert(window);
    // An unset SpokenAloud counts as not speaking, so the notification shows; the window is marked
    // urgent either way.
    if (SpokenAloud && SpokenAloud()) return;
    notifier().Notify(FromWire(call->Summary), FromWire(AsNotificationText(call->Body)));
}

} // namespace gr
