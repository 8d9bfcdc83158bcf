/*
 * Implements the character-creation window and its small helper widgets. Form_Load must run after
 * construction: it builds the digit glyphs and shows the name page. The flow has three steps.
 * First, Nxt_Click checks the name and sends it. Second, the server's answers come back through
 * the App's CharacterCreationAnswer handler, which the constructor installs and closeEvent
 * removes, into GenerateUser_Answer. That call unlocks the roll page or shows a roll. Third,
 * SubmitAll_Click sends the finished character and closes the window. Rerolls may first demand a
 * human check, and a wrong answer ends the program. The Closed flag stops any work after the
 * window has closed.
 */
#include "character/Makeuser.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "character/CharacterName.h"
#include "app/App.h"
#include "core/WireText.h"
#include "login/ServerLink.h"
#include "platform/Dialogs.h"
#include "platform/Ending.h"
#include "downloads/PictureStore.h"

namespace gr {

namespace {
// The style sheet reaches the widgets through the object names set below: "Page" for each page,
// "Heading" for the character's name, "Value" for the stat numbers, and "Squares" for the human
// check frame.
const char* const kStyle =
    "QDialog, QWidget#Page { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #1d1533, stop:1 "
    "#2e1f3f); }"
    "QLabel, QRadioButton { color: #e8e0f0; }"
    "QLabel#Heading { color: #f3d9a4; font-weight: bold; }"
    "QLabel#Value { color: #fff7e6; font-weight: bold; }"
    "QRadioButton:disabled { color: #7d7190; }"
    "QGroupBox { color: #f3d9a4; font-weight: bold; border: 1px solid rgba(243, 217, 164, 90); "
    "border-radius: 6px;"
    " margin-top: 10px; padding-top: 8px; }"
    "QGroupBox::title { subcontrol-origin: margin; left: 10px; padding: 0 4px; }"
    "QLineEdit { background: #f7f2ea; color: #1d1530; border: 1px solid #8c7aa8; border-radius: 4px; "
    "padding: 2px 6px; }"
    "QLineEdit:disabled { background: #b9b0c4; }"
    "QPushButton { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #c48a3a, stop:1 #8a5a1f); "
    "color: #fff7e6;"
    " border: 1px solid #f3d9a4; border-radius: 5px; padding: 3px 12px; font-weight: bold; }"
    "QPushButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #dba24c, stop:1 "
    "#a06a26); }"
    "QPushButton:disabled { background: #4a3f5c; color: #a89bbd; border-color: #6d5f85; }"
    "QLineEdit:focus { border: 2px solid #c48a3a; padding: 1px 5px; }"
    "QPushButton:focus { border: 2px solid #fff7e6; padding: 2px 11px; }"
    "QRadioButton:focus { color: #f3d9a4; text-decoration: underline; }"
    // The chosen button stands out from the others, and a disabled one from both.
    "QRadioButton::indicator { width: 10px; height: 10px; border-radius: 7px; border: 2px solid #c4b5dc;"
    " background: #1d1533; }"
    "QRadioButton::indicator:checked { background: #f3d9a4; border-color: #fff7e6; }"
    "QRadioButton::indicator:disabled { border-color: #5d5070; background: #2a2040; }"
    "QRadioButton::indicator:checked:disabled { background: #8a7a60; }"
    "QFrame#Squares { background: #efe6d2; border: 2px solid #8a5a1f; border-radius: 4px; }"
    "QFrame#Squares QLabel { color: #1d1530; }"
    "QFrame#Squares QPushButton { background: transparent; color: #1d1530; border: none; padding: 0; "
    "font-weight: normal; }"
    "QFrame#Squares QPushButton:focus { border: 1px dotted #1d1530; }";

// Width and height, in pixels, of each portrait picture. Its contents are scaled to fit.
constexpr int kPortraitSide = 40;

// The number of portraits in each grid row. Each portrait takes two grid rows: its picture above
// and its radio button below.
constexpr int kPortraitColumns = 10;
} // namespace

// A minimal page stack: every page sits in one vertical layout and only the current page is
// visible. Qt layouts skip hidden widgets, so adjustSize() fits the window to the current page
// alone.
PageStack::PageStack(QWidget* parent) : QWidget(parent) {
    Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
}

// The first page added becomes current and visible. Every later page starts hidden until it is
// chosen.
void PageStack::addWidget(QWidget* page) {
    Layout->addWidget(page);
    List.push_back(page);
    if (Current < 0) Current = 0;
    page->setVisible(int(List.size()) - 1 == Current);
}

void PageStack::setCurrentIndex(int index) {
    // An index outside the pages is ignored, and the current page stays as it was.
    if (index < 0 || index >= int(List.size())) return;
    Current = index;
    for (std::size_t i = 0; i < List.size(); ++i)
        List[i]->setVisible(int(i) == Current);
}

void PageStack::setCurrentWidget(QWidget* page) {
    const auto at = std::find(List.begin(), List.end(), page);
    // A widget that was never added is ignored.
    if (at != List.end()) setCurrentIndex(int(at - List.begin()));
}

QWidget* PageStack::currentWidget() const {
    // Returns null only before the first page has been added.
    return Current < 0 ? nullptr : List[std::size_t(Current)];
}

QWidget* PageStack::widget(int index) const {
    return index >= 0 && index < int(List.size()) ? List[std::size_t(index)] : nullptr;
}

void ClickFrame::mousePressEvent(QMouseEvent* event) {
    // The press is accepted so it does not go on to the parent. clicked is emitted on the press,
    // not on the release.
    event->accept();
    emit clicked();
}

void PortraitLabel::mousePressEvent(QMouseEvent* event) {
    event->accept();
    emit clicked();
}

// The size is fixed in whole squares. Clear() fills the picture before the first paint, so
// paintEvent always has cells to read.
StatsPictureBox::StatsPictureBox(QWidget* parent) : QWidget(parent) {
    setFixedSize(kStatsPictureColumns * kSquare, kStatsPictureRows * kSquare);
    Clear();
}

void StatsPictureBox::Draw(const DigitGlyphTable& glyphs, const StatsRoll& roll) {
    // The picture alone means nothing to a screen reader, so the accessible name repeats the
    // rolled numbers as text.
    Picture = StatsPicture(glyphs, roll);
    setAccessibleName(QStringLiteral("Rolled stats: ") + FromWire(StatsText(roll.Stats)));
    update();
}

void StatsPictureBox::Clear() {
    // paintEvent reads the cell at r * kStatsPictureColumns + c, so the picture must hold at least
    // rows times columns cells. All zeros means an empty grid.
    Picture.assign(std::size_t(kStatsPictureCells), 0);
    setAccessibleName(QStringLiteral("Rolled stats: none yet"));
    update();
}

void StatsPictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0x14, 0x0e, 0x24));
    const QColor square(0xf3, 0xd9, 0xa4);
    // Each nonzero cell is filled one pixel smaller than a square, which leaves a one-pixel gap of
    // the background between neighbouring cells.
    for (int r = 0; r < kStatsPictureRows; ++r)
        for (int c = 0; c < kStatsPictureColumns; ++c)
            if (Picture[std::size_t(r * kStatsPictureColumns + c)])
                painter.fillRect(c * kSquare, r * kSquare, kSquare - 1, kSquare - 1, square);
}

