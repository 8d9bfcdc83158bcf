#include "input/InputCompletion.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "core/WireText.h"
#include "text/TextMarkup.h"

namespace gr {

InputCompletion::InputCompletion(QLineEdit* line_, QObject* parent) : QObject(parent), line(line_) {
    line->installEventFilter(this);
}

void InputCompletion::LineShown(std::string_view shown) {
    if (const auto speaker = ChatSpeaker(shown)) Names.Seen(*speaker);
    if (whoLinesLeft > 0) {
        --whoLinesLeft;
        if (const auto listed = WhoListed(shown)) Names.Seen(*listed);
    }
}

void InputCompletion::Sent(std::string_view command) {
    // The line as the dispatcher classifies it, in lower case: "/who", or "/who" and more words.
    if (command == "/who" || command.starts_with("/who ")) whoLinesLeft = kWhoAnswerLines;
}

void InputCompletion::RoomObjects(const std::vector<std::string>& names) {
    // The room's first object ends up the most recent.
    for (auto n = names.rbegin(); n != names.rend(); ++n)
        Names.Seen(*n);
}

bool InputCompletion::eventFilter(QObject* watched, QEvent* event) {
    if (watched != line || event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    if (!tab || key->modifiers().testFlag(Qt::ControlModifier) ||
        key->modifiers().testFlag(Qt::AltModifier)) {
        if (key->key() != Qt::Key_Shift) Names.Reset();
        return false;
    }
    const bool backwards = key->key() == Qt::Key_Backtab || key->modifiers().testFlag(Qt::ShiftModifier);
    // The code page has one byte a character, so the cursor's place is the same in both.
    const std::string text = ToWire(line->text());
    if (const auto done = Names.Complete(text, std::size_t(line->cursorPosition()), backwards)) {
        line->setText(FromWire(done->Line));
        line->setCursorPosition(int(done->Cursor));
    }
    return true; // Tab never leaves the input line
}

} // namespace gr
