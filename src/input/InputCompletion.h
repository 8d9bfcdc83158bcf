#pragma once
// Tab in the input line completes a name (NameCompletion), Shift+Tab goes back through the candidates, and
// any other key keeps the choice. The names come from the game text (who spoke or paged, who a "/who"
// answer lists) and from the room's objects. Tab with nothing to complete does nothing: the keyboard stays
// in the input line.
#include <QObject>
#include <string>
#include <string_view>
#include <vector>

#include "input/NameCompletion.h"

class QLineEdit;

namespace gr {

class InputCompletion final : public QObject {
    Q_OBJECT
  public:
    InputCompletion(QLineEdit* line, QObject* parent);

    // A line of the game text as the player reads it.
    void LineShown(std::string_view shown);
    // A line the player sent: after "/who" the lines of its answer name players.
    void Sent(std::string_view command);
    // The names of the room's objects, in the order the room lists them.
    void RoomObjects(const std::vector<std::string>& names);

    NameCompletion Names;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    static constexpr int kWhoAnswerLines = 200; // the longest "/who" answer looked at
    QLineEdit* line;
    int whoLinesLeft = 0;
};

} // namespace gr