// WA_DeleteOnClose makes closing the window also destroy it. The name page is added first, so it
// is page 0, and the roll page is page 1. Installing the answer handler here routes the server's
// "GenerateUser" answers to this window until it closes.
Makeuser::Makeuser(App& app_) : app(app_) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Create a character - Gloamrest"));
    setStyleSheet(QString::fromLatin1(kStyle));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    Pages = new PageStack(this);
    outer->addWidget(Pages);
    BuildNamePage();
    BuildRollPage();
    RerollRefresh = new QTimer(this);
    RerollRefresh->setInterval(kRerollRefreshMs);
    connect(RerollRefresh, &QTimer::timeout, this, &Makeuser::RerollRefresh_Timer);
    app.CharacterCreationAnswer = [this](std::string_view text) { GenerateUser_Answer(text); };
}

Makeuser::~Makeuser() {
    // A window that was closed has let go already, and a newer one may have taken its place since.
    if (!Closed) app.CharacterCreationAnswer = nullptr;
}

// The name page. Next is the default button, so Enter in the name field presses it.
void Makeuser::BuildNamePage() {
    auto* page = new QWidget(Pages);
    page->setObjectName(QStringLiteral("Page"));
    page->setMinimumWidth(460);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(12);
    auto* heading = new QLabel(QStringLiteral("A new character"), page);
    QFont headingFont(QStringLiteral("DejaVu Serif"));
    headingFont.setPixelSize(24);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    heading->setStyleSheet(QStringLiteral("color: #f3d9a4;"));
    layout->addWidget(heading);
    auto* rules =
        new QLabel(QStringLiteral("Letters only, with _ between words (for example dark_knight). Each word "
                                  "is at least two letters long."),
                   page);
    rules->setWordWrap(true);
    layout->addWidget(rules);
    auto* row = new QHBoxLayout;
    auto* nameLabel = new QLabel(QStringLiteral("&Name:"), page);
    row->addWidget(nameLabel);
    Nameuser = new QLineEdit(page);
    // The field cannot take more characters than the name check allows, so an overlong name is
    // stopped while it is typed.
    Nameuser->setMaxLength(int(kMaxCharacterNameLength));
    Nameuser->setAccessibleName(QStringLiteral("Name"));
    // Makes the "&Name" label's Alt+N shortcut move the focus to the field.
    nameLabel->setBuddy(Nameuser);
    row->addWidget(Nameuser, 1);
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    Nxt = new QPushButton(QStringLiteral("Next"), page);
    Cancel[0] = new QPushButton(QStringLiteral("Cancel"), page);
    Nxt->setDefault(true);
    buttons->addWidget(Nxt);
    buttons->addWidget(Cancel[0]);
    layout->addLayout(buttons);
    layout->addStretch(1);
    connect(Nxt, &QPushButton::clicked, this, &Makeuser::Nxt_Click);
    connect(Cancel[0], &QPushButton::clicked, this, &Makeuser::Cancel_Click);
    Pages->addWidget(page);
}

