#include "login/PasswordBox.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QRegularExpression>

namespace gr {

namespace {
// What a paste gives a one-line box: the clipboard's first line.
QString FirstLine(const QString& text) {
    const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    return end < 0 ? text : text.left(end);
}

// Whether a key press or input method would type this text: it holds no control character. Any such text
// is the box's own business and never reaches the line edit, which would insert the real characters.
bool Typed(const QString& text) {
    if (text.isEmpty()) return false;
    for (const char32_t c : text.toUcs4())
        if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return false;
    return true;
}
} // namespace

PasswordBox::PasswordBox(QWidget* parent) : QLineEdit(parent) {
    setEchoMode(QLineEdit::Password);
    setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText |
                        Qt::ImhNoAutoUppercase);
    setAcceptDrops(false);
}

void PasswordBox::SetSecret(const QString& password) {
    secret = password.left(maxLength());
    QLineEdit::setText(QString(secret.size(), kMask));
    emit secretChanged(secret);
}

void PasswordBox::InsertSecret(const QString& text) {
    const bool selected = hasSelectedText();
    const int start = selected ? selectionStart() : cursorPosition();
    const int replaced = selected ? selectionLength() : 0;
    const int before = int(QLineEdit::text().size());
    QLineEdit::insert(QString(text.size(), kMask)); // as long as maxLength allows
    const int inserted = int(QLineEdit::text().size()) - (before - replaced);
    secret = secret.left(start) + text.left(std::max(0, inserted)) + secret.mid(start + replaced);
    emit secretChanged(secret);
}

void PasswordBox::FollowRemoval(int lengthBefore) {
    // Whatever the line edit removed (a character either side of the cursor, the selection, a word, to
    // either end), the cursor stands where the removed characters stood.
    const int removed = lengthBefore - int(QLineEdit::text().size());
    secret.remove(cursorPosition(), removed);
    emit secretChanged(secret);
}

void PasswordBox::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste)) {
        InsertSecret(FirstLine(QGuiApplication::clipboard()->text()));
        event->accept();
        return;
    }
    // The line edit's undo and redo would bring back mask characters without the password's.
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        event->accept();
        return;
    }
    if (Typed(event->text())) {
        const Qt::KeyboardModifiers mods = event->modifiers();
        if (mods & (Qt::AltModifier | Qt::MetaModifier)) {
            // A shortcut that no shortcut took: it types nothing (the line edit would type it).
            event->accept();
            return;
        }
        if (!(mods & Qt::ControlModifier)) {
            InsertSecret(event->text());
            event->accept();
            return;
        }
        // With Ctrl alone the line edit's own keys (select all, word by word) type nothing: on below.
    }
    const int before = int(QLineEdit::text().size());
    QLineEdit::keyPressEvent(event);
    const int after = int(QLineEdit::text().size());
    if (after < before) {
        FollowRemoval(before);
    } else if (after > before) {
        // Nothing else inserts; should anything, the box starts again empty rather than send a wrong
        // password.
        SetSecret(QString());
    }
}

void PasswordBox::inputMethodEvent(QInputMethodEvent* event) {
    // Only what the input method commits is taken; its preview is never shown in the box.
    if (Typed(event->commitString())) InsertSecret(event->commitString());
    event->accept();
}

void PasswordBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton) { // the selection's paste, below
        event->accept();
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void PasswordBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton) {
        const QClipboard* clipboard = QGuiApplication::clipboard();
        if (clipboard->supportsSelection()) InsertSecret(FirstLine(clipboard->text(QClipboard::Selection)));
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void PasswordBox::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* paste = menu.addAction(QStringLiteral("&Paste"));
    paste->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
    connect(paste, &QAction::triggered, this,
            [this] { InsertSecret(FirstLine(QGuiApplication::clipboard()->text())); });
    QAction* all = menu.addAction(QStringLiteral("Select &All"));
    all->setEnabled(!Secret().isEmpty());
    connect(all, &QAction::triggered, this, &QLineEdit::selectAll);
    menu.exec(event->globalPos());
}

} // namespace gr
