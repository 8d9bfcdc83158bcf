/*
 * The account manager window: a paged table of the account's characters with a Play button on each
 * row, play by name, sorting, transfer, and buttons that open the account dialogs. The rows come
 * from app.Account.CritView. RefreshView rebuilds CritView from CritTable using the typed filter
 * and the sort column. ShowCritPage then paints the page that starts at the scroll bar's value
 * into kVisibleRows rows of six labels, with each row's Play button and portrait. PlayCharacter
 * disables every Play button and sends the log-in, and EnablePlay and EnableTransfer undo that on
 * the buttons. Closing this window closes the link and ends the application.
 */
#include "login/AccountDisplay.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "character/CharacterTables.h"
#include "character/Makeuser.h"
#include "app/App.h"
#include "core/BoundText.h"
#include "core/Numbers.h"
#include "core/WireText.h"
#include "login/AccountDialogs.h"
#include "login/ServerLink.h"
#include "platform/Dialogs.h"
#include "platform/Ending.h"
#include "downloads/PictureStore.h"

namespace gr {

namespace {
// One height for the cells, the portraits and, 2 pixels less, the Play buttons, so all the rows
// line up.
constexpr int kRowHeight = 28;
// The rules pick widgets by object name (Back, Heading, Cell) and by the odd property, which
// BuildControls sets on each cell so that alternate rows differ in shade.
const char* const kStyle =
    "QMainWindow, QWidget#Back { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #1d1533, stop:1 #2e1f3f); }"
    "QDialog, QMessageBox { background: #241a3d; }"
    "QLabel { color: #e8e0f0; }"
    "QLabel#Heading { color: #f3d9a4; font-weight: bold; }"
    "QLabel#Cell { background: rgba(255, 255, 255, 14); border-bottom: 1px solid rgba(243, 217, 164, 40); padding-left: 6px; }"
    "QLabel#Cell[odd=\"true\"] { background: rgba(255, 255, 255, 28); }"
    "QGroupBox { color: #f3d9a4; font-weight: bold; border: 1px solid rgba(243, 217, 164, 90); border-radius: 6px;"
    " margin-top: 10px; padding-top: 8px; }"
    "QGroupBox::title { subcontrol-origin: margin; left: 10px; padding: 0 4px; }"
    "QLineEdit, QComboBox { background: #f7f2ea; color: #1d1530; border: 1px solid #8c7aa8; border-radius: 4px; padding: 2px 6px; }"
    "QPushButton { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #c48a3a, stop:1 #8a5a1f); color: #fff7e6;"
    " border: 1px solid #f3d9a4; border-radius: 5px; padding: 3px 12px; font-weight: bold; }"
    "QPushButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #dba24c, stop:1 #a06a26); }"
    "QScrollBar:vertical { background: #241a3d; width: 14px; border-radius: 6px; }"
    "QScrollBar::handle:vertical { background: #8c7aa8; border-radius: 6px; min-height: 24px; }"
    "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
    "QPushButton:disabled { background: #4a3f5c; color: #a89bbd; border-color: #6d5f85; }"
    // Whatever takes the keys shows it.
    "QLineEdit:focus, QComboBox:focus { border: 2px solid #c48a3a; padding: 1px 5px; }"
    "QPushButton:focus { border: 2px solid #fff7e6; padding: 2px 11px; }";
} // namespace

AccountDisplay::AccountDisplay(App& app_) : app(app_) {
    // The window registers itself with app before any control exists.
    app.accountDisplay = this;
    BuildControls();
}

void AccountDisplay::BuildControls() {
    setWindowTitle(QStringLiteral("Account Manager - Gloamrest"));
    setStyleSheet(QString::fromLatin1(kStyle));
    auto* back = new QWidget(this);
    back->setObjectName(QStringLiteral("Back"));
    setCentralWidget(back);
    auto* outer = new QVBoxLayout(back);
    outer->setContentsMargins(16, 14, 16, 14);
    outer->setSpacing(10);

    auto* title = new QLabel(QStringLiteral("Your characters"), back);
    QFont titleFont(QStringLiteral("DejaVu Serif"));
    titleFont.setPixelSize(24);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setStyleSheet(QStringLiteral("color: #f3d9a4;"));
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(title);
    titleRow->addStretch(1);
    MakeChar = new QPushButton(QStringLiteral("&New Character"), back);
    MakeChar->setToolTip(QStringLiteral("Create a new character on this account"));
    titleRow->addWidget(MakeChar);
    outer->addLayout(titleRow);

    auto* tableRow = new QHBoxLayout;
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(2);
    // Minimum widths of the six data columns; grid column 0 holds the portrait and column 7 the
    // Play button, so a data column c sits in grid column c + 1.
    const int widths[6] = {170, 60, 100, 100, 80, 110};
    for (int c = 0; c < 6; ++c) {
        auto* heading = new QLabel(QString::fromLatin1(kColumnNames[c]), back);
        heading->setObjectName(QStringLiteral("Heading"));
        heading->setContentsMargins(6, 0, 0, 0);
        grid->addWidget(heading, 0, c + 1);
        grid->setColumnMinimumWidth(c + 1, widths[c]);
    }
    for (int r = 0; r < kVisibleRows; ++r) {
        for (int c = 0; c < 6; ++c) {
            auto* cell = new QLabel(back);
            cell->setObjectName(QStringLiteral("Cell"));
            cell->setProperty("odd", r % 2 == 1);
            cell->setFixedHeight(kRowHeight);
            // The server's text, shown as it stands: never taken as markup that could load local pictures.
            cell->setTextFormat(Qt::PlainText);
            // CTable is row-major, six labels a row: row 2, column 3 is index 15. A row's index 6
            // * row holds the name, which the Play button, its accessible name and the portrait
            // all read.
            CTable[std::size_t(6 * r + c)] = cell;
            grid->addWidget(cell, r + 1, c + 1);
        }
        // The character's portrait, where this client knows it (chosen here at creation or in the game).
        auto* portrait = new QLabel(back);
        portrait->setFixedSize(kRowHeight, kRowHeight);
        portrait->setScaledContents(true);
        CritPortrait[std::size_t(r)] = portrait;
        grid->addWidget(portrait, r + 1, 0);
        auto* play = new QPushButton(QStringLiteral("Play"), back);
        play->setFixedSize(64, kRowHeight - 2);
        // A row without a character shows no button, but keeps its place.
        QSizePolicy keep = play->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        play->setSizePolicy(keep);
        Play[std::size_t(r)] = play;
        grid->addWidget(play, r + 1, 7);
        // The row given is the visible row, not the record; Play_Click adds the scroll position to
        // find the record.
        connect(play, &QPushButton::clicked, this, [this, r] { Play_Click(r); });
    }
    tableRow->addLayout(grid);
    CScroll = new QScrollBar(Qt::Vertical, back);
    // The range starts empty; ShowCritPage sets it once it knows how many rows are used.
    CScroll->setRange(0, 0);
    // A page step of one screenful of rows makes a click in the trough move by a whole page.
    CScroll->setPageStep(kVisibleRows);
    tableRow->addWidget(CScroll);
    outer->addLayout(tableRow);
    connect(CScroll, &QScrollBar::valueChanged, this, &AccountDisplay::ShowCritPage);

    CScroll->setAccessibleName(QStringLiteral("Scroll the character list"));

    auto* findRow = new QHBoxLayout;
    auto* playByName = new QLabel(QStringLiteral("Play by name:"), back);
    findRow->addWidget(playByName);
    TypeCritPlay = new QLineEdit(back);
    playByName->setBuddy(TypeCritPlay);
    TypeCritPlay->setAccessibleName(QStringLiteral("Play by name"));
    TypeCritPlay->setPlaceholderText(QStringLiteral("type a character's name, then Enter"));
    // The filter catches Return and Enter in this box before the line edit handles them.
    TypeCritPlay->installEventFilter(this);
    findRow->addWidget(TypeCritPlay, 1);
    findRow->addSpacing(20);
    auto* sortBy = new QLabel(QStringLiteral("Sort by:"), back);
    findRow->addWidget(sortBy);
    ABC = new QComboBox(back);
    sortBy->setBuddy(ABC);
    ABC->setAccessibleName(QStringLiteral("Sort by"));
    for (const char* name : kColumnNames) ABC->addItem(QString::fromLatin1(name));
    // The placeholder shows while no item is chosen (index -1), which means the list keeps the
    // server's order.
    ABC->setPlaceholderText(QStringLiteral("as listed"));
    findRow->addWidget(ABC);
    ABCSort = new QPushButton(QStringLiteral("Sort"), back);
    findRow->addWidget(ABCSort);
    outer->addLayout(findRow);
    // textEdited fires only for the player's typing, so setting the text from code does not
    // refilter the list.
    connect(TypeCritPlay, &QLineEdit::textEdited, this, &AccountDisplay::TypeCritPlay_Change);
    connect(ABCSort, &QPushButton::clicked, this, &AccountDisplay::ABCSort_Click);

    auto* bottom = new QHBoxLayout;
    auto* transfer = new QGroupBox(QStringLiteral("Transfer a character"), back);
    auto* transferRow = new QHBoxLayout(transfer);
    auto* characterLabel = new QLabel(QStringLiteral("Character:"), transfer);
    transferRow->addWidget(characterLabel);
    CharacterMove = new QLineEdit(transfer);
    transferRow->addWidget(CharacterMove);
    auto* accountLabel = new QLabel(QStringLiteral("to account:"), transfer);
    transferRow->addWidget(accountLabel);
    NewAccount = new QLineEdit(transfer);
    transferRow->addWidget(NewAccount);
    // Named after their own labels, not after the group's title.
    characterLabel->setBuddy(CharacterMove);
    accountLabel->setBuddy(NewAccount);
    CharacterMove->setAccessibleName(QStringLiteral("Character to transfer"));
    NewAccount->setAccessibleName(QStringLiteral("To account"));
    TransferCrit = new QPushButton(QStringLiteral("Transfer Character"), transfer);
    transferRow->addWidget(TransferCrit);
    bottom->addWidget(transfer, 1);
    connect(TransferCrit, &QPushButton::clicked, this, &AccountDisplay::TransferCrit_Click);

    auto* account = new QGroupBox(QStringLiteral("Account"), back);
    auto* accountRow = new QHBoxLayout(account);
    ChangePassword = new QPushButton(QStringLiteral("Password"), account);
    ChangeEmail = new QPushButton(QStringLiteral("E-mail"), account);
    DeleteCharacter = new QPushButton(QStringLiteral("Delete"), account);
    RefreshCrit = new QPushButton(QStringLiteral("Refresh"), account);
    ChangePassword->setToolTip(QStringLiteral("Change the account's password"));
    ChangeEmail->setToolTip(QStringLiteral("Change the account's e-mail address"));
    DeleteCharacter->setToolTip(QStringLiteral("Delete a character for good"));
    RefreshCrit->setToolTip(QStringLiteral("Ask the server for the list again"));
    for (auto* b : {ChangePassword, ChangeEmail, DeleteCharacter, RefreshCrit}) accountRow->addWidget(b);
    bottom->addWidget(account);
    outer->addLayout(bottom);
    connect(ChangePassword, &QPushButton::clicked, this, &AccountDisplay::ChangePassword_Click);
    connect(ChangeEmail, &QPushButton::clicked, this, &AccountDisplay::ChangeEmail_Click);
    connect(DeleteCharacter, &QPushButton::clicked, this, &AccountDisplay::DeleteCharacter_Click);
    connect(RefreshCrit, &QPushButton::clicked, this, &AccountDisplay::RefreshCritInfo);
    connect(MakeChar, &QPushButton::clicked, this, &AccountDisplay::MakeChar_Click);

    // The keyboard: the name box first, then the rows' Play buttons, then the rest in reading order.
    QWidget* previous = TypeCritPlay;
    for (QWidget* next : std::initializer_list<QWidget*>{Play[0], Play[1], Play[2], Play[3], Play[4], Play[5], Play[6],
                                                         Play[7], Play[8], Play[9], Play[10], ABC, ABCSort,
                                                         CharacterMove, NewAccount, TransferCrit, ChangePassword,
                                                         ChangeEmail, DeleteCharacter, RefreshCrit, MakeChar}) {
        // Each step puts next straight after previous, building one chain from the name box to New
        // Character.
        setTabOrder(previous, next);
        previous = next;
    }

    // The sort chosen in an earlier run.
    const auto sort = WholeNumber(ToWire(app.GetSetting(QStringLiteral("Sort"))));
    // Only a whole number from 0 to 5 is taken; a missing or unreadable setting leaves no column
    // chosen.
    if (sort && *sort >= 0 && *sort < 6) ABC->setCurrentIndex(*sort);
    else ABC->setCurrentIndex(-1);
    adjustSize();
    // The size is fixed at what the finished layout asks for, so the window cannot be resized.
    setFixedSize(sizeHint());
}

// -1 when no column is chosen.
int AccountDisplay::SortColumn() const { return ABC->currentIndex(); }

void AccountDisplay::ShowCritPage() {
    const auto& view = app.Account.CritView;
    int used = 0;
    // used is one past the last row holding a name, so empty rows in between still count.
    for (int r = 0; r < kCritRows; ++r)
        if (!view[std::size_t(r)][0].empty()) used = r + 1;
    {
        // Blocked so that setRange, which may pull the value back into range, does not emit
        // valueChanged and re-enter this method half way; the value is read just below instead.
        const QSignalBlocker quiet(CScroll);
        // The top row can go no further than used minus kVisibleRows, and a list shorter than a
        // page cannot scroll at all.
        CScroll->setRange(0, std::max(0, used - kVisibleRows));
    }
    const int top = CScroll->value();
    for (int row = 0; row < kVisibleRows; ++row) {
        const int r = top + row;
        for (int c = 0; c < 6; ++c) {
            // Rows past kCritRows are shown empty.
            const std::string& text = r < kCritRows ? view[std::size_t(r)][std::size_t(c)] : std::string();
            // Each cell is cut to kMaxTitleBytes before it is shown.
            CTable[std::size_t(6 * row + c)]->setText(FromWire(BoundText(text, kMaxTitleBytes)));
        }
        // A row shows its button only when its name cell has text; the retained size keeps the
        // grid from shifting.
        Play[std::size_t(row)]->setVisible(!CTable[std::size_t(6 * row)]->text().isEmpty());
        // Renamed on every paint, because the row may now show another character.
        NamePlayButton(row);
        ShowPortrait(row);
    }
}

void AccountDisplay::ShowPortrait(int row) {
    QLabel* portrait = CritPortrait[std::size_t(row)];
    const QString name = CTable[std::size_t(6 * row)]->text();
    // The portrait index is kept in a setting named "POR_" plus the name as the cell shows it.
    const auto index =
        name.isEmpty() ? std::nullopt : WholeNumber(ToWire(app.GetSetting(QStringLiteral("POR_") + name)));
    // No setting, an unreadable one, or a picture number of 0 leaves the row without a portrait.
    if (!index || PortraitPicture(*index) == 0) {
        portrait->clear();
        portrait->setAccessibleName(QString());
        return;
    }
    PictureStore& pictures = app.Pictures();
    // Connected once: the flag stops every later call from adding another connection, which would
    // redraw the rows once for each connection.
    if (!WatchingPictures) {
        WatchingPictures = true;
        // A picture that arrives later is drawn into each row whose "picture" property holds its
        // number.
        connect(&pictures, &PictureStore::pictureArrived, this, [this](int number) {
            for (int r = 0; r < kVisibleRows; ++r)
                if (CritPortrait[std::size_t(r)]->property("picture").toInt() == number) ShowPortrait(r);
        });
    }
    // The number is recorded before the picture is asked for, so an arrival after this call still
    // finds the row.
    portrait->setProperty("picture", PortraitPicture(*index));
    portrait->setPixmap(pictures.Picture(PortraitPicture(*index)));
    portrait->setAccessibleName(QStringLiteral("Portrait of ") + name);
}

void AccountDisplay::NamePlayButton(int row) {
    QPushButton* play = Play[std::size_t(row)];
    // The caption plus the name, such as "Play Ann" or "Wait Ann"; callers set the caption first.
    play->setAccessibleName(play->text() + QLatin1Char(' ') + CTable[std::size_t(6 * row)]->text());
}

void AccountDisplay::TakeKeyboard() {
    raise();
    activateWindow();
    // The keys go to the name box, ready for a name and Enter.
    TypeCritPlay->setFocus(Qt::OtherFocusReason);
}

void AccountDisplay::EnableTransfer() {
    TransferCrit->setText(QStringLiteral("Transfer Character"));
    TransferCrit->setEnabled(true);
}

void AccountDisplay::RefreshView() {
    app.Account.CritView = BuildCritView(app.Account.CritTable, ToWire(TypeCritPlay->text()), SortColumn());
    // Back to the top, so a new filter or sort shows its first rows.
    CScroll->setValue(0);
    // Painted here as well, because setValue(0) emits nothing when the scroll bar is already at 0.
    ShowCritPage();
}

void AccountDisplay::EnablePlay() {
    for (int row = 0; row < kVisibleRows; ++row) {
        Play[std::size_t(row)]->setEnabled(true);
        Play[std::size_t(row)]->setText(QStringLiteral("Play"));
        NamePlayButton(row);
    }
}

void AccountDisplay::PlayCharacter(const std::string& name) {
    app.Session.CharacterName = name;
    for (int row = 0; row < kVisibleRows; ++row) {
        // Every button is disabled and reads "Wait", so a second click cannot send another log-in;
        // EnablePlay turns them back.
        Play[std::size_t(row)]->setEnabled(false);
        Play[std::size_t(row)]->setText(QStringLiteral("Wait"));
        NamePlayButton(row);
    }
    // The log-in carries the name and this machine's identifier, joined by "/".
    app.link->SendToServer("AccountLoginGR" + name + "/" + ToWire(app.Machine.MachineIdentifier()));
}

void AccountDisplay::Play_Click(int row) {
    // The name from the record the row shows: its caption is cut to fit (" [...]") when the name is long.
    const auto& view = app.Account.CritView;
    // The record index is the scroll position plus the visible row: scrolled down 3, row 2 is
    // record 5.
    const int r = CScroll->value() + row;
    if (row < 0 || row >= kVisibleRows || r < 0 || std::size_t(r) >= view.size()) return;
    const std::string& name = view[std::size_t(r)][0];
    if (name.empty()) return;
    PlayCharacter(name);
}

void AccountDisplay::TypeCritPlay_Change() { RefreshView(); }

void AccountDisplay::TypeCritPlay_KeyDown(int keyCode) {
    // Only 13 acts, the code eventFilter passes for Return and Enter.
    if (keyCode != 13) return;
    const std::string typed = ToWire(TypeCritPlay->text());
    if (typed.empty()) return;
    // The typed text is matched against the list as shown, through TypedCharacter.
    PlayCharacter(TypedCharacter(app.Account.CritView, typed));
}

bool AccountDisplay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TypeCritPlay && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            TypeCritPlay_KeyDown(13);
            // Enter is used up here, so the line edit and the window do not also act on it.
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void AccountDisplay::TransferCrit_Click() {
    Dialogs& dialogs = app.platform.dialogs;
    // Answering no sends nothing.
    if (!dialogs.Ask(QStringLiteral("If you transfer this crit to another account, unless you own the account, there "
                                    "is no way to get it back. Are you sure you want to do this?")))
        return;
    const std::string character = ToWire(CharacterMove->text());
    // When the message cannot be sent the button keeps its caption and stays enabled, so the
    // player can try again.
    if (!app.link->SendToServer("AccountTransferCrit" + character + "/" + ToWire(NewAccount->text()))) return;
    // The button stays disabled until EnableTransfer is called.
    TransferCrit->setText(QStringLiteral("Sending"));
    TransferCrit->setEnabled(false);
    // The transfer is already sent; only the files and settings on this machine depend on the
    // answer.
    if (!dialogs.Ask(QStringLiteral("Delete macros off your computer?"))) return;
    ForgetCharacter(app, character);
}

void AccountDisplay::ABCSort_Click() {
    const int column = SortColumn();
    // With no column chosen nothing is saved and the list is not rebuilt.
    if (column < 0) return;
    // Saved as the column's index, which BuildControls reads back in a later run.
    app.SaveSetting(QStringLiteral("Sort"), QString::number(column));
    RefreshView();
}

void AccountDisplay::RefreshCritInfo() {
    // The server sends the whole list again, and a list is added after the rows already held: start afresh.
    app.Account.CritTable = EmptyCritGrid();
    // The name and password are those the link holds, which includes a password changed earlier in
    // the run.
    app.link->SendToServer("AccountLoad" + ToWire(app.link->AccountName()) + "/" +
                            ToWire(app.link->AccountPassword()));
}

void AccountDisplay::ChangePassword_Click() {
    // exec waits for the dialog to close; the dialog lives on the stack and ends with this method.
    ChangePasswordDialog dialog(app, this);
    dialog.exec();
}

void AccountDisplay::ChangeEmail_Click() {
    ChangeEmailDialog dialog(app, this);
    dialog.exec();
}

void AccountDisplay::DeleteCharacter_Click() {
    DeleteCharacterDialog dialog(app, this);
    dialog.exec();
}

void AccountDisplay::MakeChar_Click() {
    // The creation window is built once and reused; BackToAccounts shows this window again, and
    // Form_Load runs only when the window is first built.
    if (!MakeuserWindow) {
        MakeuserWindow = new Makeuser(app);
        MakeuserWindow->BackToAccounts = [this] {
            show();
            TakeKeyboard();
        };
        MakeuserWindow->Form_Load();
    }
    // The account manager is hidden while a character is being created.
    hide();
    MakeuserWindow->show();
    MakeuserWindow->raise();
    MakeuserWindow->activateWindow();
}

void AccountDisplay::closeEvent(QCloseEvent* event) {
    // The account manager stands for the application while the login window is hidden.
    event->accept();
    // The link may not exist yet; it is closed only when it does, and the application ends either
    // way.
    if (app.link) app.link->CloseComline();
    app.platform.ending.End();
}

} // namespace gr