// The roll page. Everything on it starts disabled and is enabled by UsernameAccepted. Each race
// button's id is its index into kRaceNames and kMaxStats.
void Makeuser::BuildRollPage() {
    RollPage = new QWidget(Pages);
    RollPage->setObjectName(QStringLiteral("Page"));
    auto* layout = new QVBoxLayout(RollPage);
    layout->setContentsMargins(20, 14, 20, 14);
    layout->setSpacing(8);
    NameShown = new QLabel(RollPage);
    NameShown->setObjectName(QStringLiteral("Heading"));
    NameShown->setTextFormat(Qt::PlainText);
    QFont nameFont(QStringLiteral("DejaVu Serif"));
    nameFont.setPixelSize(22);
    nameFont.setBold(true);
    NameShown->setFont(nameFont);
    layout->addWidget(NameShown);

    auto* top = new QHBoxLayout;
    auto* raceBox = new QGroupBox(QStringLiteral("Race"), RollPage);
    auto* raceLayout = new QVBoxLayout(raceBox);
    RaceGroup = new QButtonGroup(this);
    for (int i = 0; i < kRaceCount; ++i) {
        Race[std::size_t(i)] =
            new QRadioButton(QString::fromLatin1(kRaceNames[std::size_t(i)].data(),
                                                 qsizetype(kRaceNames[std::size_t(i)].size())),
                             raceBox);
        RaceGroup->addButton(Race[std::size_t(i)], i);
        raceLayout->addWidget(Race[std::size_t(i)]);
        // clicked fires only on user action, not on setChecked, so checking a race from code does
        // not ask for a reroll.
        connect(Race[std::size_t(i)], &QRadioButton::clicked, this, [this, i] { Race_Click(i); });
    }
    // Race 0 is checked from the start, so ChosenRace() normally returns 0 or more.
    Race[0]->setChecked(true);
    top->addWidget(raceBox);

    auto* classBox = new QGroupBox(QStringLiteral("Class"), RollPage);
    auto* classLayout = new QVBoxLayout(classBox);
    // No class is preselected and class buttons have no handler. The class is read only when the
    // player finishes.
    ClassGroup = new QButtonGroup(this);
    for (int i = 0; i < kClassCount; ++i) {
        Class[std::size_t(i)] =
            new QRadioButton(QString::fromLatin1(kClassNames[std::size_t(i)].data(),
                                                 qsizetype(kClassNames[std::size_t(i)].size())),
                             classBox);
        ClassGroup->addButton(Class[std::size_t(i)], i);
        classLayout->addWidget(Class[std::size_t(i)]);
    }
    top->addWidget(classBox);

    auto* right = new QVBoxLayout;
    auto* genderBox = new QGroupBox(QStringLiteral("Gender"), RollPage);
    auto* genderLayout = new QHBoxLayout(genderBox);
    Male = new QRadioButton(QStringLiteral("Male"), genderBox);
    // Both buttons share the gender box as their parent, so Qt's auto-exclusivity already makes
    // them exclusive. The click handlers set both states explicitly as well.
    Female = new QRadioButton(QStringLiteral("Female"), genderBox);
    Male->setChecked(true);
    genderLayout->addWidget(Male);
    genderLayout->addWidget(Female);
    genderLayout->addStretch(1);
    connect(Male, &QRadioButton::clicked, this, &Makeuser::Male_Click);
    connect(Female, &QRadioButton::clicked, this, &Makeuser::Female_Click);
    right->addWidget(genderBox);

    auto* statsBox = new QGroupBox(QStringLiteral("Stats"), RollPage);
    auto* statsLayout = new QGridLayout(statsBox);
    Stats = new StatsPictureBox(statsBox);
    statsLayout->addWidget(Stats, 0, 1);
    // The values under the picture, each under its own two digits.
    auto valueRow = [&](const QString& caption, std::array<QLabel*, kStatCount>& labels, int gridRow) {
        auto* label = new QLabel(caption, statsBox);
        statsLayout->addWidget(label, gridRow, 0);
        auto* strip = new QWidget(statsBox);
        strip->setFixedSize(Stats->width(), 22);
        for (int i = 0; i < kStatCount; ++i) {
            auto* value = new QLabel(strip);
            value->setObjectName(QStringLiteral("Value"));
            value->setAlignment(Qt::AlignCenter);
            value->setGeometry(StatColumn(i) * StatsPictureBox::kSquare, 0,
                               kStatColumns * StatsPictureBox::kSquare, 22);
            labels[std::size_t(i)] = value;
        }
        statsLayout->addWidget(strip, gridRow, 1);
    };
    auto* pictureCaption = new QLabel(QStringLiteral("Roll"), statsBox);
    statsLayout->addWidget(pictureCaption, 0, 0);
    valueRow(QStringLiteral("Rolled"), RolledStats, 1);
    valueRow(QStringLiteral("Maximum"), MaxStats, 2);
    Reroll = new QPushButton(QStringLiteral("&Reroll"), statsBox);
    statsLayout->addWidget(Reroll, 3, 1, Qt::AlignLeft);
    connect(Reroll, &QPushButton::clicked, this, &Makeuser::Reroll_Click);
    right->addWidget(statsBox);
    right->addStretch(1);
    top->addLayout(right, 1);
    layout->addLayout(top);

    auto* portraitBox = new QGroupBox(QStringLiteral("Portrait"), RollPage);
    auto* portraitGrid = new QGridLayout(portraitBox);
    portraitGrid->setHorizontalSpacing(8);
    portraitGrid->setVerticalSpacing(2);
    PortraitGroup = new QButtonGroup(this);
    for (int i = 0; i < kPortraitCount; ++i) {
        auto* picture = new PortraitLabel(portraitBox);
        picture->setFixedSize(kPortraitSide, kPortraitSide);
        picture->setScaledContents(true);
        picture->setAccessibleName(QStringLiteral("Portrait %1 picture").arg(i + 1));
        auto* select = new QRadioButton(QString::number(i + 1), portraitBox);
        select->setAccessibleName(QStringLiteral("Portrait %1").arg(i + 1));
        PortraitGroup->addButton(select, i);
        HavePic[std::size_t(i)] = picture;
        HavePicSelect[std::size_t(i)] = select;
        // For example, with ten columns portrait 13 puts its picture at grid row 2, column 3, and
        // its radio button at row 3.
        const int row = (i / kPortraitColumns) * 2;
        const int column = i % kPortraitColumns;
        portraitGrid->addWidget(picture, row, column, Qt::AlignHCenter);
        portraitGrid->addWidget(select, row + 1, column, Qt::AlignHCenter);
        // Clicking a picture selects its radio button, unless that button has been disabled.
        connect(picture, &PortraitLabel::clicked, this, [this, i] { HavePic_Click(i); });
    }
    // Portrait 0 starts selected, so ChosenPortrait() has an answer even if the player never picks
    // one.
    HavePicSelect[0]->setChecked(true);
    layout->addWidget(portraitBox);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    SubmitAll = new QPushButton(QStringLiteral("&Finish"), RollPage);
    Cancel[1] = new QPushButton(QStringLiteral("Cancel"), RollPage);
    buttons->addWidget(SubmitAll);
    buttons->addWidget(Cancel[1]);
    layout->addLayout(buttons);
    connect(SubmitAll, &QPushButton::clicked, this, &Makeuser::SubmitAll_Click);
    connect(Cancel[1], &QPushButton::clicked, this, &Makeuser::Cancel_Click);
    Pages->addWidget(RollPage);

    // Nothing on this page is usable until the server accepts the name.
    for (auto* b : Race)
        b->setEnabled(false);
    for (auto* b : Class)
        b->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{Male, Female, Reroll, SubmitAll, Cancel[1]})
        w->setEnabled(false);
    // The check frame is a child of the roll page, so it can be moved over the page's own widgets.
    BuildHumanCheck(RollPage);
}

