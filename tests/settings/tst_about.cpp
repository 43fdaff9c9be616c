/*
 * Tests the About page reached from the settings hub: the build and contact rows, the website row
 * handing its address to a recording opener, a toast for addresses that are rejected or fail to
 * open, reading the privacy policy without consent buttons, and the page opened by its route
 * without the hub. Each test creates MakerSite and RecordingBrowser before the hub, so the address
 * and the opener are in place before the window starts. Locals are destroyed in reverse order, so
 * both are undone only after the hub is gone.
 */
#include "app_info.h"
#include "device_locale.h"
#include "settings_fixture.h"
#include "test_suite.h"
#include "translator.h"
#include "url_launcher.h"

#include <QDate>

using fixtures::SettingsHub;

namespace {

// Records the addresses handed to the system browser, answering `opens`.
struct RecordingBrowser
{
    // Every URL the opener was called with, in call order; tests compare its size with how many
    // addresses are expected to get past validation.
    QList<QUrl> opened;

    explicit RecordingBrowser(bool opens = true)
    {
        // The lambda captures this, so the struct must outlive every tap that can open a page; the
        // destructor sets the opener back to nullptr before the object goes.
        nimbrel::UrlLauncher::setOpener([this, opens](const QUrl &url) {
            opened << url;
            // The returned flag is the browser's success as the launcher sees it; false drives the
            // "the browser fails" row.
            return opens;
        });
    }
    ~RecordingBrowser() { nimbrel::UrlLauncher::setOpener(nullptr); }
};

// Sets NIMBREL_MAKER_SITE for the object's lifetime and unsets it on destruction, so one test's
// address does not carry over into the next.
struct MakerSite
{
    explicit MakerSite(const QByteArray &address) { qputenv("NIMBREL_MAKER_SITE", address); }
    ~MakerSite() { qunsetenv("NIMBREL_MAKER_SITE"); }
};

// Reads the aboutValue child of the About row `row`; a missing row or child gives the fixture's
// "<no …>" text, so a failed comparison names what was missing.
QString value(const SettingsHub &hub, const char *row)
{
    return hub.text(QLatin1String(row), QStringLiteral("aboutValue"));
}

} // namespace

class TestAbout : public QObject
{
    Q_OBJECT

private slots:
    void showsTheBuildAndTheContacts()
    {
        SettingsHub hub;
        QVERIFY(hub.tap(QStringLiteral("settingsCard_about")));
        // Version and build are compared with AppInfo rather than with literals, so the test holds
        // for any build.
        QCOMPARE(value(hub, "aboutVersion"), nimbrel::AppInfo::version());
        QCOMPARE(value(hub, "aboutBuild"), nimbrel::AppInfo::buildNumber());
        const QString year = QString::number(QDate::currentDate().year());
        QCOMPARE(value(hub, "aboutCopyright"), QStringLiteral("© %1 Tarvek. All rights reserved.").arg(year));
        QCOMPARE(value(hub, "aboutContact"), nimbrel::tr(QStringLiteral("about.contact_email")));
        QCOMPARE(value(hub, "aboutWebsite"), nimbrel::tr(QStringLiteral("about.website_url")));
        // Reached through the hub, the website row is enabled; withoutTheHubTheWebsiteRowIsOff
        // checks the opposite case.
        QVERIFY(hub.item(QStringLiteral("aboutWebsite"))->isEnabled());
    }

    void theWebsiteRowOpensTheConfiguredAddress()
    {
        MakerSite site("https://maker.example/nimbrel");
        RecordingBrowser browser;
        SettingsHub hub;
        QVERIFY(hub.tap(QStringLiteral("settingsCard_about")));
        QVERIFY(hub.tap(QStringLiteral("aboutWebsite")));
        // Exactly one URL reaches the opener, equal to the configured address, and no toast
        // appears because the opener reported success.
        QCOMPARE(browser.opened, QList<QUrl>{QUrl(QStringLiteral("https://maker.example/nimbrel"))});
        QVERIFY(hub.toastMessages().isEmpty());
    }

