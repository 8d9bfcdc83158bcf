#pragma once
// Calling the player back: while the game window is not the active window, a line of the game text that
// calls the player (a page, a tell, or chat with the character's name) marks the window urgent for the
// window manager and shows a desktop notification of who called and what they said. "Notify When Away" in
// the Options menu switches it (remembered, on at first).
#include <QObject>
#include <QString>
#include <functional>
#include <string_view>

class QAction;
class QWidget;

namespace gr {

class Notifier;

class AwayCalls final : public QObject {
    Q_OBJECT
  public:
    AwayCalls(QWidget* window, std::function<Notifier&()> notifier, std::function<QString()> character,
              QObject* parent);
    // A line of the game text as the player reads it.
    void LineShown(std::string_view shown);
    bool On = true;                      // "Notify When Away"
    // While the game speaks its lines, the call is heard as its line; a notification would be read out a
    // second time by the screen reader, so the window is only marked urgent.
    std::function<bool()> SpokenAloud;
    QAction* Notify_When_Away = nullptr; // its menu item, which the window's Options menu holds

  private:
    QWidget* window;
    std::function<Notifier&()> notifier;
    std::function<QString()> character;
};

} // namespace gr
