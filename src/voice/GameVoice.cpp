// The game window's voice chat: the session's lines and the input box, push-to-talk through CmdTalk or
// the chosen key, the partner's mute and volume, and the sign of who is talking.
#include "voice/GameVoice.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/CodePage.h"
#include "core/RunTimeError.h"
#include "core/TextFields.h"
#include "core/WireText.h"
#include "voice/VoiceChat.h"

namespace gr {

namespace {
// Used when no push-to-talk key has been saved.
constexpr int kDefaultTalkKey = Qt::Key_Insert;
// The setting holds the key as portable text, written by SetTalkKey and read back by the
// constructor.
const QString kTalkKeySetting = QStringLiteral("Voice_Talk_Key");

// The key's name in the platform's own form, for messages shown to the player.
QString KeyName(int key) {
    return QKeySequence(key).toString(QKeySequence::NativeText);
}
} // namespace

// Builds the talk button and the two option entries, loads the saved talk key, then connects the
// socket's link, notice and talking signals to the window and the button.
GameVoice::GameVoice(Host host, int port, const QString& ownName, QMenu* options, QWidget* controls,
                     QObject* parent)
    : QObject(parent), VoicePort(port), Window(std::move(host)) {
    // Pressed with the mouse while typing goes on: the button never takes the keyboard.
    CmdTalk = new QPushButton(QStringLiteral("Talk"), controls);
    CmdTalk->setAccessibleName(QStringLiteral("Talk"));
    CmdTalk->setFocusPolicy(Qt::NoFocus);
    CmdTalk->setToolTip(QStringLiteral("Hold to talk to your voice chat partner"));
    CmdTalk->hide();
    TCPSocket = new VoiceChatSocket(this);

    // The switch's setting name is the same one ReadOption reads, so both see the same stored
    // value.
    VoiceChatOn = Window.Switch("Voice Chat", "Voice Chat", true);
    Voice_Mute = options->addAction(QStringLiteral("Mute Voice Chat Partner"));
    Voice_Mute->setCheckable(true);
    // Muting goes straight to the socket, so the check mark and the socket's mute state change
    // together.
    connect(Voice_Mute, &QAction::toggled, TCPSocket, &VoiceChatSocket::SetMuted);
    Voice_Talk_Key = options->addAction(QStringLiteral("Push-to-Talk Key..."));
    connect(Voice_Talk_Key, &QAction::triggered, this, &GameVoice::Voice_Talk_Key_Click);
    // Only the first key of the stored sequence is used, and key() drops its modifiers; an empty
    // or missing setting gives kDefaultTalkKey.
    const QKeySequence stored(Window.Setting(kTalkKeySetting, QString()));
    TalkKey = stored.isEmpty() ? kDefaultTalkKey : stored[0].key();

    TCPSocket->SetOwnName(ownName);
    // The socket is given a callback, not the media itself, so it reaches Window.Output() each
    // time it needs it.
    TCPSocket->SetOutput([this]() -> Media& { return Window.Output(); });
    // When a link opens, the partner's volume is matched to the sound volume and the input box is
    // placed at 4; when it closes, the box goes back to 0.
    connect(TCPSocket, &VoiceChatSocket::linkOpened, this, [this] {
        FollowVolume();
        Window.PlaceInputBox(4);
    });
    connect(TCPSocket, &VoiceChatSocket::linkClosed, this, [this] {
        Window.PlaceInputBox(0);
        // Back to listening for requests, as after "/voicechat off", once the ending has run its course.
        QTimer::singleShot(0, this, [this] {
            // The state is checked again because the switch or the socket may change before the
            // deferred call runs.
            if (VoiceChatOn->isChecked() && TCPSocket->IsClosed()) TCPSocket->Listen(quint16(VoicePort));
        });
    });
    connect(TCPSocket, &VoiceChatSocket::notice, this,
            [this](const QString& line) { Window.Print(ToWire(line)); });
    connect(TCPSocket, &VoiceChatSocket::talkingChanged, this, &GameVoice::ShowTalking);
    // Press and release map to talking on and off; the socket is the context object, so these
    // connections end with it.
    connect(CmdTalk, &QPushButton::pressed, TCPSocket, [this] { TCPSocket->Talk(true); });
    connect(CmdTalk, &QPushButton::released, TCPSocket, [this] { TCPSocket->Talk(false); });
}

void GameVoice::FollowVolume() {
    // The partner is as loud as the sound effects.
    TCPSocket->SetVolume(Window.Setting(QStringLiteral("Sound_Volume"), QStringLiteral("100")).toInt());
}

void GameVoice::ReadOption() {
    // Any non-empty stored value turns voice chat on.
    VoiceChatOn->setChecked(!Window.Setting(QStringLiteral("Voice Chat"), QString()).isEmpty());
}

void GameVoice::Listen() {
    // Nothing is printed when the socket is already listening or Listen fails.
    if (VoiceChatOn->isChecked() && !TCPSocket->IsListening() && TCPSocket->Listen(quint16(VoicePort)))
        Window.Print("Voicechat is listening to requests on this character.");
}

void GameVoice::Request(const std::string& value) {
    // Requests from the server are ignored while voice chat is off or the socket is not listening.
    if (!VoiceChatOn->isChecked() || !TCPSocket->IsListening()) return;
    // The value is "name/address"; fields beyond the second are ignored. Too few fields throw
    // RunTimeError to the caller.
    const auto fields = SplitFields(value, "/");
    if (fields.size() < 2) throw RunTimeError("VoiceChat needs a name and an address");
    // A new request replaces any earlier one that was still standing.
    VoicePartnerName = fields[0];
    VoicePartnerAddress = fields[1];
    Window.Print("{ff8888{'{0000ff{" + VoicePartnerName +
                 "{ff8888{' would like to voicechat with you, type '/voicechat " + VoicePartnerName +
                 "' to chat.");
}

// Handles a "/voicechat" command: true sends it on to the server, false means it was handled here.
// For example, "/voicechat off" resets the session and returns false.
bool GameVoice::Command(const std::string& command, const std::string& typed) {
    try {
        if (command == "/voicechat off") {
            Window.Print("Voicechat is off.");
            Window.PlaceInputBox(0);
            VoicePartnerName.clear();
            VoicePartnerAddress.clear();
            TCPSocket->Expect(QString()); // no call is taken until a new request stands
            if (!TCPSocket->IsListening() && !TCPSocket->Listen(quint16(VoicePort)))
                Window.Print(
                    "Voicechat could not start listening for requests on this character, perhaps one of "
                    "your alts is.");
            return false;
        }
        // `command` is compared with the lower-cased partner name, so a match ignores case only if
        // `command` is already lower-case.
        const std::string name(TextFrom(command, 12));
        // Accepting needs a standing request: both a matching name and the address it came with.
        if (name == LowerCase(VoicePartnerName) && !VoicePartnerAddress.empty()) {
            if (FromWire(VoicePartnerAddress) == Window.LocalAddress()) {
                Window.Print("You can't connect to yourself.");
            } else {
                // Only to the address the server announced for this partner, and only a stream that
                // names them.
                TCPSocket->Connect(FromWire(VoicePartnerAddress), quint16(VoicePort),
                                   FromWire(VoicePartnerName));
            }
            return false;
        }
        // A socket that is not listening cannot take a new request, so none is sent.
        if (!TCPSocket->IsListening()) {
            Window.Print(
                "You can only have one voicechat session at a time, type '/voicechat off' to cancel the "
                "other person and listen for voicechat requests, or check if any of your alts are "
                "listening for requests.");
            return false;
        }
        // The name is taken from `typed` so that it keeps the case the player typed.
        VoicePartnerName = std::string(TextFrom(typed, 12));
        // While this request stands, the one call taken is the one whose stream names this player.
        TCPSocket->Expect(FromWire(VoicePartnerName));
        return true; // the request goes to the server as typed
    } catch (const RunTimeError&) {
        return false;
    }
}

// Shows the talking state on the button's caption. For example, self=false and partner=true with a
// partner named Ann gives "Ann talks"; neither talking gives "Talk".
void GameVoice::ShowTalking(bool self, bool partner) {
    const QString name = TCPSocket->Partner();
    QString caption = QStringLiteral("Talk");
    if (self && partner)
        caption = QStringLiteral("Both talking");
    else if (self)
        caption = QStringLiteral("Talking...");
    else if (partner)
        caption = QStringLiteral("%1 talks").arg(name);
    CmdTalk->setText(caption);
    CmdTalk->setAccessibleDescription(caption);
}

bool GameVoice::KeyEvent(QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // The talk key only counts while a link is open; otherwise the event passes on unhandled.
    if (key->key() != TalkKey || !TCPSocket->IsOpen()) return false;
    // Auto-repeated events do not change talking, but they still return true, so a held key never
    // reaches other widgets.
    if (!key->isAutoRepeat()) TCPSocket->Talk(event->type() == QEvent::KeyPress);
    return true;
}

// Saves the key and tells the player its name.
void GameVoice::SetTalkKey(int key) {
    TalkKey = key;
    Window.Save(kTalkKeySetting, QKeySequence(key).toString(QKeySequence::PortableText));
    Window.Print(ToWire(QStringLiteral("Hold %1 to talk in a voicechat.").arg(KeyName(key))));
}

void GameVoice::Voice_Talk_Key_Click() {
    // The dialog is built on first use and then reused; later opens find the edit by its object
    // name.
    if (!TalkKeyWindow) {
        TalkKeyWindow = new QDialog(CmdTalk->window());
        TalkKeyWindow->setWindowTitle(QStringLiteral("Push-to-Talk Key"));
        TalkKeyWindow->setAccessibleName(TalkKeyWindow->windowTitle());
        auto* layout = new QVBoxLayout(TalkKeyWindow);
        auto* label = new QLabel(QStringLiteral("Press the key to hold while talking:"), TalkKeyWindow);
        auto* edit = new QKeySequenceEdit(TalkKeyWindow);
        edit->setObjectName(QStringLiteral("TalkKeyEdit"));
        edit->setAccessibleName(QStringLiteral("Push-to-talk key"));
        label->setBuddy(edit);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, TalkKeyWindow);
        buttons->button(QDialogButtonBox::Ok)->setAccessibleName(QStringLiteral("OK"));
        buttons->button(QDialogButtonBox::Cancel)->setAccessibleName(QStringLiteral("Cancel"));
        layout->addWidget(label);
        layout->addWidget(edit);
        layout->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::accepted, TalkKeyWindow, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, TalkKeyWindow, &QDialog::reject);
        connect(TalkKeyWindow, &QDialog::accepted, this, [this, edit] {
            const QKeySequence chosen = edit->keySequence();
            // A key alone: held together with others it would type into the input line as well.
            if (!chosen.isEmpty() && chosen[0].keyboardModifiers() == Qt::NoModifier)
                SetTalkKey(chosen[0].key());
        });
        // `finished` follows both OK and Cancel, so focus returns either way.
        connect(TalkKeyWindow, &QDialog::finished, this, [this] { Window.ReturnFocus(); });
        Window.WatchWindow(TalkKeyWindow); // the keyboard stays in it after the menu closes
    }
    auto* edit = TalkKeyWindow->findChild<QKeySequenceEdit*>(QStringLiteral("TalkKeyEdit"));
    // The edit starts out showing the current key.
    edit->setKeySequence(QKeySequence(TalkKey));
    // open() shows the dialog window-modal and returns at once; the accepted handler applies the
    // choice later.
    TalkKeyWindow->open();
    TalkKeyWindow->raise();
    TalkKeyWindow->activateWindow();
    edit->setFocus();
}

} // namespace gr