// Builds the human check: a question label and kHumanCheckAnswers numbered buttons, hidden until
// ShowHumanCheck. Each button reports its own index, which is compared with CorrectAnswer. A click
// on the frame outside the buttons goes to Squares_Click.
void Makeuser::BuildHumanCheck(QWidget* page) {
    Squares = new ClickFrame(page);
    Squares->setObjectName(QStringLiteral("Squares"));
    auto* layout = new QVBoxLayout(Squares);
    layout->setContentsMargins(12, 10, 12, 10);
    TextInfo = new QLabel(Squares);
    TextInfo->setTextFormat(Qt::PlainText);
    // It takes the keyboard when the check opens, so that no answer is chosen by a stray key; Tab goes on to
    // the answers.
    TextInfo->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(TextInfo);
    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    for (int i = 0; i < kHumanCheckAnswers; ++i) {
        auto* answer = new QPushButton(QString::number(i), Squares);
        answer->setFont(QFont(QStringLiteral("Courier New"), 14));
        answer->setFixedSize(48, 34);
        answer->setAccessibleName(QString::number(i));
        Letters[std::size_t(i)] = answer;
        // The answers are laid out five to a row: answer 7 sits at row 1, column 2.
        grid->addWidget(answer, i / 5, i % 5);
        connect(answer, &QPushButton::clicked, this, [this, i] { Letters_Click(i); });
    }
    layout->addLayout(grid);
    connect(Squares, &ClickFrame::clicked, this, &Makeuser::Squares_Click);
    Squares->adjustSize();
    Squares->hide();
}

