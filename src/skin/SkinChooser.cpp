/*
 * A dialog that lists the skins the web host offers, previews one, and downloads and applies the
 * chosen one. Refresh fetches the list through the Downloads service, and ShowList fills the list
 * box, where row 0 is the built-in look and row n is Offered[n-1]. Selecting a row shows its
 * description and picture, fetching the picture once if it is not yet on disk. Use_Click downloads
 * the skin file and its picture together, and Fetched waits for both answers before it applies the
 * skin or reports a corrupt download.
 */
#include "skin/SkinChooser.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/WireText.h"
#include "downloads/Downloads.h"
#include "platform/Dialogs.h"
#include "skin/SkinPicture.h"

namespace gr {

namespace {
constexpr int kPreviewWidth = 320;
constexpr int kPreviewHeight = 241; // the window's proportions
constexpr qint64 kMaxSkinFileBytes = 64 * 1024;

// A non-owning view, valid only while the QByteArray lives unchanged.
std::string_view View(const QByteArray& bytes) {
    return {bytes.constData(), std::size_t(bytes.size())};
}
} // namespace

// The references to downloads and dialogs are kept, so both must outlive the dialog.
SkinChooser::SkinChooser(Downloads& downloads, Dialogs& dialogs, QString folder,
                         std::function<void(const QString&)> apply, QWidget* parent)
    : QDialog(parent), Service(downloads), Messages(dialogs), Folder(std::move(folder)),
      Apply(std::move(apply)) {
    setWindowTitle(QStringLiteral("Skins"));
    auto* listLabel = new QLabel(QStringLiteral("&Skins offered"), this);
    SkinListBox = new QListWidget(this);
    SkinListBox->setAccessibleName(QStringLiteral("Skins offered"));
    listLabel->setBuddy(SkinListBox);
    Preview = new QLabel(this);
    Preview->setFixedSize(kPreviewWidth, kPreviewHeight);
    Preview->setAlignment(Qt::AlignCenter);
    Preview->setFrameShape(QFrame::StyledPanel);
    Preview->setAccessibleName(QStringLiteral("Skin picture"));
    Description = new QLabel(this);
    Description->setWordWrap(true);
    Description->setTextFormat(Qt::PlainText);
    Description->setAccessibleName(QStringLiteral("Skin description"));
    State = new QLabel(this);
    State->setTextFormat(Qt::PlainText);
    State->setAccessibleName(QStringLiteral("Skin download"));
    UseSkin = new QPushButton(QStringLiteral("&Use Skin"), this);
    UseSkin->setAccessibleName(QStringLiteral("Use Skin"));
    UseSkin->setDefault(true);
    CloseButton = new QPushButton(QStringLiteral("&Close"), this);
    CloseButton->setAccessibleName(QStringLiteral("Close"));

    auto* left = new QVBoxLayout;
    left->addWidget(listLabel);
    left->addWidget(SkinListBox);
    auto* right = new QVBoxLayout;
    right->addWidget(Preview);
    right->addWidget(Description);
    right->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(right);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(State, 1);
    buttons->addWidget(UseSkin);
    buttons->addWidget(CloseButton);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(buttons);
    // Never smaller than its contents: the picture and its description stay whole.
    all->setSizeConstraint(QLayout::SetMinimumSize);
    // Reserves room for three lines of description whatever the current text is.
    Description->setMinimumHeight(Description->fontMetrics().lineSpacing() * 3);
    setTabOrder(SkinListBox, UseSkin);
    setTabOrder(UseSkin, CloseButton);

    connect(SkinListBox, &QListWidget::currentRowChanged, this, &SkinChooser::Selected);
    connect(SkinListBox, &QListWidget::itemActivated, this, &SkinChooser::Use_Click);
    connect(UseSkin, &QPushButton::clicked, this, &SkinChooser::Use_Click);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    // Runs after the connections, so selecting row 0 here already fills the preview through
    // Selected.
    ShowList({});
}

void SkinChooser::Refresh() {
    State->setText(QStringLiteral("Asking the web host for its skins..."));
    DownloadRequest request;
    request.Kind = DownloadKind::Skin;
    request.Path = QStringLiteral("/grskins/skins.ini");
    request.File = QStringLiteral("skins/skins.ini");
    request.MaxBytes = qint64(kMaxSkinListBytes);
    // Any body is saved, and a malformed list is left to ParseSkinList.
    request.Accept = [](const QByteArray&) { return true; };
    // The answer arrives later through the callback; until then the previous list stays shown, and
    // a false return means the request was never made.
    const bool asked = Service.Fetch(std::move(request), this, [this](const DownloadResult& result) {
        if (!result.Saved) {
            State->setText(QStringLiteral("The web host offers no skins just now."));
            return;
        }
        State->clear();
        ShowList(ParseSkinList(View(result.Body)));
    });
    if (!asked) State->setText(QStringLiteral("The web host offers no skins just now."));
}

void SkinChooser::ShowList(const std::vector<SkinListEntry>& skins) {
    // Offered is set before any row can become current, because Selected indexes it by row.
    Offered = skins;
    SkinListBox->clear();
    SkinListBox->addItem(QStringLiteral("Built-in look"));
    for (const SkinListEntry& skin : Offered)
        SkinListBox->addItem(FromWire(skin.Name));
    SkinListBox->setCurrentRow(0);
    SkinListBox->setFocus();
}

void SkinChooser::Selected() {
    const int row = SkinListBox->currentRow();
    // Row 0, no row (-1) and any row past the end of Offered all show the built-in look's text.
    if (row <= 0 || std::size_t(row) > Offered.size()) {
        Preview->setText(QStringLiteral("The game's own look"));
        Description->setText(QStringLiteral("The look the game has without a skin."));
        return;
    }
    const SkinListEntry& skin = Offered[std::size_t(row - 1)];
    Description->setText(FromWire(skin.Description));
    ShowPicture(skin.BaseName);
}

// Shows the picture from disk, scaled to fit the preview; if it cannot be read and
// fetchWhenMissing is set, it downloads the picture and tries once more.
void SkinChooser::ShowPicture(const std::string& baseName, bool fetchWhenMissing) {
    const QString file = QDir(Folder).filePath(QStringLiteral("skins/") +
                                               QString::fromStdString(SkinPictureFileName(baseName)));
    const qreal ratio = devicePixelRatioF();
    // The room is in device pixels, for example 640 x 482 at ratio 2, so the picture stays sharp
    // on high-density screens.
    const QSize room = QSize(kPreviewWidth, kPreviewHeight) * ratio;
    if (const QImage image = ReadSkinPicture(file, room); !image.isNull()) {
        QPixmap shown = QPixmap::fromImage(image.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        shown.setDevicePixelRatio(ratio);
        Preview->setPixmap(shown);
        return;
    }
    if (!fetchWhenMissing) {
        Preview->setText(QStringLiteral("No picture"));
        return;
    }
    Preview->setText(QStringLiteral("Fetching the picture..."));
    DownloadRequest request;
    request.Kind = DownloadKind::Skin;
    request.Path = QString::fromStdString(SkinPictureWebPath(baseName));
    request.File = QStringLiteral("skins/") + QString::fromStdString(SkinPictureFileName(baseName));
    request.MaxBytes = qint64(kMaxSkinPictureBytes);
    request.Accept = [](const QByteArray& body) { return IsWholeSkinPicture(View(body)); };
    Service.Fetch(std::move(request), this, [this, baseName](const DownloadResult& result) {
        // By the time the answer arrives, the player may have moved to another row or the list may
        // have been replaced, so the picture is shown only if the same base name is still
        // selected.
        const int row = SkinListBox->currentRow();
        const bool stillShown = row > 0 && std::size_t(row) <= Offered.size() &&
                                Offered[std::size_t(row - 1)].BaseName == baseName;
        if (!stillShown) return;
        if (result.Saved)
            ShowPicture(baseName, false); // once: a saved picture that still does not show is no picture
        else
            Preview->setText(QStringLiteral("No picture"));
    });
}

void SkinChooser::Use_Click() {
    const int row = SkinListBox->currentRow();
    // The built-in row applies an empty name and closes at once, with nothing to download.
    if (row <= 0 || std::size_t(row) > Offered.size()) {
        Apply(QString());
        accept();
        return;
    }
    // Clicks are ignored while downloads are outstanding; the button is also disabled below.
    if (Pending > 0) return; // one skin at a time
    Choosing = Offered[std::size_t(row - 1)].BaseName;
    PendingBad = false;
    // Two answers are awaited, one for the skin file and one for its picture: the first takes
    // Pending from 2 to 1, the second to 0, and only then does Fetched act.
    Pending = 2;
    State->setText(QStringLiteral("Downloading the skin..."));
    UseSkin->setEnabled(false);
    for (const bool picture : {false, true}) {
        DownloadRequest request;
        request.Kind = DownloadKind::Skin;
        request.Path = QString::fromStdString(picture ? SkinPictureWebPath(Choosing) : SkinWebPath(Choosing));
        request.File =
            QStringLiteral("skins/") +
            QString::fromStdString(picture ? SkinPictureFileName(Choosing) : SkinFileName(Choosing));
        request.MaxBytes = picture ? qint64(kMaxSkinPictureBytes) : kMaxSkinFileBytes;
        request.Accept = picture ? std::function<bool(const QByteArray&)>(
                                       [](const QByteArray& body) { return IsWholeSkinPicture(View(body)); })
                                 : [](const QByteArray& body) { return IsWholeSkinFile(View(body)); };
        // The callback keeps its own copy of the name, so a late answer can be matched against
        // Choosing.
        const std::string name = Choosing;
        if (!Service.Fetch(std::move(request), this, [this, name](const DownloadResult& result) {
                if (!result.Saved) PendingBad = true;
                Fetched(name);
            })) {
            // When Fetch cannot even make the request, the part counts at once as a failed answer,
            // which keeps Pending in step.
            PendingBad = true;
            Fetched(Choosing);
        }
    }
}

void SkinChooser::Fetched(const std::string& baseName) {
    // Answers for an earlier choice, or those arriving after the count has already reached zero,
    // are ignored.
    if (baseName != Choosing || Pending == 0) return;
    if (--Pending > 0) return;
    UseSkin->setEnabled(true);
    State->clear();
    // If either part failed, the message is shown and the dialog stays open with the button
    // enabled again, ready for another try.
    if (PendingBad) {
        Messages.Message(QString::fromLatin1(kSkinDownloadCorruptMessage.data(),
                                             qsizetype(kSkinDownloadCorruptMessage.size())));
        SkinListBox->setFocus();
        return;
    }
    // Both parts were saved, so the skin's file name goes to the callback and the dialog closes.
    Apply(QString::fromStdString(SkinFileName(baseName)));
    accept();
}

} // namespace gr
