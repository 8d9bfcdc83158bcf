// Calling the player back, against a notification service of the test's own on a private session bus: a
// page while another window is active notifies once, with who paged and what they said; nothing while the
// game window is active or with "Notify When Away" off; the text bounded and shown as text.
#include <QAction>
#include <QApplication>
#include <QDBusConnection>
#include <QProcess>
#include <QTest>
#include <QVariantMap>

#include "platform/DesktopNotifier.h"
#include "speech/GameSpeech.h"
#include "support/GameFixture.h"
#include "text/AwayCalls.h"

namespace gr::test {
namespace {

// The desktop's notification service, as the test sees what reaches it.
class FakeNotifications final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
  public:
    std::vector<std::pair<QString, QString>> Shown; // summary, body
  public slots:
    uint Notify(const QString&, uint, const QString&, const QString& summary, const QString& body,
                const QStringList&, const QVariantMap&, int) {
        Shown.emplace_back(summary, body);
        return uint(Shown.size());
    }
};

class AwayCallsTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                  QStringLiteral("--print-address=1")});
        ASSERT_TRUE(bus.waitForStarted(5000)) << "dbus-daemon is needed";
        ASSERT_TRUE(WaitFor([&] { return bus.canReadLine(); }, 5000));
        address = QString::fromUtf8(bus.readLine()).trimmed();
    }
    void TearDown() override {
        QDBusConnection::disconnectFromBus(QStringLiteral("away-game"));
        QDBusConnection::disconnectFromBus(QStringLiteral("away-service"));
        bus.kill();
        bus.waitForFinished(5000);
        GameFixture::TearDown();
    }
    // The game window, its notifications going to the private bus, and another window active over it.
    Game& Away() {
        Game& g = Entered();
        app->Notifications = std::make_unique<DesktopNotifier>(
            QDBusConnection::connectToBus(address, QStringLiteral("away-game")));
        g.show();
        other.show();
        other.activateWindow();
        EXPECT_TRUE(WaitFor([&] { return other.isActiveWindow() && !g.isActiveWindow(); }, 5000));
        return g;
    }
    void StartService() {
        QDBusConnection connection = QDBusConnection::connectToBus(address, QStringLiteral("away-service"));
        ASSERT_TRUE(connection.registerService(QStringLiteral("org.freedesktop.Notifications")));
        ASSERT_TRUE(connection.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &service,
                                              QDBusConnection::ExportAllSlots));
    }
    // A page that must arrive: whatever was sent before it has arrived by then.
    void Sentinel(std::size_t shownBefore) {
        Tick({"TMD{ff80ff{Dara tells you, last one"});
        ASSERT_TRUE(WaitFor([&] { return service.Shown.size() == shownBefore + 1; }, 5000));
        EXPECT_EQ(QStringLiteral("Dara tells you"), service.Shown.back().first);
    }

    QProcess bus;
    QString address;
    FakeNotifications service;
    QWidget other;
};

TEST_F(AwayCallsTest, APageWhileAwayNotifiesOnceWithWhoAndWhat) {
    Game& g = Away();
    StartService();
    Tick({"TMD{ff80ff{Brynn pages you, \"<b>come</b> & see\"", "TMD{ffffff{Corwen says, \"hello all\""});
    ASSERT_TRUE(WaitFor([&] { return service.Shown.size() == 1; }, 5000));
    EXPECT_EQ(QStringLiteral("Brynn pages you"), service.Shown[0].first);
    EXPECT_EQ(QStringLiteral("\"&lt;b&gt;come&lt;/b&gt; &amp; see\""), service.Shown[0].second);
    Sentinel(1); // and the chat line without the name gave none
    Sentinel(2);

    // A mention of the character by name, and a long one bounded.
    Tick({"TMD{ffffff{Corwen says, \"aldric, " + std::string(2000, 'z') + "\""});
    ASSERT_TRUE(WaitFor([&] { return service.Shown.size() == 4; }, 5000));
    EXPECT_EQ(QStringLiteral("Corwen says"), service.Shown[3].first);
    EXPECT_LT(service.Shown[3].second.size(), 300);

    // The option off: nothing; on again: the calls come back.
    QAction* option = g.Away->Notify_When_Away;
    EXPECT_TRUE(option->isChecked()) << "on at first";
    option->trigger();
    Tick({"TMD{ff80ff{Brynn pages you, \"off\""});
    option->trigger();
    Sentinel(4);
    EXPECT_TRUE(app->GetSetting(QStringLiteral("Notify_When_Away")).isEmpty()) << "remembered as on";
}

TEST_F(AwayCallsTest, WithoutAServiceNothingFailsAndNothingIsSaid) {
    Away();
    const QString before = Text();
    const std::size_t sent = peer.Messages(kKey).size();
    Tick({"TMD{ff80ff{Brynn pages you, \"anyone?\"", "Monitorx"});
    EXPECT_GT(peer.WaitMessages(kKey, sent + 1).size(), sent) << "the game goes on: the monitor is answered";
    const QString added = Text().mid(before.size());
    EXPECT_EQ(QStringLiteral("Brynn pages you, \"anyone?\""), added.trimmed()) << "and no line about it";
}

TEST_F(AwayCallsTest, WhileTheGameSpeaksACallIsHeardNotNotified) {
    PresetSetting(QStringLiteral("Speak_Game_Text"), QStringLiteral("1"));
    Game& g = Away();
    StartService();
    ASSERT_TRUE(g.Speech->Speaking());
    Tick({"TMD{ff80ff{Brynn pages you, \"spoken\""});
    EXPECT_TRUE(Speech().SayAll().contains(QStringLiteral("Brynn pages you, \"spoken\"")));
    g.Speech->Speak_Game_Text->trigger(); // speech off: notifications again
    Sentinel(0);
}

TEST_F(AwayCallsTest, NothingWhileTheGameWindowIsActive) {
    Game& g = Away();
    StartService();
    g.activateWindow();
    ASSERT_TRUE(WaitFor([&] { return g.isActiveWindow(); }, 5000));
    Tick({"TMD{ff80ff{Brynn pages you, \"here\""});
    other.activateWindow();
    ASSERT_TRUE(WaitFor([&] { return !g.isActiveWindow(); }, 5000));
    Sentinel(0);
}

} // namespace
} // namespace gr::test

#include "AwayCallsTest.moc"
