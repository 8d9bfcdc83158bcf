/*
 * Three modal account dialogs share one button row, and OK runs the dialog's Submit. The dialog
 * closes only when Submit returns true, so a refused entry stays open to be corrected. Each Submit
 * checks its input and sends one prefixed message through app.link. After a successful send it
 * updates what the client holds: the password kept by the link, or, through ForgetCharacter, the
 * departed character's settings and macro files.
 */
#include "login/AccountDialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/App.h"
#include "core/BoundText.h"
#include "core/WireText.h"
#include "login/AccountRecords.h"
#include "login/PasswordBox.h"
#include "login/ServerLink.h"
#include "platform/Dialogs.h"

namespace gr {

namespace {
// OK and Cancel under the form; OK runs submit and closes the dialog when it is done.
template <typename D> void AddButtons(D* dialog, QFormLayout* form, const QString& okText) {
    // The template needs only a QDialog with a Submit that returns bool.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(okText);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, [dialog] {
        // Submit returning false leaves the dialog open with what was typed.
        if (dialog->Submit()) dialog->accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
}

// The refusals carry the server's error keyword in front; the player reads only the sentence.
QString Readable(const std::string& refusal) {
    // A refusal that does not start with the keyword is shown whole; "AccountErrorToo short."
    // shows as "Too short.".
    constexpr std::string_view keyword = "AccountError";
    const std::string_view text = std::string_view(refusal).starts_with(keyword)
                                      ? std::string_view(refusal).substr(keyword.size())
                                      : std::string_view(refusal);
    return FromWire(text);
}
} // namespace

ChangePasswordDialog::ChangePasswordDialog(App& app_, QWidget* parent) : QDialog(parent), app(app_) {
    setWindowTitle(QStringLiteral("Change Password - Gloamrest"));
    setMinimumWidth(380);
    auto* form = new QFormLayout(this);
    NewPassword = new PasswordBox(this);
    ConfirmPassword = new PasswordBox(this);
    form->addRow(new QLabel(QStringLiteral("At least 10 characters, 2 of them numbers."), this));
    form->addRow(QStringLiteral("New password:"), NewPassword);
    form->addRow(QStringLiteral("Type it again:"), ConfirmPassword);
    NewPassword->setAccessibleName(QStringLiteral("New password"));
    ConfirmPassword->setAccessibleName(QStringLiteral("Type the new password again"));
    AddButtons(this, form, QStringLiteral("Change"));
}

bool ChangePasswordDialog::Submit() {
    const std::string password = ToWire(NewPassword->Secret());
    // PasswordRefusal returns text only when the pair is refused; the message is shown and the
    // dialog stays open.
    if (const auto refusal = PasswordRefusal(password, ToWire(ConfirmPassword->Secret()))) {
        app.platform.dialogs.Message(Readable(*refusal));
        return false;
    }
    // A failed send still closes the dialog, but the link keeps its old password, so later log-ins
    // use the one the server still has.
    if (!app.link->SendToServer("AccountChangePass" + password)) return true;
    // From now on the account has this password: "Refresh" and every later log-in of the run use it. The
    // client keeps the password nowhere else (the settings hold only the account name).
    app.link->SetAccountPassword(FromWire(password));
    return true;
}

ChangeEmailDialog::ChangeEmailDialog(App& app_, QWidget* parent) : QDialog(parent), app(app_) {
    setWindowTitle(QStringLiteral("Change E-mail - Gloamrest"));
    setMinimumWidth(380);
    auto* form = new QFormLayout(this);
    // The server's address is cut to kMaxTitleBytes before it is shown.
    CurrentEmail = new QLabel(FromWire(BoundText(app.Account.AccountEmail, kMaxTitleBytes)), this);
    CurrentEmail->setTextFormat(Qt::PlainText); // the server's text, never markup
    NewEmail = new QLineEdit(this);
    form->addRow(QStringLiteral("Current address:"), CurrentEmail);
    form->addRow(QStringLiteral("New address:"), NewEmail);
    CurrentEmail->setAccessibleName(QStringLiteral("Current address"));
    NewEmail->setAccessibleName(QStringLiteral("New address"));
    AddButtons(this, form, QStringLiteral("Change"));
}

bool ChangeEmailDialog::Submit() {
    // Spaces around the address are trimmed first, so an entry of blanks alone counts as empty.
    const std::string address = ToWire(NewEmail->text().trimmed());
    if (address.empty()) {
        app.platform.dialogs.Message(QStringLiteral("Type the new e-mail address first."));
        return false;
    }
    // The send's result is not checked: the dialog closes either way.
    app.link->SendToServer("AccountChangeEmail" + address);
    return true;
}

DeleteCharacterDialog::DeleteCharacterDialog(App& app_, QWidget* parent) : QDialog(parent), app(app_) {
    setWindowTitle(QStringLiteral("Delete Character - Gloamrest"));
    setMinimumWidth(320);
    auto* form = new QFormLayout(this);
    Character = new QComboBox(this);
    // Only records whose first field, the name, is not empty are offered.
    for (const auto& record : app.Account.CritTable)
        if (!record[0].empty()) Character->addItem(FromWire(record[0]));
    form->addRow(QStringLiteral("Character:"), Character);
    Character->setAccessibleName(QStringLiteral("Character to delete"));
    AddButtons(this, form, QStringLiteral("Delete"));
}

void ForgetCharacter(App& app, const std::string& character) {
    // Each per-character setting key goes, then each macro file named for the character, taken
    // relative to the data folder.
    for (const auto& key : CharacterSettingKeys(character))
        app.RemoveSetting(FromWire(key));
    // Only names that stay inside the data folder reach the file system.
    for (const auto& file : MacroFileNames(character))
        QFile::remove(QDir(app.DataFolder).filePath(FromWire(file)));
}

bool DeleteCharacterDialog::Submit() {
    const QString name = Character->currentText();
    // With no characters in the list there is nothing to delete: the dialog just closes.
    if (name.isEmpty()) return true;
    // Answering no keeps the dialog open, so another character can be chosen.
    if (!app.platform.dialogs.Ask(QStringLiteral("Delete ") + name +
                                  QStringLiteral(" for good? A deleted character cannot be brought back.")))
        return false;
    // When the message cannot be sent, the dialog closes and nothing held on this machine is
    // removed.
    if (!app.link->SendToServer("AccountDeleteCrit" + ToWire(name))) return true;
    ForgetCharacter(app, ToWire(name));
    // The server drops the connection next; the closing then says why.
    app.Wire.CharacterDeleted = 1;
    return true;
}

} // namespace gr
