/*
 * Builds the small windows the game window opens, and the text bounding they share. ShownText caps
 * server text at a number of UTF-8 bytes before it reaches a title, a label or a box. Web_Browser
 * fetches one page at a time through its own network manager. Pending marks the live reply, so
 * only that reply's data is shown, and the page renders in a PageView that answers every resource
 * request itself. AboutWindow and Console are shown again on each call rather than rebuilt. DW
 * serves two modes, gold or text buffer, chosen by whichever Open call ran last, and WordPadIcon
 * and CloudIcon paint onto transparent 32-pixel pixmaps.
 */
#include "game/GameWindows.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QTextBrowser>
#include <QTextCursor>
#include <QVBoxLayout>
#include <cmath>

#include "core/BoundText.h"
#include "core/Numbers.h"
#include "core/WireText.h"
#include "platform/Dialogs.h"

namespace gr {

QString ShownText(const QString& text, std::size_t limit) {
    // A UTF-16 code unit never yields fewer than one UTF-8 byte, so a text of at most limit units
    // already fits: with limit 40, a 30-unit text is returned untouched, without converting.
    if (std::size_t(text.size()) <= limit) return text; // each character takes at least one byte
    const QByteArray bytes = text.toUtf8();
    return QString::fromUtf8(
        BoundText(std::string_view(bytes.constData(), std::size_t(bytes.size())), limit));
}

// ---- Web_Browser
// -------------------------------------------------------------------------------------------

QVariant PageView::loadResource(int type, const QUrl&) {
    // Every request is counted, whatever its type, before it is answered.
    ++ResourcesAsked;
    // Always an answer: with none, the document would look for the name on the disk itself.
    if (type == QTextDocument::ImageResource) {
        // A 12 by 12 transparent picture whose one-pixel border, drawn from 0 to 11, marks where
        // the page's image would be.
        QImage frame(12, 12, QImage::Format_ARGB32);
        frame.fill(Qt::transparent);
        QPainter p(&frame);
        p.setPen(QColor(140, 122, 168));
        p.drawRect(0, 0, 11, 11);
        return frame;
    }
    // Style sheets and any other resource come back empty, so the page renders without them.
    return QString();
}

Web_Browser::Web_Browser(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Gloamrest - Web"));
    resize(720, 540);
    auto* back = new QWidget(this);
    auto* column = new QVBoxLayout(back);
    Address = new QLineEdit(back);
    Address->setReadOnly(true);
    Address->setAccessibleName(QStringLiteral("Page address"));
    Browser = new PageView(back);
    // The browser does not follow links itself: anchorClicked below routes them through Navigate,
    // which checks their length and scheme.
    Browser->setOpenLinks(false);
    Browser->setAccessibleName(QStringLiteral("Page"));
    column->addWidget(Address);
    column->addWidget(Browser, 1);
    setCentralWidget(back);
    Network = new QNetworkAccessManager(this);
    // A relative link is resolved against the address box's text, so "next.html" on a page inside
    // a folder opens beside that page.
    connect(Browser, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& url) { Navigate(QUrl(Address->text()).resolved(url).toString()); });
}

Web_Browser::~Web_Browser() {
    // A fetch still running is aborted when the window goes.
    if (Pending) Pending->abort();
}

void Web_Browser::Navigate(const QString& address) {
    // The box shows the address, bounded, even when it is refused below. The cursor goes to the
    // start so the scheme and host stay in view.
    Address->setText(ShownText(address, kMaxAddressBytes));
    Address->setCursorPosition(0);
    // Only one fetch runs at a time: a newer address drops the older reply before anything else is
    // checked.
    if (Pending) {
        Pending->abort();
        Pending = nullptr;
    }
    // An over-long address is refused without building a URL or fetching anything.
    if (std::size_t(address.size()) > kMaxAddressBytes) {
        Browser->setPlainText(QStringLiteral("This address is too long to be a web page."));
        return;
    }
    const QUrl url(address);
    // Anything but http or https is refused, including a relative or malformed address, whose
    // scheme is empty.
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        Browser->setPlainText(QStringLiteral("Only web addresses (http and https) can be shown here."));
        return;
    }
    Browser->setPlainText(QStringLiteral("Loading..."));
    QNetworkReply* reply = Network->get(QNetworkRequest(url));
    // Pending marks the one reply whose data may still be shown; both handlers below compare
    // against it.
    Pending = reply;
    // The reply holds at most one byte more than a page is shown: then the page is shown cut and the rest
    // is never fetched.
    reply->setReadBufferSize(qint64(kMaxPageBytes) + 1);
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        // This waits until more than kMaxPageBytes bytes have arrived; the read buffer size set
        // above makes that the most that can pile up.
        if (Pending != reply || reply->bytesAvailable() <= qint64(kMaxPageBytes)) return;
        // Pending is cleared before the abort, so the finished handler that follows only schedules
        // this reply's deletion.
        Pending = nullptr;
        const QByteArray body = reply->readAll();
        const QString type = reply->header(QNetworkRequest::ContentTypeHeader).toString();
        reply->abort();
        ShowPage(body, type);
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        // Every reply is deleted later here, whether it finished, failed, was replaced or was cut
        // by the handler above.
        reply->deleteLater();
        // A reply that is no longer Pending shows nothing: it was replaced, or it was already
        // shown cut.
        if (Pending != reply) return;
        Pending = nullptr;
        if (reply->error() != QNetworkReply::NoError) {
            // The error string is bounded like an address before it joins the message.
            Browser->setPlainText(QStringLiteral("The page could not be loaded: ") +
                                  ShownText(reply->errorString(), kMaxAddressBytes));
            return;
        }
        ShowPage(reply->readAll(), reply->header(QNetworkRequest::ContentTypeHeader).toString());
    });
}