// Must run before any roll arrives, because StatsIn draws with DigitGlyphs. Portraits the store
// does not have yet show whatever it returns now and are redrawn when pictureArrived fires.
void Makeuser::Form_Load() {
    DigitGlyphs = MakeDigitGlyphs();
    PictureStore& pictures = app.Pictures();
    connect(&pictures, &PictureStore::pictureArrived, this, &Makeuser::PictureArrived);
    for (int i = 0; i < kPortraitCount; ++i)
        ShowPortrait(i);
    Pages->setCurrentIndex(0);
    adjustSize();
    Nameuser->setFocus(Qt::OtherFocusReason);
}

void Makeuser::ShowPortrait(int index) {
    // Shows what the picture store holds for that portrait's picture number at this moment.
    HavePic[std::size_t(index)]->setPixmap(app.Pictures().Picture(PortraitPicture(index)));
}

void Makeuser::PictureArrived(int number) {
    // Every portrait that uses the arrived picture number is redrawn, not only the first match.
    for (int i = 0; i < kPortraitCount; ++i)
        if (PortraitPicture(i) == number) ShowPortrait(i);
}

bool Makeuser::Send(const std::string& message) {
    // Returns false when there is no server link or when sending fails. Only SubmitAll_Click acts
    // on the result.
    return app.link && app.link->SendToServer(message);
}

void Makeuser::Nxt_Click() {
    // Verifying blocks a second press, for example a repeated Enter, while an answer is awaited,
    // so the name is sent only once.
    if (Verifying || !Nxt->isEnabled()) return;
    const NameCheck check = CheckCharacterName(ToWire(Nameuser->text()));
    // The checked name is stored even when it has a problem. SubmitAll_Click later sends exactly
    // this stored name.
    app.Session.CharacterName = check.Name;
    // An empty name does nothing at all, without any message.
    if (check.Problem == NameProblem::Empty) return;
    if (check.Problem != NameProblem::None) {
        const std::string_view message = NameProblemMessage(check.Problem);
        app.platform.dialogs.Message(FromWire(message));
        return;
    }
    // The field shows the name exactly as the check returned it, which is what will be sent.
    Nameuser->setText(FromWire(check.Name));
    Nxt->setEnabled(false);
    Cancel[0]->setEnabled(false);
    Nxt->setText(QStringLiteral("Verifying"));
    Cancel[0]->setText(QStringLiteral("Verifying"));
    Verifying = true;
    Send("AccountGenerateUser" + check.Name);
}

