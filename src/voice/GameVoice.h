#pragma once
// The game window's voice chat: the "Voice Chat" switch of the Options menu with the partner's mute and
// the push-to-talk key, the session's socket, the request that the dispatcher hands over, the
// "/voicechat" commands, and the Talk button with its sign of who is talking.
#include <QObject>
#include <QString>
#include <functional>
#include <string>

#include "core/OptionsHost.h"

class QAction;
class QDialog;
class QEvent;
class QMenu;
class QPushButton;
class QWidget;

namespace gr {

class Media;
class VoiceChatSocket;

class GameVoice final : public QObject {
    Q_OBJECT
  public:
    // What it needs from the window around it beyond its switches: the input box's placement (4: beside
    // the Talk button, 0: alone), the audio device, the address this client reaches the server from, and
    // the keyboard's way back to the input line after its window closes.
    struct Host : OptionsHost {
        std::function<void(int placement)> PlaceInputBox;
        std::function<Media&()> Output;
        std::function<QString()> LocalAddress;
        std::function<void()> ReturnFocus;
        std::function<void(QWidget*)> WatchWindow;
    };

    // Adds its items to options and its Talk button to controls; ownName is the character's.
    GameVoice(Host host, int port, const QString& ownName, QMenu* options, QWidget* controls,
              QObject* parent);

    // The load sequence: the switch from the settings, then listening for requests when it is on.
    void ReadOption();
    void Listen();
    // "VoiceChat" from the server: a player would like to talk ("name/address").
    void Request(const std::string& value);
    // "/voicechat ..." typed: true when the line goes to the server as typed.
    bool Command(const std::string& command, const std::string& typed);
    // A key of the input line: true when it was the push-to-talk key of an open session.
    bool KeyEvent(QEvent* event);
    // The effects' volume changed: the partner follows it.
    void FollowVolume();

    int VoicePort = 111; // the deployment's, for listening and calling alike
    QAction* VoiceChatOn = nullptr;
    QAction* Voice_Mute = nullptr;
    QAction* Voice_Talk_Key = nullptr;
    QDialog* TalkKeyWindow = nullptr;
    QPushButton* CmdTalk = nullptr;
    VoiceChatSocket* TCPSocket = nullptr;
    int TalkKey = 0; // a Qt::Key, setting "Voice_Talk_Key"
    std::string VoicePartnerName;
    std::string VoicePartnerAddress;

  private:
    void Voice_Talk_Key_Click();
    void SetTalkKey(int key);
    void ShowTalking(bool self, bool partner);

    Host Window;
};

} // namespace gr
