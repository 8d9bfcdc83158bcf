// The game text's menu items and the text settings the load sequence reads.
#include "text/TextMenu.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QMenu>
#include <QTextDocumentWriter>
#include <algorithm>

#include "core/Numbers.h"
#include "core/SafeName.h"
#include "core/WireText.h"
#include "text/FindBar.h"
#include "text/TextMarkup.h"
#include "text/TextWindow.h"

namespace gr {

namespace {
// Bounds for the stored "Buffer_Size", in characters of the document (Trim compares them with its
// character count). A stored value read as 0 takes the default instead of being raised to the
// minimum.
constexpr int kDefaultBufferSize = 40000;
constexpr int kMinBufferSize = 1000;
constexpr int kMaxBufferSize = 100000;
// Entry i is the size of TextSizeItems[i], so the order here is the order of the menu items and of
// their checks.
const std::array<int, 6> kTextSizes = {8, 10, 12, 14, 16, 18};
} // namespace

// file and menu must be valid menus, since actions are added to them at once. The two announce
// items read their checked state from the settings here: any non-empty stored value counts as on,
// and turning an item off stores an empty string.
TextMenu::TextMenu(Host host, TextWindow& text, FindBar& find, QMenu* file, QMenu* menu, QObject* parent)
    : QObject(parent), Window(std::move(host)), TD(text) {
    Save_Character = file->addAction(QStringLiteral("Save Text Display"));
    connect(Save_Character, &QAction::triggered, this, &TextMenu::Save_Character_Click);
    for (std::size_t i = 0; i < kTextSizes.size(); ++i) {
        const int size = kTextSizes[i];
        TextSizeItems[i] = menu->addAction(QStringLiteral("Text Size %1").arg(size));
        TextSizeItems[i]->setCheckable(true);
        // Each lambda captures its own size, so "Text Size 12" calls TextSize_Click(12).
        connect(TextSizeItems[i], &QAction::triggered, this, [this, size] { TextSize_Click(size); });
    }
    menu->addSeparator();
    Text_Buffer_Size = menu->addAction(QStringLiteral("Text Buffer Size..."));
    connect(Text_Buffer_Size, &QAction::triggered, this, [this] { Window.AskBufferSize(); });
    menu->addSeparator();
    Find_Text = menu->addAction(QStringLiteral("&Find..."));
    Find_Text->setShortcut(QKeySequence::Find);
    connect(Find_Text, &QAction::triggered, &find, &FindBar::Open);
    Announce_Chat_Only = menu->addAction(QStringLiteral("Announce Only Chat and System Lines"));
    Announce_Chat_Only->setCheckable(true);
    Announce_Chat_Only->setChecked(!Window.Setting(QStringLiteral("AnnounceChatOnly")).isEmpty());
    // Copied once here so the window matches the check mark before any click; later toggles keep
    // the two in step.
    TD.AnnounceChatOnly = Announce_Chat_Only->isChecked();
    connect(Announce_Chat_Only, &QAction::triggered, this, [this](bool on) {
        TD.AnnounceChatOnly = on;
        Window.Save(QStringLiteral("AnnounceChatOnly"), on ? QStringLiteral("1") : QString());
    });
    Announce_Falling_Status = menu->addAction(QStringLiteral("Announce Falling Status"));
    Announce_Falling_Status->setCheckable(true);
    Announce_Falling_Status->setChecked(!Window.Setting(QStringLiteral("AnnounceFallingStatus")).isEmpty());
    // Only the setting is stored; unlike Announce_Chat_Only, nothing on the text window is set
    // here.
    connect(Announce_Falling_Status, &QAction::triggered, this, [this](bool on) {
        Window.Save(QStringLiteral("AnnounceFallingStatus"), on ? QStringLiteral("1") : QString());
    });
}

// All size items are unchecked first, so a stored size that is not one of the menu's leaves none
// checked. For example, a stored "11" gives size 11 with no check, and "5000" is lowered to 50.
void TextMenu::ReadOptions() {
    const double storedBuffer = LeadingNumber(ToWire(Window.Setting(QStringLiteral("Buffer_Size"))));
    // Traced: "500" becomes 1000, "250000" becomes 100000, and "20000" stays 20000.
    TD.TextBufferSize = storedBuffer == 0               ? kDefaultBufferSize
                        : storedBuffer < kMinBufferSize ? kMinBufferSize
                        : storedBuffer > kMaxBufferSize ? kMaxBufferSize
                                                        : ToInt32(storedBuffer);

    const QString stored = Window.Setting(QStringLiteral("Textsize"));
    for (auto* item : TextSizeItems)
        item->setChecked(false);
    // No stored size: the smallest menu size, with no item checked.
    if (stored.isEmpty()) {
        TD.TextSize = 8;
        return;
    }
    // Any size the player may have chosen (a size between the menu's is kept), but none that the markup
    // could not show: a stored 5000 would make every line 5000 points.
    const int size = std::clamp(ToInt32(LeadingNumber(ToWire(stored))), kTextSizes.front(), kMaxFontSize);
    for (std::size_t i = 0; i < kTextSizes.size(); ++i)
        TextSizeItems[i]->setChecked(kTextSizes[i] == size);
    TD.TextSize = size;
}

// The window applies the new size from the next drawn line on, when RenderLine sees it differs
// from the size in effect.
void TextMenu::TextSize_Click(int size) {
    TD.TextSize = size;
    Window.Save(QStringLiteral("Textsize"), QString::number(size));
    for (std::size_t i = 0; i < kTextSizes.size(); ++i)
        TextSizeItems[i]->setChecked(kTextSizes[i] == size);
}

// A character name that is not a safe file name part falls back to "text". The time is written to
// the second, with hyphens instead of colons. A folder that cannot be made shows up as the write
// failing and the second message.
void TextMenu::Save_Character_Click() {
    // The game text as a page in the data folder, named after the character and the time.
    const std::string name = Window.CharacterName();
    const QString who = IsSafeFileNamePart(name) ? FromWire(name) : QStringLiteral("text");
    QDir folder(Window.DataFolder);
    folder.mkpath(QStringLiteral("saved text"));
    const QString file =
        folder.filePath(QStringLiteral("saved text/") + who + QLatin1Char(' ') +
                        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh-mm-ss")) +
                        QStringLiteral(".html"));
    QTextDocumentWriter writer(file, "HTML");
    if (writer.write(TD.document()))
        Window.Print("The text display was saved to " + ToWire(file));
    else
        Window.Print("The text display could not be saved.");
}

} // namespace gr