void Web_Browser::ShowPage(const QByteArray& body, const QString& contentType) {
    // The body is cut to kMaxPageBytes of UTF-8 before decoding, so a page that arrives oversized
    // through readyRead shows only its first part.
    const QString page = QString::fromUtf8(
        BoundText(std::string_view(body.constData(), std::size_t(body.size())), kMaxPageBytes));
    // Any content type that mentions html, such as "text/html; charset=utf-8", goes to setHtml;
    // any other, including an empty type, shows as plain text.
    if (contentType.contains(QLatin1String("html")))
        Browser->setHtml(page);
    else
        Browser->setPlainText(page);
}

// ---- AboutWindow ------------------------------------------------------------------------------------------

AboutWindow::AboutWindow(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About Gloamrest"));
    auto* column = new QVBoxLayout(this);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    // With horizontal scrolling off and the widget resizable, the label takes the area's width and
    // wraps its words, so the box scrolls only vertically.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setMinimumSize(380, 120);
    Text = new QLabel(scroll);
    Text->setWordWrap(true);
    // Plain text format keeps the server's text from being read as rich-text markup.
    Text->setTextFormat(Qt::PlainText);
    Text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    scroll->setWidget(Text);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    column->addWidget(scroll, 1);
    column->addWidget(ok, 0, Qt::AlignRight);
    // OK hides the window rather than closing it, so the next ShowText shows the same window
    // again.
    connect(ok, &QPushButton::clicked, this, &QDialog::hide);
}

void AboutWindow::ShowText(const QString& text) {
    Text->setText(text);
    show();
    // raise brings a window that is already open back in front of the game window.
    raise();
}

// ---- Console ----------------------------------------------------------------------------------------------

Console::Console(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Gloamrest - Console"));
    resize(640, 420);
    Display = new QTextEdit(this);
    Display->setReadOnly(true);
    Display->setAccessibleName(QStringLiteral("Game text"));
    Display->setStyleSheet(QStringLiteral("QTextEdit { background: #0b0814; color: #d8d0e8; }"));
    setCentralWidget(Display);
}

void Console::ShowCopy(const QString& html) {
    Display->setHtml(html);
    // Moving to the end leaves the newest game text in view.
    Display->moveCursor(QTextCursor::End);
    show();
    raise();
}

// ---- DW ---------------------------------------------------------------------------------------------------

namespace {
// This text also marks the mode: TextBufferMode compares the message label against it.
const QString kTextBufferMessage = QStringLiteral("The default text buffer is 40000");
} // namespace

DW::DW(Dialogs& dialogs_, QWidget* parent) : QDialog(parent), dialogs(dialogs_) {
    auto* column = new QVBoxLayout(this);
    Message = new QLabel(this);
    auto* row = new QHBoxLayout;
    DepWith = new QLabel(this);
    Amount = new QLineEdit(this);
    DepWith2 = new QPushButton(this);
    DepWith2->setDefault(true);
    DepWith->setBuddy(Amount); // the amount box is named after its label
    row->addWidget(DepWith);
    row->addWidget(Amount, 1);
    row->addWidget(DepWith2);
    column->addWidget(Message);
    column->addLayout(row);
    Problem = new QLabel(this);
    Problem->setWordWrap(true);
    Problem->hide();
    column->addWidget(Problem);
    connect(DepWith2, &QPushButton::clicked, this, &DW::DepWith2_Click);
}

void DW::OpenForGold(const QString& caption, std::function<void(const std::string&)> send) {
    Send = std::move(send);
    // Clearing the other mode's callback keeps the modes apart: a click after OpenForGold can only
    // send a command.
    SetSize = nullptr;
    Problem->hide();
    Amount->clear();
    Message->setText(QStringLiteral("How much gold would you like to"));
    setWindowTitle(ShownText(caption, kMaxTitleBytes));
    // The label is the caption's first word. "Deposit Gold" has a space at index 7 and gives
    // "Deposit"; "Withdraw Gold" gives "Withdraw".
    DepWith->setText(caption.size() > 7 && caption[7] == QLatin1Char(' ') ? caption.left(7)
                                                                          : caption.left(8));
    // The button takes the caption's first eight characters after an ampersand, so Alt with the
    // first letter presses it; "Deposit Gold" gives "&Deposit " with a trailing space.
    DepWith2->setText(QStringLiteral("&") + caption.left(8));
    show();
    activateWindow();
    Amount->setFocus(); // the player types the amount at once
}