// Answers are told apart by the start of the text. The name answers count only while Verifying, so
// an answer that nobody asked for changes nothing.
void Makeuser::GenerateUser_Answer(std::string_view text) {
    if (Closed) return;
    if (text.starts_with("UsernameNotAccepted")) {
        if (Verifying) UsernameNotAccepted();
    } else if (text.starts_with("UsernameAccepted")) {
        if (Verifying) UsernameAccepted();
    } else if (text.starts_with("StatsIn")) {
        // A roll before the name is accepted, or one that does not read, changes nothing.
        const auto roll = ParseStatsIn(text);
        if (roll && Pages->currentWidget() == RollPage) StatsIn(*roll);
    }
}

void Makeuser::UsernameNotAccepted() {
    Verifying = false;
    // Closed is checked after the message, so a window closed in the meantime is not touched
    // further.
    app.platform.dialogs.Message(QStringLiteral("Username has already been registered or is being rolled"));
    if (Closed) return;
    Nxt->setText(QStringLiteral("Next"));
    Cancel[0]->setText(QStringLiteral("Cancel"));
    Nxt->setEnabled(true);
    Cancel[0]->setEnabled(true);
    Nameuser->setFocus(Qt::OtherFocusReason);
}

// Locks the name page and unlocks the roll page. It resets the stats, switches pages, keeps the
// window on screen, and asks for the first roll.
void Makeuser::UsernameAccepted() {
    Verifying = false;
    Nxt->setText(QStringLiteral("Verified OK"));
    Nxt->setEnabled(false);
    Nxt->setDefault(false);
    Cancel[0]->setEnabled(false);
    Nameuser->setEnabled(false);
    NameShown->setText(Nameuser->text());
    Cancel[1]->setEnabled(true);
    SubmitAll->setEnabled(true);
    SubmitAll->setDefault(true);
    for (auto* b : Race)
        b->setEnabled(true);
    for (auto* b : Class)
        b->setEnabled(true);
    Male->setEnabled(true);
    Female->setEnabled(true);
    Reroll->setEnabled(true);
    RerollRefresh->stop();
    // The stats start afresh: the first roll is for the race chosen now.
    Stats->Clear();
    for (auto* label : RolledStats)
        label->clear();
    // max(0, ...) keeps the row index into kMaxStats valid even when no race is checked.
    const int race = std::max(0, ChosenRace());
    for (int i = 0; i < kStatCount; ++i)
        MaxStats[std::size_t(i)]->setText(QString::number(kMaxStats[std::size_t(race)][std::size_t(i)]));
    // The larger page grows about the window's centre and stays on the screen.
    const QPoint centre = frameGeometry().center();
    Pages->setCurrentWidget(RollPage);
    adjustSize();
    if (const QScreen* shown = screen()) {
        const QRect room = shown->availableGeometry();
        QRect frame = frameGeometry();
        frame.moveCenter(centre);
        // Without std::max, a frame wider than the screen would make clamp's upper bound fall
        // below its lower bound. For example, with a screen 1920 wide starting at 0, a 600-wide
        // frame may start anywhere from 0 to 1320, and a 2000-wide frame is pinned to 0.
        frame.moveLeft(
            std::clamp(frame.left(), room.left(), std::max(room.left(), room.right() + 1 - frame.width())));
        frame.moveTop(
            std::clamp(frame.top(), room.top(), std::max(room.top(), room.bottom() + 1 - frame.height())));
        move(frame.topLeft());
    }
    Race[std::size_t(race)]->setFocus(Qt::OtherFocusReason);
    // The first roll is asked for directly. Later rolls go through RequestReroll and SendRoll.
    Send("AccountRol10");
}

