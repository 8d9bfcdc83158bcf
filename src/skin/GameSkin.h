#pragma once
// The game window's skin: the "Skins..." item and its chooser, a skin file applied over the layout (at load
// from the "Skin" setting, and at once when the player picks one), and the text controls whose font grows
// and shrinks with the window's width.
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QImage;
class QMenu;
class QWidget;

namespace gr {

class Dialogs;
class Downloads;
class GamePanels;
class SkinChooser;
struct GameLayout;
struct SkinLook;

class GameSkin final : public QObject {
    Q_OBJECT
  public:
    // What it needs from the window around it: the data folder, the downloads and dialogs of the chooser,
    // the settings, the window's background picture, placing the controls again, and a window it opens.
    struct Host {
        QString DataFolder;
        std::function<Downloads&()> Downloader;
        Dialogs& dialogs;
        std::function<void(const QString& key, const QString& value)> Save;
        std::function<void(const QImage&)> SetBackground;
        std::function<void()> PlaceControls;
        std::function<void(QWidget*)> WatchWindow;
    };

    // Adds "Skins..." to options; layout and panels are the window's, and outlive this.
    GameSkin(Host host, GameLayout& layout, GamePanels& panels, QMenu* options, QWidget* window);
    ~GameSkin() override;

    // Applies "skins/<fileName>" over the current layout; false when it is missing or not a plain name. A
    // bad line leaves what came before it applied and says so.
    bool LoadSkin(const QString& fileName);
    void Skins_Click();
    // A text control whose font follows the window's width: its point size at the design width.
    void SetDesignPoints(QWidget* widget, double points);
    void ScaleFonts(int width);

    QAction* Skins = nullptr;
    std::unique_ptr<SkinChooser> SkinWindow;

  private:
    void ApplyLook(const SkinLook& look);
    void ChooseSkin(const QString& fileName);

    // The point size at the design width (the skin's, or the control's own) and the size last shown.
    struct ScaledFont {
        QWidget* Widget;
        double DesignPoints;
        int Shown = 0;
    };
    std::vector<ScaledFont> ScaledFonts;
    bool SkinApplied = false; // a skin changed the look during this run
    Host Window;
    GameLayout& Layout;
    GamePanels& Panels;
    QWidget* Owner;
};

} // namespace gr
