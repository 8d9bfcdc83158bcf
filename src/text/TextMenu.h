#pragma once
// The game text's menu items: "Save Text Display" in the File menu, and in the Text menu the text sizes,
// "Text Buffer Size...", "Find..." and "Announce Only Chat and System Lines". The load sequence reads the
// stored buffer size and text size through it.
#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <string>

#include "text/GameTextLog.h"

class QAction;
class QMenu;

namespace gr {

class FindBar;
class TextWindow;

class TextMenu final : public QObject {
    Q_OBJECT
  public:
    // What it needs from the window around it: what the log needs (a saved page is named as a log is),
    // and the window that asks for the buffer size.
    struct Host : GameTextLog::Host {
        std::function<void()> AskBufferSize;
    };

    TextMenu(Host host, TextWindow& text, FindBar& find, QMenu* file, QMenu* menu, QObject* parent);

    // The load sequence: "Buffer_Size" and "Textsize" from the settings.
    void ReadOptions();
    void TextSize_Click(int size);
    void Save_Character_Click();

    QAction* Save_Character = nullptr;
    std::array<QAction*, 6> TextSizeItems{}; // Text8, Text10, Text12, Text14, Text16, Text18
    QAction* Text_Buffer_Size = nullptr;
    QAction* Find_Text = nullptr;               // Ctrl+F: the find bar over the text display
    QAction* Announce_Chat_Only = nullptr;      // a screen reader is told of chat and the client's lines only
    QAction* Announce_Falling_Status = nullptr; // and of hit points, magic and stamina as they fall

  private:
    Host Window;
    TextWindow& TD;
};

} // namespace gr