// Shows a roll: the picture, the numbers, and only the classes this roll allows. A class the
// player had chosen but that is now disallowed becomes unchosen.
void Makeuser::StatsIn(const StatsRoll& roll) {
    Stats->Draw(DigitGlyphs, roll);
    for (int i = 0; i < kStatCount; ++i)
        RolledStats[std::size_t(i)]->setText(QString::number(roll.Stats[std::size_t(i)]));
    // A class the roll does not allow is unchosen; the group lets no button go unchosen while it is
    // exclusive.
    ClassGroup->setExclusive(false);
    for (int i = 0; i < kClassCount; ++i) {
        QRadioButton* button = Class[std::size_t(i)];
        button->setEnabled(roll.Classes[std::size_t(i)]);
        if (!roll.Classes[std::size_t(i)]) button->setChecked(false);
    }
    // Exclusivity comes back after the unchecking, so from now on choosing one class unchooses the
    // others again.
    ClassGroup->setExclusive(true);
    // A roll has arrived, so the timer's fallback re-enabling of Reroll is no longer needed.
    RerollRefresh->stop();
    // A roll asked for before the check appeared may still arrive: it is shown, but the check stays in the
    // way of finishing and rolling until it is answered.
    if (HumanCheckPending == 1) return;
    Reroll->setEnabled(true);
    SubmitAll->setEnabled(true);
}

int Makeuser::ChosenRace() const {
    for (int i = 0; i < kRaceCount; ++i)
        if (Race[std::size_t(i)]->isChecked()) return i;
    return -1;
}

int Makeuser::ChosenClass() const {
    // A checked but disabled class does not count, so after a roll that forbids it this returns
    // -1.
    for (int i = 0; i < kClassCount; ++i)
        if (Class[std::size_t(i)]->isChecked() && Class[std::size_t(i)]->isEnabled()) return i;
    return -1;
}

int Makeuser::ChosenPortrait() const {
    for (int i = 0; i < kPortraitCount; ++i)
        if (HavePicSelect[std::size_t(i)]->isChecked()) return i;
    return -1;
}

void Makeuser::Race_Click(int index) {
    // The warning may be shown while the window closes, so nothing more is done once Closed is
    // set.
    if (index == kDarkElf) {
        app.platform.dialogs.Warning(FromWire(kDarkElfNote));
        if (Closed) return;
    }
    // The maxima below are updated even when RequestReroll is blocked by a pending human check.
    RequestReroll();
    for (int i = 0; i < kStatCount; ++i)
        MaxStats[std::size_t(i)]->setText(QString::number(kMaxStats[std::size_t(index)][std::size_t(i)]));
}

void Makeuser::Male_Click() {
    // Both buttons are set explicitly, so exactly one stays checked whatever auto-exclusivity
    // does.
    Male->setChecked(true);
    Female->setChecked(false);
}

void Makeuser::Female_Click() {
    Female->setChecked(true);
    Male->setChecked(false);
}

void Makeuser::HavePic_Click(int index) {
    // After Finish disables the radio buttons, clicking a picture no longer changes the choice.
    if (HavePicSelect[std::size_t(index)]->isEnabled()) HavePicSelect[std::size_t(index)]->setChecked(true);
}

void Makeuser::Reroll_Click() {
    RequestReroll();
}

// Reroll and Finish stay locked until the roll arrives in StatsIn. The App's random source decides
// whether a human check must be answered first. In that case the roll is sent only by a correct
// answer in Letters_Click.
void Makeuser::RequestReroll() {
    if (HumanCheckPending == 1) return;
    Reroll->setEnabled(false);
    SubmitAll->setEnabled(false);
    if (DrawHumanCheck(app.platform.random)) {
        ShowHumanCheck();
        return;
    }
    // If no roll arrives within kRerollRefreshMs, the timer re-enables Reroll. It does not
    // re-enable Finish.
    RerollRefresh->start();
    SendRoll();
}

void Makeuser::SendRoll() {
    Send("AccountRol1" + std::to_string(std::max(0, ChosenRace())));
}

void Makeuser::RerollRefresh_Timer() {
    // While the check is open, Reroll stays disabled. The timer keeps running and tries again on
    // its next tick.
    if (HumanCheckPending == 1) return;
    // Once is enough: Reroll is usable again, and the focus is not pulled back to it every few seconds.
    RerollRefresh->stop();
    Reroll->setEnabled(true);
    Reroll->setFocus(Qt::OtherFocusReason);
}

