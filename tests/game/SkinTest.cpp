// The game window in a skin: applied at start from the "Skin" setting, half applied with the message when
// a line is bad, forgotten when its file is gone, and chosen in the skin chooser from the local server's
// web host, where it applies at once.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "devserver/Skins.h"
#include "devserver/WebHost.h"
#include "panels/CommandsPanel.h"
#include "panels/EquipmentPanel.h"
#include "panels/GamePanels.h"
#include "panels/HighlightFrame.h"
#include "panels/MouseActionsPanel.h"
#include "panels/RoomObjectsPanel.h"
#include "panels/SpellsPanel.h"
#include "panels/StatusPanel.h"
#include "skin/GameSkin.h"
#include "skin/Rescale.h"
#include "skin/SkinChooser.h"
#include "skin/SkinFile.h"
#include "support/GameFixture.h"
#include "support/WebHost.h"
#include "text/TextWindow.h"

namespace gr::test {
namespace {

// Writes skin files into the fixture's Home/skins folder from dev::MakeSkinFile and
// MakeSkinPicture, and compares the window with what ApplySkin makes of the same text.
class Skin : public GameFixture {
  protected:
    // Creates skins under Home when needed; a failed ASSERT inside this void helper leaves only
    // the helper, not the test.
    void Place(const QString& file, const QByteArray& bytes) {
        QDir(Home.path()).mkpath(QStringLiteral("skins"));
        QFile f(QDir(Home.path()).filePath(QStringLiteral("skins/") + file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A skin is a .skn text and a .jpg picture under the same name.
    void PlaceSkin(const std::string& name) {
        Place(QString::fromStdString(name) + QStringLiteral(".skn"),
              QByteArray::fromStdString(dev::MakeSkinFile(name)));
        Place(QString::fromStdString(name) + QStringLiteral(".jpg"), dev::MakeSkinPicture(name));
    }
    static QRect At(const QWidget* w) { return w->geometry(); }
    // The pixel rectangle the test expects for a layout rectangle, at the backdrop's current width
    // and height.
    static QRect Expected(const LayoutRect& r, const QWidget* back) {
        const PixelRect p = gr::Place(r, back->width(), back->height());
        return QRect(p.Left, p.Top, p.Width, p.Height);
    }
};

// The Skin setting names the file; at start the layout, status captions and bar colours match
// ApplySkin over the default layout, no dialog shows and the setting is kept.
TEST_F(Skin, TheChosenSkinAppliesAtStart) {
    PlaceSkin("harbour");
    PresetSetting(QStringLiteral("Skin"), QStringLiteral("harbour.skn"));
    Game& g = Entered();
    const SkinOutcome expected = ApplySkin(dev::MakeSkinFile("harbour"), DefaultGameLayout());
    ASSERT_FALSE(expected.Failure);
    EXPECT_EQ(expected.Layout.TD, g.Layout.TD);
    // Makes sure the skin really moves the text display, so that the line before proves something.
    EXPECT_NE(DefaultGameLayout().TD, g.Layout.TD);
    EXPECT_EQ(Expected(g.Layout.TD, g.MainBack), At(g.TD));
    EXPECT_EQ(QStringLiteral("Str"), g.Panels->Status->Captions[0]->text());
    EXPECT_EQ(*expected.Look.BarColours[4], g.Panels->BarColours[4]);
    EXPECT_TRUE(dialogs.Shown.isEmpty()) << dialogs.Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(QStringLiteral("harbour.skn"), app->GetSetting(QStringLiteral("Skin")));

    // The skin's narrow command buttons still show every caption whole.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    // Long captions on the skin's narrow command buttons: each visible button's text must measure
    // at most its width less 8 pixels.
    Tick({"MainCommandsLook Around/Deposit Gold/Withdraw Gold/"});
    for (QPushButton* button : g.Panels->ComPanel->Com) {
        if (!button->isVisible()) continue;
        EXPECT_LE(QFontMetrics(button->font()).horizontalAdvance(button->text()), button->width() - 8)
            << button->text().toStdString();
    }
}

TEST_F(Skin, ResizingScalesPlacesFontsAndBarsAndComesBackExactly) {
    PlaceSkin("harbour");
    PresetSetting(QStringLiteral("Skin"), QStringLiteral("harbour.skn"));
    Game& g = Entered();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    Tick({"HPChange25/100"});
    // The skin's own font sizes are the base that RescaledFontSize works from.
    const SkinLook look = ApplySkin(dev::MakeSkinFile("harbour"), DefaultGameLayout()).Look;
    const double spellPoints = *look.SpellNameN[0].FontSize, captionPoints = *look.Captions[0].FontSize;
    const double commandPoints = *look.Com[0].FontSize;
    const QSize designSize = g.size();
    const int designWidth = g.MainBack->width();
    // The window starts with its backdrop exactly kDesignWidth wide; here RescaledFontSize takes
    // 1, and at twice the width it takes 0.5.
    ASSERT_EQ(int(kDesignWidth), designWidth);
    // A snapshot of every place and size that resizing changes, compared whole at the end.
    auto shown = [&] {
        return std::tuple{At(g.TD),
                          At(g.Panels->SpellPanel->SpellButton[0]),
                          g.Panels->SpellPanel->SpellNameN[0]->font().pointSize(),
                          g.Panels->Status->Captions[0]->font().pointSize(),
                          g.Panels->ComPanel->Com[0]->font().pointSize(),
                          g.Panels->Status->Bar[4]->width(),
                          At(g.Panels->Status->Bar[5]),
                          g.TI->font().pointSize()};
    };
    const auto atDesign = shown();
    // QFontInfo gives the size the font actually resolved to, which can differ from the size asked
    // for.
    const double inputPoints = QFontInfo(g.TI->font()).pointSizeF();
    EXPECT_EQ(RescaledFontSize(spellPoints, 1), g.Panels->SpellPanel->SpellNameN[0]->font().pointSize());
    EXPECT_EQ(RescaledFontSize(captionPoints, 1), g.Panels->Status->Captions[0]->font().pointSize());

    // Twice as wide: places from the layout at the new size, text by the rounding rule, and the hit point
    // bar still shows a quarter.
    g.resize(designSize.width() + designWidth, designSize.height());
    ASSERT_TRUE(WaitFor([&] { return g.MainBack->width() == 2 * designWidth; }));
    EXPECT_EQ(Expected(g.Layout.TD, g.MainBack), At(g.TD));
    // Within one pixel, for rounding.
    EXPECT_NEAR(2 * std::get<0>(atDesign).width(), At(g.TD).width(), 1);
    EXPECT_EQ(RescaledFontSize(spellPoints, 0.5), g.Panels->SpellPanel->SpellNameN[0]->font().pointSize());
    EXPECT_EQ(RescaledFontSize(captionPoints, 0.5), g.Panels->Status->Captions[0]->font().pointSize());
    EXPECT_EQ(RescaledFontSize(commandPoints, 0.5), g.Panels->ComPanel->Com[0]->font().pointSize());
    EXPECT_NEAR(2 * inputPoints, g.TI->font().pointSize(), 2) << "the typed text grows as well";
    // Bar 4's width stays a quarter of Bar 5's width, as HPChange25/100 set, at any window size.
    EXPECT_NEAR(0.25, double(g.Panels->Status->Bar[4]->width()) / g.Panels->Status->Bar[5]->width(), 0.01);

    // Back at the first size everything is exactly as it was: nothing accumulates.
    g.resize(designSize);
    ASSERT_TRUE(WaitFor([&] { return g.MainBack->width() == designWidth; }));
    // Every field must equal the first snapshot, so no rounding may build up across the two
    // resizes.
    EXPECT_EQ(atDesign, shown());
}

// The backdrop is kept at the sizes it was last drawn at; a skin's picture replaces it at each of them.
TEST_F(Skin, ANewPictureShowsAtASizeTheBackdropWasKeptAt) {
    // The skin is placed but not chosen, so the window starts with the built-in backdrop.
    PlaceSkin("harbour");
    Game& g = Entered();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    const QSize design = g.size();
    auto backdrop = [&] { // the backdrop alone, without the controls on it
        QImage image(g.MainBack->size(), QImage::Format_RGB32);
        // Without DrawChildren only the backdrop's own background is rendered.
        g.MainBack->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        return image;
    };
    const QImage builtIn = backdrop();
    g.resize(design * 2);
    ASSERT_TRUE(WaitFor([&] { return g.MainBack->width() == 2 * int(kDesignWidth); }));
    // The skin is loaded while the window is at twice the size; returning to the design size must
    // show the skin's picture there too.
    ASSERT_TRUE(g.Skin->LoadSkin(QStringLiteral("harbour.skn")));
    g.resize(design);
    ASSERT_TRUE(WaitFor([&] { return g.MainBack->width() == int(kDesignWidth); }));
    EXPECT_NE(builtIn, backdrop()) << "the built-in backdrop kept at this size shows through the skin";
}

TEST_F(Skin, WithoutASkinTheBuiltInTextAndTheTypedTextScaleToo) {
    Game& g = Entered();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    const int designWidth = g.MainBack->width();
    ASSERT_EQ(int(kDesignWidth), designWidth);
    // One text from each panel plus the input line, all with no skin applied.
    const std::vector<QWidget*> texts = {g.Panels->RoomPanel->ObjName[0], g.Panels->SpellPanel->SpellNameN[0],
                                         g.Panels->MousePanel->ButtonMouse2[0],
                                         g.Panels->EquipPanel->EquippedName[0], g.TI};
    std::vector<double> points; // as the window reads them: the size the font really has
    for (QWidget* w : texts)
        points.push_back(QFontInfo(w->font()).pointSizeF());
    // Doubles the backdrop width, as in the skin test above.
    g.resize(g.width() + designWidth, g.height());
    ASSERT_TRUE(WaitFor([&] { return g.MainBack->width() == 2 * designWidth; }));
    // Twice the size, within the rounding of the sizes (the rule itself is tested with the skin's sizes).
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_NEAR(2 * points[i], texts[i]->font().pointSize(), 2) << i;
}

// A left click on spell name 1 and a right click on mouse button 2 show exactly two frames, which
// must take the skin's place, colour and shape.
TEST_F(Skin, HighlightFramesTakeTheSkinsColourShapeAndPlaceBehindTheirButtons) {
    PlaceSkin("harbour"); // circles
    PresetSetting(QStringLiteral("Skin"), QStringLiteral("harbour.skn"));
    Game& g = Entered();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    const SkinLook look = ApplySkin(dev::MakeSkinFile("harbour"), DefaultGameLayout()).Look;
    ASSERT_EQ(HighlightShapeCode::Circle, *look.HighlightShape);
    Tick({"SLFire/Heal/"});
    QTest::mouseClick(g.Panels->SpellPanel->SpellNameN[1], Qt::LeftButton);
    QTest::mouseClick(g.Panels->MousePanel->ButtonMouse2[2], Qt::RightButton);

    // A widget earlier in its parent's children list is stacked under the later ones, so a lower
    // index paints the frame beneath its button.
    const auto behind = [](const QWidget* frame, const QWidget* button) {
        const QObjectList& order = button->parentWidget()->children();
        return order.indexOf(frame) < order.indexOf(button);
    };
    struct Case {
        HighlightFrame* Frame;
        QWidget* Button;
        const SkinFrame& Skin;
    };
    for (const Case& c : {Case{g.Panels->SpellPanel->SpellFrameR[1], g.Panels->SpellPanel->SpellButton[1],
                               look.SpellButtonR[1]},
                          Case{g.Panels->MousePanel->ButtonMousePicB[2],
                               g.Panels->MousePanel->ButtonMouse2[2], look.ButtonMousePicB[2]}}) {
        EXPECT_TRUE(c.Frame->isVisible());
        EXPECT_EQ(Expected(*c.Skin.Rect, g.MainBack), At(c.Frame));
        EXPECT_TRUE(behind(c.Frame, c.Button)) << "the frame is a halo behind its button";
        // Starts transparent, so any pixel the frame leaves unpainted keeps alpha 0.
        QImage drawn(c.Frame->size(), QImage::Format_ARGB32);
        drawn.fill(Qt::transparent);
        c.Frame->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren); // the frame alone
        // Red sits in the low byte, green next and blue above: 0x00204080 gives red 128, green 64,
        // blue 32.
        const std::uint32_t bgr = *c.Skin.FillColour;
        EXPECT_EQ(QColor(int(bgr & 0xFF), int(bgr >> 8 & 0xFF), int(bgr >> 16 & 0xFF)).rgb(),
                  drawn.pixel(drawn.width() / 2, drawn.height() / 2));
        EXPECT_EQ(0, qAlpha(drawn.pixel(0, 0))) << "a circle leaves the corners clear";
    }
    // Frames that were not clicked stay hidden.
    EXPECT_FALSE(g.Panels->SpellPanel->SpellFrameR[0]->isVisible());
    EXPECT_FALSE(g.Panels->SpellPanel->SpellFrameB[1]->isVisible());
}

TEST_F(Skin, ABadLineLeavesWhatCameBeforeItAndTheWindowPlays) {
    std::string text = dev::MakeSkinFile("harbour");
    // Line 106 (the first status value's place) is no rectangle: captions are set, values are not.
    std::size_t at = 0;
    // Each step moves past the next CRLF, so after 106 steps at is the first character of the line
    // with zero-based index 106.
    for (int line = 0; line < 106; ++line)
        at = text.find("\r\n", at) + 2;
    // Replaces only that line's text and keeps its line break.
    text.replace(at, text.find("\r\n", at) - at, "Data0=not,a,rect");
    Place(QStringLiteral("broken.skn"), QByteArray::fromStdString(text));
    // The picture is placed under harbour's name; the text itself is placed as broken.skn.
    Place(QStringLiteral("harbour.jpg"), dev::MakeSkinPicture("harbour"));
    PresetSetting(QStringLiteral("Skin"), QStringLiteral("broken.skn"));
    Game& g = Entered();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == g.TI; }));
    // Exactly one message box, showing kSkinFormatMessage.
    EXPECT_EQ(QStringList{QString::fromLatin1(kSkinFormatMessage.data())}, dialogs.Shown);
    EXPECT_EQ(QStringLiteral("Str"), g.Panels->Status->Captions[0]->text())
        << "captions come before the bad line";
    EXPECT_EQ(DefaultGameLayout().Data[1], g.Layout.Data[1]) << "what follows keeps its place";
    // The window still takes a typed line and sends it.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("hello"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(std::vector<std::string>{"GeneralChathello"}, Sent());
}

// A Skin setting naming a file that is not in skins is cleared at start, and the default layout
// and bar colour stay; LoadSkin refuses a name with a path, silently, even though it leads to an
// existing skin.
TEST_F(Skin, AMissingSkinIsForgottenAndAPathIsNoSkin) {
    PresetSetting(QStringLiteral("Skin"), QStringLiteral("gone.skn"));
    Game& g = Entered();
    EXPECT_EQ(QString(), app->GetSetting(QStringLiteral("Skin")));
    EXPECT_EQ(DefaultGameLayout().TD, g.Layout.TD);
    EXPECT_EQ("&H0000C000", g.Panels->BarColours[4]);
    PlaceSkin("dusk");
    EXPECT_FALSE(g.Skin->LoadSkin(QStringLiteral("../skins/dusk.skn")));
    EXPECT_TRUE(dialogs.Shown.isEmpty());
}

TEST_F(Skin, TheChooserFetchesAndAppliesASkinAtOnce) {
    dev::WebHost web;
    // Port 0 lets the system choose a free port; every target the host serves is recorded in
    // asked, and the deployment's Web entry points at it.
    ASSERT_TRUE(web.listen(0)) << web.errorString().toStdString();
    QStringList asked;
    QObject::connect(&web, &dev::WebHost::served, [&](const dev::WebRequest& r) { asked << r.Target; });
    WriteDeployment(QStringLiteral("[Hosts]\nPrimary=127.0.0.1\nWeb=127.0.0.1:%1\n").arg(web.port()));
    Game& g = Entered();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    // The chooser fetches its list from the web host; it shows three rows, the first being the
    // built-in look.
    g.Skin->Skins->trigger();
    ASSERT_TRUE(g.Skin->SkinWindow);
    SkinChooser& chooser = *g.Skin->SkinWindow;
    ASSERT_TRUE(WaitFor([&] { return chooser.SkinListBox->count() == 3; }));
    EXPECT_EQ(QStringLiteral("Built-in look"), chooser.SkinListBox->item(0)->text());
    ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == chooser.SkinListBox; }));
    // The player walks down to the second skin offered and takes it with Enter.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    const QString chosen = chooser.SkinListBox->currentItem()->text();
    const std::string base = chooser.Offered[1].BaseName;
    const QString picture = QStringLiteral("/grskins/%1.jpg").arg(QString::fromStdString(base));
    // Its picture shows, fetched once.
    ASSERT_TRUE(WaitFor([&] { return !chooser.Preview->pixmap().isNull(); }));
    // Waits a little longer so that a second request for the picture would have been recorded.
    QTest::qWait(100);
    EXPECT_EQ(1, std::count(asked.begin(), asked.end(), picture));
    // Enter stores the setting, saves the fetched .skn under skins, applies its layout at once and
    // closes the chooser.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return !app->GetSetting(QStringLiteral("Skin")).isEmpty(); }))
        << chosen.toStdString();
    EXPECT_EQ(QString::fromStdString(base) + QStringLiteral(".skn"), app->GetSetting(QStringLiteral("Skin")));
    EXPECT_EQ(
        QByteArray::fromStdString(dev::MakeSkinFile(base)),
        FileBytes(
            QDir(Home.path()).filePath(QStringLiteral("skins/%1.skn").arg(QString::fromStdString(base)))));
    EXPECT_EQ(ApplySkin(dev::MakeSkinFile(base), DefaultGameLayout()).Layout, g.Layout);
    EXPECT_FALSE(chooser.isVisible());
    EXPECT_TRUE(dialogs.Shown.isEmpty()) << dialogs.Shown.join(QLatin1Char('|')).toStdString();
}

} // namespace
} // namespace gr::test