void DW::OpenForTextBuffer(int currentSize, std::function<void(int)> setSize) {
    SetSize = std::move(setSize);
    Send = nullptr;
    Problem->hide();
    Amount->setText(QString::number(currentSize));
    Message->setText(kTextBufferMessage);
    setWindowTitle(QStringLiteral("Text Buffer Size"));
    DepWith->setText(QStringLiteral("Characters"));
    DepWith2->setText(QStringLiteral("&Set"));
    show();
    activateWindow();
    // The current size is selected so that the first key typed replaces it.
    Amount->selectAll();
    Amount->setFocus(); // the player types the size at once
}

bool DW::TextBufferMode() const {
    // The mode is read from what the dialog shows, so it follows whichever Open call set the
    // message last.
    return Message->text() == kTextBufferMessage;
}

void DW::DepWith2_Click() {
    const std::string amount = ToWire(Amount->text());
    // The leading number serves only the two checks below; gold mode sends the amount's text as
    // typed.
    const double value = LeadingNumber(amount);
    if (value < 0) {
        dialogs.Message(QStringLiteral("Positive integers only please!"));
        return;
    }
    if (value != std::floor(value)) {
        dialogs.Message(QStringLiteral("Please enter an integer!"));
        return;
    }
    // In gold mode the command is "/", the lower-cased label, a space and the amount: "Deposit"
    // with "250" sends "/deposit 250", and the dialog hides.
    if (!TextBufferMode()) {
        std::string command = "/";
        command.append(ToWire(DepWith->text().toLower())).append(" ").append(amount);
        if (Send) Send(command);
        hide();
        return;
    }
    // An amount that is not a whole number (or one past what a number holds) sets nothing: the dialog stays
    // open and says why, beside the box, where the player is typing.
    const auto size = WholeNumber(amount);
    if (!size) {
        Problem->setText(QStringLiteral("\"%1\" is not a number of characters: type a whole number from 1000 to "
                                        "100000.")
                             .arg(ShownText(Amount->text(), 40)));
        Problem->show();
        Amount->selectAll();
        Amount->setFocus();
        return;
    }
    Problem->hide();
    // A size out of range still sets the nearest bound, warns, and leaves the dialog open: 500
    // sets 1000 and 250000 sets 100000, while 50000 is set and the dialog closes.
    if (*size < 1000) {
        SetSize(1000);
        dialogs.Message(QStringLiteral("Value must be greater than 1000 characters."));
    } else if (*size > 100000) {
        SetSize(100000);
        dialogs.Message(QStringLiteral("Value must be less than 100000 characters."));
    } else {
        SetSize(*size);
        hide();
    }
}

// ---- Icons ------------------------------------------------------------------------------------------------

QIcon WordPadIcon() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // A sheet of paper with a folded corner and lines of writing.
    QPainterPath sheet;
    // The outline runs clockwise from the top left and cuts the top right corner diagonally, from
    // (20,2) to (27,9).
    sheet.moveTo(6, 2);
    sheet.lineTo(20, 2);
    sheet.lineTo(27, 9);
    sheet.lineTo(27, 30);
    sheet.lineTo(6, 30);
    sheet.closeSubpath();
    p.fillPath(sheet, QColor(250, 250, 250));
    p.setPen(QPen(QColor(60, 90, 150), 1.2));
    p.drawPath(sheet);
    // These two strokes draw the fold's inner edges, so the cut corner reads as a folded flap.
    p.drawLine(QPointF(20, 2), QPointF(20, 9));
    p.drawLine(QPointF(20, 9), QPointF(27, 9));
    p.setPen(QPen(QColor(40, 110, 200), 1.5));
    // Rules are drawn at y = 13, 17, 21 and 25, and every one ends at x = 23.
    for (int y = 13; y <= 26; y += 4)
        p.drawLine(QPointF(10, y), QPointF(y % 8 ? 23 : 19, y));
    return QIcon(pixmap);
}

QIcon CloudIcon() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // A dusk cloud: three overlapping puffs over a flat base, amber on violet.
    QPainterPath cloud;
    cloud.addEllipse(QPointF(11, 18), 7, 6);
    cloud.addEllipse(QPointF(18, 13), 8, 8);
    cloud.addEllipse(QPointF(24, 19), 6, 5);
    cloud.addRoundedRect(QRectF(5, 18, 25, 7), 3, 3);
    // Winding fill makes the overlapping puffs and the base one filled area, rather than holes
    // where they overlap.
    cloud.setFillRule(Qt::WindingFill);
    // The gradient runs top to bottom: light at y = 5, darker at y = 26.
    QLinearGradient fill(0, 5, 0, 26);
    fill.setColorAt(0, QColor(0xf3, 0xd9, 0xa4));
    fill.setColorAt(1, QColor(0xc4, 0x8a, 0x3a));
    // simplified() merges the subpaths into one outline, so the stroke below draws only the
    // cloud's outer edge and not the overlaps inside it.
    p.fillPath(cloud.simplified(), fill);
    p.setPen(QPen(QColor(0x4a, 0x3a, 0x73), 1.4));
    p.drawPath(cloud.simplified());
    return QIcon(pixmap);
}

} // namespace gr
