/*
 * Caps the length of message box text and shows the real Qt message boxes behind Dialogs. Every
 * box has the application's title, the active window as parent and plain-text formatting.
 */
#include "platform/Dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "core/BoundText.h"

namespace gr {

const QString Dialogs::CutMark = QString::fromLatin1(kCutMark.data(), qsizetype(kCutMark.size()));

QString Dialogs::Bounded(const QString& text) {
    // The cut falls at whichever comes first: kMaxChars, or the newline that would start line
    // kMaxLines + 1. For example, 50 short lines are cut at their 40th newline, so 40 lines remain
    // and CutMark follows.
    qsizetype cut = text.size() > kMaxChars ? kMaxChars : -1;
    int lines = 1;
    for (qsizetype i = 0; i < text.size() && (cut < 0 || i < cut); ++i) {
        if (text[i] == QLatin1Char('\n') && ++lines > kMaxLines) {
            cut = i;
            break;
        }
    }
    return cut < 0 ? text : text.left(cut) + CutMark;
}

namespace {
QWidget* Parent() {
    // When no window is active this is null, and the box then has no parent.
    return QApplication::activeWindow();
}

int Show(const QString& text, QMessageBox::StandardButtons buttons,
         QMessageBox::Icon icon = QMessageBox::NoIcon) {
    QMessageBox box(icon, QStringLiteral("Gloamrest"), text, buttons, Parent());
    // Server text is shown as it stands: never taken as markup, which could load pictures from local paths.
    box.setTextFormat(Qt::PlainText);
    return box.exec();
}
} // namespace

void MessageBoxDialogs::ShowMessage(const QString& text) {
    Show(text, QMessageBox::Ok);
}

bool MessageBoxDialogs::ShowQuestion(const QString& text) {
    return Show(text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool MessageBoxDialogs::ShowOffer(const QString& text, const QString& action) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Gloamrest"), text, QMessageBox::Ok, Parent());
    box.setTextFormat(Qt::PlainText);
    QPushButton* offered = box.addButton(action, QMessageBox::AcceptRole);
    // OK stays both the default and the Escape button, so only a click on the offered button
    // returns true.
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
    return box.clickedButton() == offered;
}

void MessageBoxDialogs::ShowWarning(const QString& text) {
    Show(text, QMessageBox::Ok, QMessageBox::Warning);
}

} // namespace gr