void Makeuser::ShowHumanCheck() {
    // Each answer gets its own font size from the drawn question. The frame is sized to its new
    // contents before it is placed, so PlaceHumanCheck works with its real width and height.
    const HumanCheckQuestion q = DrawHumanCheckQuestion(app.platform.random);
    for (int i = 0; i < kHumanCheckAnswers; ++i) {
        QFont font(QStringLiteral("Courier New"));
        font.setPointSize(q.LetterSizes[std::size_t(i)]);
        Letters[std::size_t(i)]->setFont(font);
    }
    CorrectAnswer = q.CorrectAnswer;
    TextInfo->setText(FromWire(q.Text));
    TextInfo->setAccessibleName(FromWire(q.Text));
    QFont questionFont = TextInfo->font();
    questionFont.setPointSize(q.TextSize);
    questionFont.setBold(true);
    TextInfo->setFont(questionFont);
    Squares->adjustSize();
    const FramePlace place = PlaceHumanCheck(q.OffsetX, q.OffsetY, RollPage->width(), RollPage->height(),
                                             Squares->width(), Squares->height());
    Squares->move(place.Left, place.Top);
    Squares->show();
    Squares->raise();
    // From here on a reroll request is ignored, and a click on the frame that misses the buttons
    // ends the program.
    HumanCheckPending = 1;
    TextInfo->setFocus(Qt::OtherFocusReason);
}

void Makeuser::Letters_Click(int index) {
    // A click when no check is open does nothing.
    if (HumanCheckPending != 1) return;
    if (index != CorrectAnswer) {
        // The protection against automated players: a wrong answer ends the program without a word.
        app.platform.ending.End();
        return;
    }
    // A correct answer closes the check and sends the roll that was held back. The timer gives
    // Reroll back if no roll arrives.
    Squares->hide();
    HumanCheckPending = 0;
    RerollRefresh->start();
    Reroll->setFocus(Qt::OtherFocusReason);
    SendRoll();
}

void Makeuser::Squares_Click() {
    // Outside an open check, a click on the frame does nothing.
    if (HumanCheckPending == 1) app.platform.ending.End();
}

void Makeuser::TextInfo_Click() {
    // Behaves exactly as a click on the frame.
    Squares_Click();
}

void Makeuser::SubmitAll_Click() {
    if (Closed) return;
    // Only a class that is both checked and enabled counts, so one forbidden by the latest roll is
    // refused here.
    const int chosenClass = ChosenClass();
    if (chosenClass < 0) {
        app.platform.dialogs.Message(QStringLiteral("You have not chosen a class."));
        return;
    }
    const std::string gender = Male->isChecked() ? "M" : "F";
    const int portrait = std::max(0, ChosenPortrait());
    // Everything is disabled before sending, so the character cannot be submitted twice.
    for (auto* b : HavePicSelect)
        b->setEnabled(false);
    for (auto* b : Race)
        b->setEnabled(false);
    for (auto* b : Class)
        b->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{Nameuser, Nxt, Cancel[0], Cancel[1], SubmitAll, Reroll,
                                                      Male, Female})
        w->setEnabled(false);
    Nxt->setText(QStringLiteral("Next"));
    Cancel[0]->setText(QStringLiteral("Cancel"));
    RerollRefresh->stop();
    const std::string& name = app.Session.CharacterName;
    // For example, the name dark_knight as a female with portrait 3 is sent as
    // "AccountNewCritdark_knight/F/<class name>/3". The portrait is the 0-based index.
    if (!Send("AccountNewCrit" + name + "/" + gender + "/" +
              std::string(kClassNames[std::size_t(chosenClass)]) + "/" + std::to_string(portrait)))
        return;
    // The portrait selector of the game window marks the character's portrait from here.
    app.SaveSetting(QStringLiteral("POR_") + FromWire(name), QString::number(portrait));
    // The portrait is saved and the window closed only when the message went out.
    close();
}

void Makeuser::Cancel_Click() {
    close();
}

void Makeuser::reject() {
    // Escape is routed through close(), so closeEvent's cleanup runs instead of a plain hide.
    close();
}

// The cleanup runs once, however often close is asked for. It drops the answer handler so later
// answers are dropped, and it returns to the accounts through BackToAccounts when one is set.
// After a close, the destructor sees Closed and leaves alone a handler that a newer window may
// have installed.
void Makeuser::closeEvent(QCloseEvent* event) {
    event->accept();
    if (Closed) return;
    Closed = true;
    RerollRefresh->stop();
    app.CharacterCreationAnswer = nullptr;
    if (BackToAccounts) BackToAccounts();
}

} // namespace gr