    void anAddressThatCannotBeOpenedShowsTheError_data()
    {
        QTest::addColumn<QByteArray>("address");
        QTest::addColumn<bool>("browserOpens");
        QTest::addColumn<int>("handedOn");
        // handedOn counts calls to the opener: the four malformed or non-web addresses are
        // expected to be rejected before reaching it (0), while a valid address reaches it once
        // and fails there (1); every row ends in the same toast.
        QTest::newRow("not a web scheme") << QByteArray("javascript:alert(1)") << true << 0;
        QTest::newRow("a file") << QByteArray("file:///etc/passwd") << true << 0;
        QTest::newRow("no host") << QByteArray("https://") << true << 0;
        QTest::newRow("not an address") << QByteArray("http://exa mple.com") << true << 0;
        QTest::newRow("the browser fails") << QByteArray("https://maker.example") << false << 1;
    }
    void anAddressThatCannotBeOpenedShowsTheError()
    {
        QFETCH(QByteArray, address);
        QFETCH(bool, browserOpens);
        QFETCH(int, handedOn);
        MakerSite site(address);
        RecordingBrowser browser(browserOpens);
        SettingsHub hub;
        QVERIFY(hub.tap(QStringLiteral("settingsCard_about")));
        QVERIFY(hub.tap(QStringLiteral("aboutWebsite")));
        QCOMPARE(browser.opened.size(), handedOn);
        QCOMPARE(hub.toastMessages(), QStringList{QStringLiteral("Unable to open website")});
        // A failure leaves navigation unchanged: the About view is still on top.
        QCOMPARE(hub.router()->currentView(), QStringLiteral("pages/settings/views/AboutView.qml"));
    }

    // From About the policy is for reading: the text under a back arrow, no consent buttons,
    // the chosen language kept, and going back returns to About with the pages behind it.
    void thePrivacyRowOpensThePolicyForReading()
    {
        // The device locale is Chinese while the app language is English, so a policy shown in the
        // device language, or a language reset to it, would be caught; the override is reset to C
        // at the end.
        nimbrel::overrideDeviceLocale(QLocale(QLocale::Chinese, QLocale::China));
        SettingsHub hub(AppEnums::Language::english);
        QVERIFY(hub.tap(QStringLiteral("settingsCard_about")));
        QVERIFY(hub.tap(QStringLiteral("aboutPrivacy")));
        // About, pushed from the hub's card, appears in the router stack as an empty string after
        // /home and /settings.
        const QStringList aboutStack{QStringLiteral("/home"), QStringLiteral("/settings"), QString()};
        QCOMPARE(hub.router()->stack(), aboutStack + QStringList{QStringLiteral("/privacy_policy")});
        QCOMPARE(hub.text(QStringLiteral("privacyText")), nimbrel::tr(QStringLiteral("privacy.content")));
        QVERIFY(hub.item(QStringLiteral("privacyText"))->isVisible());
        QQuickItem *agree = hub.item(QStringLiteral("agreeButton"));
        QVERIFY2(!agree || !agree->isVisible(), "reading the policy asks for no consent");
        QCOMPARE(nimbrel::tr(QStringLiteral("privacy.agree")), QStringLiteral("Agree & Continue"));

        // requestBack must succeed and pop only the policy, leaving the three About entries as
        // they were.
        QVERIFY(hub.router()->requestBack());
        QCOMPARE(hub.router()->stack(), aboutStack);
        QVERIFY(hub.item(QStringLiteral("aboutPrivacy")));
        // Reading the policy must not switch the language to the Chinese device locale set above.
        QCOMPARE(hub.appState()->language(), AppEnums::Language::english);
        nimbrel::overrideDeviceLocale(QLocale::c());
    }

    // Opened by its route without the hub: the initial values, and no web-site link.
    void withoutTheHubTheWebsiteRowIsOff()
    {
        RecordingBrowser browser;
        // With openHub false the window stays on home, and the About route is pushed directly
        // without the hub beneath it.
        SettingsHub hub(AppEnums::Language::english, false);
        QVERIFY(hub.router()->push(QStringLiteral("/settings/about")));
        // Literals here: without the hub the page shows its initial values, not AppInfo's.
        QCOMPARE(value(hub, "aboutVersion"), QStringLiteral("1.0.0"));
        QCOMPARE(value(hub, "aboutBuild"), QStringLiteral("1"));
        // The row is disabled, and the empty opener list shows nothing was opened.
        QVERIFY(!hub.item(QStringLiteral("aboutWebsite"))->isEnabled());
        QVERIFY(browser.opened.isEmpty());
    }
};

NIMBREL_TEST_CLASS(TestAbout)
#include "tst_about.moc"
