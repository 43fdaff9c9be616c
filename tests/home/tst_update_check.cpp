/*
 * Tests the update check from both ends: the manifest parser and build-number rules of
 * VersionInfo, and full checks run through MainController against a local HttpTestServer, with the
 * real UpdateDialog created in the window. Environment variables point the check and the download
 * pages at test addresses; init unsets them before each test. UrlLauncher's opener is replaced so
 * no browser is started, and cleanup restores it. Log and toast text is compared in Chinese,
 * because init sets that language.
 */
#include "app_info.h"
#include "app_state.h"
#include "http_test_server.h"
#include "main_binding.h"
#include "message_log.h"
#include "registry.h"
#include "router.h"
#include "storage_util.h"
#include "telemetry_data.h"
#include "telemetry_service.h"
#include "test_environment.h"
#include "test_suite.h"
#include "ui_util.h"
#include "update_check.h"
#include "url_launcher.h"
#include "version_info.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

using Mode = HttpTestServer::Mode;

namespace {

// Prefix of every logged check failure. updateCheck compares only the text that follows it.
const QString kCheckFailed = QStringLiteral("版本检测失败: ");
const QUrl kUpdateDialog(QStringLiteral("qrc:/qt/qml/Nimbrel/widgets/dialogs/UpdateDialog.qml"));

// A build number this many builds away from the running one.
QString buildAway(qint64 delta)
{
    return QString::number(VersionInfo::parseBuildNumber(nimbrel::AppInfo::buildNumber()) + delta);
}

// Compact JSON text for a manifest body, built from key/value pairs.
QByteArray json(std::initializer_list<QPair<QString, QJsonValue>> fields)
{
    return QJsonDocument(QJsonObject(fields)).toJson(QJsonDocument::Compact);
}

} // namespace

// The update check against a manifest served from 127.0.0.1, with the real dialog in the
// real window.
class TestUpdateCheck : public QObject
{
    Q_OBJECT

    // A home-page controller with its update dialog in the window.
    struct Home
    {
        TestEnvironment env;
        // The link service of an aircraft, registered before the controller is made with it.
        TelemetryService *telemetry = nullptr;
        // Members are initialised in declaration order, so telemetry is put into the Registry
        // before this controller is built from the services.
        MainController controller{MainBinding::services()};
        QObject *dialog = nullptr;

        explicit Home(bool consented = true, bool withAircraft = false)
            : telemetry(withAircraft ? nimbrel::Registry::put(new TelemetryService) : nullptr)
        {
            env.openStore();
            // Aborts on failure, whether the store refuses the write or setBool returns false. A
            // test would otherwise run with an unknown consent state.
            const auto stored = StorageUtil::setBool(QStringLiteral("privacy_is_agreed"), consented);
            if (!stored || !*stored)
                qFatal("the consent could not be stored");
            // A window without a page: the home page would run a check of its own.
            env.startWindow(QString());
            env.useLocale(QStringLiteral("zh_CN"));
            // The dialog is bound to this fixture's controller through its controller property.
            dialog = env.createInWindow(kUpdateDialog, {{QStringLiteral("controller"), QVariant::fromValue(&controller)}});
        }

        bool dialogShown() const { return dialog->property("visible").toBool(); }
        QQuickItem *item(const char *name) const { return env.findItem(QString::fromLatin1(name)); }

        // Runs one check to its end.
        bool check()
        {
            bool ended = false;
            controller.checkForUpdates([&] { ended = true; });
            return QTest::qWaitFor([&] { return ended; }, nimbrel::test::kStateWaitMs);
        }
    };

private slots:
    // Resets the deadline and removes every override before each test, so an address or HTTP
    // allowance set by one test cannot leak into the next.
    void init()
    {
        UpdateCheck::timing().deadlineMs = 5000;
        qunsetenv("NIMBREL_UPDATE_URL");
        qunsetenv("NIMBREL_MAKER_SITE");
        qunsetenv("NIMBREL_MAKER_SITE_CN");
        qunsetenv("NIMBREL_UPDATE_ALLOW_HTTP");
        AppState::instance()->setLanguage(Language::chinese);
    }
    void cleanup() { nimbrel::UrlLauncher::setOpener(nullptr); }

    // Missing keys and JSON nulls take the defaults. A present key with the wrong JSON type fails,
    // and the error names that key. Keys the parser does not know are ignored.
    void manifestFields_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("error"); // "" when the record builds
        QTest::addColumn<QString>("buildNumber");
        QTest::addColumn<bool>("forced");
        QTest::addColumn<QString>("description");
        QTest::newRow("every key") << json({{"buildNumber", "7"}, {"downloadUrl", "https://x/y"}, {"isForceUpdate", true}, {"updateDescription", "new"}}) << "" << "7" << true << "new";
        QTest::newRow("empty object takes the defaults") << QByteArray("{}") << "" << "" << false << "";
        QTest::newRow("nulls take the defaults") << json({{"buildNumber", QJsonValue::Null}, {"isForceUpdate", QJsonValue::Null}, {"updateDescription", QJsonValue::Null}, {"downloadUrl", QJsonValue::Null}}) << "" << "" << false << "";
        QTest::newRow("unknown keys are ignored") << json({{"buildNumber", "3"}, {"extra", QJsonArray{1}}}) << "" << "3"
                                                  << false << "";
        QTest::newRow("build number as a number") << json({{"buildNumber", 7}}) << "buildNumber" << ""
                                                  << false << "";
        QTest::newRow("forced as text") << json({{"isForceUpdate", "true"}}) << "isForceUpdate" << ""
                                        << false << "";
        QTest::newRow("description as a list") << json({{"updateDescription", QJsonArray{"a"}}})
                                               << "updateDescription" << "" << false << "";
        QTest::newRow("address as a bool") << json({{"downloadUrl", false}}) << "downloadUrl" << ""
                                           << false << "";
    }
    void manifestFields()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, error);
        const auto info = VersionInfo::fromJson(QJsonDocument::fromJson(json).object());
        QCOMPARE(info.ok(), error.isEmpty());
        if (!info) {
            QVERIFY2(info.error().contains(error), qPrintable(info.error()));
            return;
        }
        QTEST(info->buildNumber, "buildNumber");
        QTEST(info->isForceUpdate, "forced");
        QTEST(info->updateDescription, "description");
        // Round trip: a parsed record written back with toJson must parse to an equal record.
        QCOMPARE(VersionInfo::fromJson(info->toJson()).value(), *info);
    }

    void toJsonHoldsTheFourKeys()
    {
        const VersionInfo info{QStringLiteral("12"), QStringLiteral("https://d/x"), true, QStringLiteral("notes")};
        const QJsonObject json = info.toJson();
        // QJsonObject keeps its keys sorted, so this checks the exact set of four keys.
        QCOMPARE(json.keys(), (QStringList{"buildNumber", "downloadUrl", "isForceUpdate", "updateDescription"}));
        QCOMPARE(json.value("buildNumber").toString(), QStringLiteral("12"));
        QCOMPARE(json.value("isForceUpdate").toBool(), true);
    }

    // A charset parameter decides the decoding when present. Bare application/json is UTF-8, and
    // any other type, or no type, is Latin-1. Bytes that are not valid UTF-8, an unknown charset,
    // text that is not JSON, and JSON that is not an object all fail.
    void manifestTextFollowsTheContentType_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("description"); // "" when decoding fails
        const QByteArray utf8 = json({{"updateDescription", "更新"}});
        // The single byte 0xE9 is valid Latin-1 but not valid UTF-8, which is what the malformed
        // row relies on.
        const QByteArray latin1 = "{\"updateDescription\": \"caf\xe9\"}";
        QTest::newRow("bare json is UTF-8") << QByteArray("application/json") << utf8 << "更新";
        QTest::newRow("named charset") << QByteArray("text/plain; charset=\"UTF-8\"") << utf8 << "更新";
        QTest::newRow("charset names Latin-1") << QByteArray("application/json; charset=ISO-8859-1") << latin1
                                               << "café";
        QTest::newRow("other types are Latin-1") << QByteArray("text/plain") << latin1 << "café";
        QTest::newRow("no content type is Latin-1") << QByteArray() << latin1 << "café";
        QTest::newRow("malformed UTF-8") << QByteArray("application/json") << latin1 << "";
        QTest::newRow("unsupported charset") << QByteArray("application/json; charset=x-unknown") << utf8 << "";
        QTest::newRow("not JSON") << QByteArray("application/json") << QByteArray("<html>") << "";
        QTest::newRow("a JSON list") << QByteArray("application/json") << QByteArray("[1, 2]") << "";
        QTest::newRow("a JSON string") << QByteArray("application/json") << QByteArray("\"x\"") << "";
    }
    void manifestTextFollowsTheContentType()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, description);
        const auto info = VersionInfo::fromManifest(body, contentType);
        QCOMPARE(info.ok(), !description.isEmpty());
        if (info)
            QCOMPARE(info->updateDescription, description);
        else
            QVERIFY(!info.error().isEmpty());
    }

    // Only optionally signed decimal integers, with optional surrounding blanks, parse. Any other
    // text, and values beyond 64 bits, give 0.
    void buildNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("value");
        QTest::newRow("plain") << "120" << qint64(120);
        QTest::newRow("signed") << "+7" << qint64(7);
        QTest::newRow("negative") << "-3" << qint64(-3);
        QTest::newRow("blanks around") << " 42 " << qint64(42);
        QTest::newRow("empty") << "" << qint64(0);
        QTest::newRow("a version") << "1.2.3" << qint64(0);
        QTest::newRow("a fraction") << "12.0" << qint64(0);
        QTest::newRow("hexadecimal") << "0x1F" << qint64(0);
        QTest::newRow("words") << "latest" << qint64(0);
        QTest::newRow("beyond 64 bits") << "99999999999999999999" << qint64(0);
    }
    void buildNumbers()
    {
        QFETCH(QString, text);
        QTEST(VersionInfo::parseBuildNumber(text), "value");
    }

    // The dialog appears only for a strictly newer build. "What's new" needs a non-empty
    // description. HTTP error statuses fail without a log line, while bad JSON, wrong key types
    // and timeouts each log one failure.
    void updateCheck_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("forced");
        QTest::addColumn<bool>("whatsNew");
        QTest::addColumn<QString>("logged"); // the start of the error text, "" for none
        const int answer = int(Mode::Answer);
        QTest::newRow("newer, forced")
            << answer << 200
            << json({{"buildNumber", buildAway(1)}, {"isForceUpdate", true}, {"updateDescription", "<b>bold</b>"}})
            << true << true << true << "";
        QTest::newRow("newer, optional, nothing new said")
            << answer << 200 << json({{"buildNumber", buildAway(5)}}) << true << false << false
            << "";
        QTest::newRow("newer, empty description")
            << answer << 200 << json({{"buildNumber", buildAway(1)}, {"updateDescription", ""}})
            << true << false << false << "";
        QTest::newRow("same build") << answer << 200 << json({{"buildNumber", buildAway(0)}})
                                    << false << false << false << "";
        QTest::newRow("lower build") << answer << 200 << json({{"buildNumber", buildAway(-1)}})
                                     << false << false << false << "";
        // "9.9" parses to 0, which is never newer, so the check ends without an error.
        QTest::newRow("offered build not an integer") << answer << 200 << json({{"buildNumber", "9.9"}})
                                                      << false << false << false << "";
        QTest::newRow("build number as a JSON number")
            << answer << 200 << json({{"buildNumber", buildAway(1).toLongLong()}}) << false << false << false
            << "\"buildNumber\"";
        QTest::newRow("not JSON") << answer << 200 << QByteArray("{oops") << false << false << false << "清单不是有效的 JSON";
        QTest::newRow("404") << answer << 404 << QByteArray("not here") << false << false << false << "";
        QTest::newRow("500") << answer << 500 << json({{"buildNumber", buildAway(1)}}) << false
                             << false << false << "";
        QTest::newRow("never answers") << int(Mode::Silent) << 200 << QByteArray() << false << false << false
                                       << "请求超时";
        QTest::newRow("trickles a byte at a time")
            << int(Mode::Trickle) << 200 << json({{"buildNumber", buildAway(1)}}) << false << false
            << false << "请求超时";
    }
    void updateCheck()
    {
        QFETCH(int, mode);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, shown);
        QFETCH(bool, forced);
        QFETCH(bool, whatsNew);
        QFETCH(QString, logged);

        // Short only where the deadline is what ends the check, so a busy machine
        // cannot make an answering server late.
        UpdateCheck::timing().deadlineMs = Mode(mode) == Mode::Answer ? 5000 : 300;
        HttpTestServer server;
        server.setMode(Mode(mode));
        server.respond(status, "application/json", body);
        qputenv("NIMBREL_UPDATE_URL", server.url().toUtf8());
        Home home;
        MessageLog log("Orvalith");
        // Counts the requests to show the dialog. It must match shown exactly, so a check never
        // asks twice.
        QSignalSpy requested(&home.controller, &MainController::updateDialogRequested);

        QVERIFY(home.check());
        // Exactly one GET for /update.json, even in the modes that time out.
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(server.requests().first().method, QByteArray("GET"));
        QCOMPARE(server.requests().first().target, QByteArray("/update.json"));

        const QStringList failures = log.startingWith(kCheckFailed);
        if (logged.isEmpty()) {
            // Rows that log nothing must leave the "Orvalith" log empty, not just free of failure
            // lines.
            QVERIFY2(log.messages().isEmpty(), qPrintable(log.messages().join('\n')));
        } else {
            QCOMPARE(failures.size(), 1);
            QVERIFY2(failures.first().mid(kCheckFailed.size()).startsWith(logged), qPrintable(failures.first()));
        }

        QCOMPARE(requested.size(), shown ? 1 : 0);
        // The controller keeps version info only when it will show the dialog, so a rejected
        // manifest leaves no stale record.
        QCOMPARE(home.controller.versionInfo().isValid(), shown);
        QTRY_COMPARE(home.dialogShown(), shown);
        if (!shown)
            return;
        const auto info = home.controller.versionInfo().value<VersionInfo>();
        QCOMPARE(info.isForceUpdate, forced);
        QCOMPARE(home.dialog->property("closePolicy").toInt(),
                 forced ? 0 : int(0x01 | 0x10)); // NoAutoClose, or CloseOnEscape | CloseOnPressOutside
        QCOMPARE(home.item("updateLater")->isVisible(), !forced);
        QCOMPARE(home.item("updateWhatsNew")->isVisible(), whatsNew);
        // The label joins its prefix and the offered build number.
        QCOMPARE(home.item("updateBuildNumber")->property("text").toString(), "构建号:" + info.buildNumber);
        if (whatsNew) {
            QCOMPARE(home.item("updateDescription")->property("text").toString(), info.updateDescription);
            // Plain text format means markup such as "<b>bold</b>" is shown as it is, not
            // rendered.
            QCOMPARE(home.item("updateDescription")->property("textFormat").toInt(), int(Qt::PlainText));
        }
        // The dialog is half the window's width.
        QCOMPARE(home.dialog->property("width").toDouble(), qobject_cast<QQuickWindow *>(home.env.window())->width() * 0.5);
    }

    // The server hears nothing from a station whose operator has not agreed yet; agreeing
    // on the first-start page opens the home page, whose check then runs.
    void theCheckWaitsForThePrivacyConsent()
    {
        HttpTestServer server;
        server.respond(200, "application/json", json({{"buildNumber", buildAway(1)}}));
        qputenv("NIMBREL_UPDATE_URL", server.url().toUtf8());
        {
            // This first fixture is destroyed at the end of the block, before the privacy page
            // opens in a new environment.
            Home home(false);
            QSignalSpy requested(&home.controller, &MainController::updateDialogRequested);
            // The check still completes without consent, but it sends no request and asks for no
            // dialog.
            QVERIFY(home.check());
            QVERIFY(server.requests().isEmpty());
            QCOMPARE(requested.size(), 0);
        }

        TestEnvironment env;
        env.openStore();
        env.startWindow(QStringLiteral("/privacy"));
        QVERIFY(server.requests().isEmpty());
        QObject *agree = env.findObject(QStringLiteral("agreeButton"));
        QVERIFY(agree);
        // Emits the button's clicked signal directly. The router then holds only /home, and that
        // page's own check reaches the server.
        QVERIFY(QMetaObject::invokeMethod(agree, "clicked"));
        QCOMPARE(nimbrel::Router::instance()->stack(), QStringList{QStringLiteral("/home")});
        QTRY_COMPARE(server.requests().size(), 1);
    }

    // Found while the aircraft is armed, the dialog comes up only once it is disarmed.
    void theDialogIsHeldWhileTheAircraftIsArmed()
    {
        Home home(true, true);
        TelemetryData *record = home.telemetry->telemetryData();
        record->updateArmed(true);
        QSignalSpy requested(&home.controller, &MainController::updateDialogRequested);
        // Sets a newer build directly instead of running a check, then asks for the dialog while
        // armed.
        home.controller.setVersionInfo(QVariant::fromValue(VersionInfo{buildAway(1), {}, false, {}}));
        home.controller._showUpdateDialog();
        QCOMPARE(requested.size(), 0);
        QVERIFY(!home.dialogShown());

        // Reporting armed again releases nothing. Only the change to disarmed emits the held
        // request, and it does so once. A later arm and disarm cycle does not ask again.
        record->updateArmed(true);
        QCOMPARE(requested.size(), 0);
        record->updateArmed(false);
        QCOMPARE(requested.size(), 1);
        QTRY_VERIFY(home.dialogShown());
        record->updateArmed(true);
        record->updateArmed(false);
        QCOMPARE(requested.size(), 1);
    }

    // "Later" closes the dialog without opening a page, and the version info is kept.
    void laterClosesAnOptionalDialogAndNothingElse()
    {
        HttpTestServer server;
        server.respond(200, "application/json", json({{"buildNumber", buildAway(1)}}));
        qputenv("NIMBREL_UPDATE_URL", server.url().toUtf8());
        Home home;
        QStringList opened;
        nimbrel::UrlLauncher::setOpener([&](const QUrl &url) { opened << url.toString(); return true; });
        QVERIFY(home.check());
        QTRY_VERIFY(home.dialogShown());
        QVERIFY(QMetaObject::invokeMethod(home.item("updateLater"), "clicked"));
        QTRY_VERIFY(!home.dialogShown());
        QVERIFY(opened.isEmpty());
        QVERIFY(home.controller.versionInfo().isValid());
    }

    // Refused addresses fail with an error that contains the server-address text. With the HTTP
    // override, the same host is tried and fails for another reason, so that text is absent.
    void plainHttpIsSpokenOnlyToThisMachineOrWhenAllowed_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<bool>("allowHttp");
        QTest::addColumn<bool>("refused");
        QTest::newRow("http to another host") << "http://updates.invalid" << false << true;
        QTest::newRow("another scheme") << "ftp://127.0.0.1" << false << true;
        QTest::newRow("no host") << "https://" << false << true;
        QTest::newRow("http allowed by the override") << "http://updates.invalid" << true << false;
    }
    void plainHttpIsSpokenOnlyToThisMachineOrWhenAllowed()
    {
        QFETCH(QString, server);
        QFETCH(bool, allowHttp);
        QFETCH(bool, refused);
        qputenv("NIMBREL_UPDATE_URL", server.toUtf8());
        UpdateCheck::timing().deadlineMs = 300; // nothing answers on an invalid host
        if (allowHttp)
            qputenv("NIMBREL_UPDATE_ALLOW_HTTP", "1");
        MessageLog log("Orvalith");
        // Starts as an error so that a missing callback would show up as a failed outcome. The
        // answered flag tells that case apart.
        UpdateCheck::Outcome outcome = nimbrel::Error{QStringLiteral("not answered")};
        bool answered = false;
        QObject context;
        UpdateCheck::fetchManifest(&context, [&](const UpdateCheck::Outcome &result) {
            outcome = result;
            answered = true;
        });
        QVERIFY(QTest::qWaitFor([&] { return answered; }, nimbrel::test::kStateWaitMs));
        QVERIFY(!outcome.ok());
        QCOMPARE(outcome.error().contains(QStringLiteral("更新服务器地址")), refused);
    }

    // The built-in manifest address uses https, and each download page has its fixed path.
    void theProductionServerIsHttps()
    {
        QCOMPARE(UpdateCheck::manifestUrl().scheme(), QStringLiteral("https"));
        QCOMPARE(UpdateCheck::manifestUrl().path(), QStringLiteral("/update.json"));
        QCOMPARE(UpdateCheck::chineseDownloadPage().path(), QStringLiteral("/groundcontrol/download.html"));
        QCOMPARE(UpdateCheck::internationalDownloadPage().path(), QStringLiteral("/nimbrel.html"));
    }

    // The page comes from the language's maker-site variable plus its fixed path. The manifest's
    // own downloadUrl is never opened, whether the update is forced or not.
    void updateNowOpensThePageOfTheLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("forced");
        QTest::addColumn<QString>("page");
        QTest::newRow("chinese") << int(Language::chinese) << false
                                 << "https://cn.test/groundcontrol/download.html";
        QTest::newRow("english, forced") << int(Language::english) << true << "https://intl.test/nimbrel.html";
    }
    void updateNowOpensThePageOfTheLanguage()
    {
        QFETCH(int, language);
        QFETCH(bool, forced);
        QFETCH(QString, page);
        qputenv("NIMBREL_MAKER_SITE_CN", "https://cn.test");
        qputenv("NIMBREL_MAKER_SITE", "https://intl.test");
        HttpTestServer server;
        server.respond(200, "application/json",
                       json({{"buildNumber", buildAway(1)}, {"downloadUrl", "https://evil.test/x"}, {"isForceUpdate", forced}}));
        qputenv("NIMBREL_UPDATE_URL", server.url().toUtf8());
        AppState::instance()->setLanguage(Language(language));
        Home home;
        QStringList opened;
        nimbrel::UrlLauncher::setOpener([&](const QUrl &url) { opened << url.toString(); return true; });

        QVERIFY(home.check());
        QTRY_VERIFY(home.dialogShown());
        QVERIFY(QMetaObject::invokeMethod(home.item("updateNow"), "clicked"));
        QCOMPARE(opened, QStringList{page});
        QTRY_VERIFY(!home.dialogShown());
    }

    void updateNowWithoutAnOpenablePageSaysSo()
    {
        // The site value is not a web address, so no page can be built and opened.
        qputenv("NIMBREL_MAKER_SITE_CN", "javascript:alert(1)");
        Home home;
        home.controller.setVersionInfo(QVariant::fromValue(VersionInfo{QStringLiteral("99"), {}, true, {}}));
        home.controller._showUpdateDialog();
        QTRY_VERIFY(home.dialogShown());
        QStringList opened;
        nimbrel::UrlLauncher::setOpener([&](const QUrl &url) { opened << url.toString(); return true; });
        QSignalSpy toasts(UiUtil::instance(), &UiUtil::toastRequested);
        MessageLog log("Orvalith");

        // Nothing is opened. One log line and one error toast follow, with the toast text at
        // argument index 2, and even a forced dialog closes.
        home.controller._doUpdate();
        QVERIFY(opened.isEmpty());
        QCOMPARE(log.startingWith(QStringLiteral("无法打开链接: ")).size(), 1);
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts.first().at(0).value<UiUtil::ToastKind>(), UiUtil::ToastKind::error);
        QCOMPARE(toasts.first().at(2).toString(), QStringLiteral("无法打开链接"));
        QTRY_VERIFY2(!home.dialogShown(), "a forced dialog closes too");
    }

    // The page may be opened, but no browser opens it.
    void updateNowWithoutABrowserSaysSo()
    {
        qputenv("NIMBREL_MAKER_SITE_CN", "https://cn.test");
        Home home;
        home.controller.setVersionInfo(QVariant::fromValue(VersionInfo{buildAway(1), {}, false, {}}));
        home.controller._showUpdateDialog();
        QTRY_VERIFY(home.dialogShown());
        // The opener declines, which stands for a system where no browser handles the page.
        nimbrel::UrlLauncher::setOpener([](const QUrl &) { return false; });
        QSignalSpy toasts(UiUtil::instance(), &UiUtil::toastRequested);

        QVERIFY(QMetaObject::invokeMethod(home.item("updateNow"), "clicked"));
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts.first().at(0).value<UiUtil::ToastKind>(), UiUtil::ToastKind::error);
        QCOMPARE(toasts.first().at(2).toString(), QStringLiteral("无法打开链接"));
        QTRY_VERIFY(!home.dialogShown());
    }

    // Without version info, neither call emits anything or opens a page.
    void withoutAManifestNothingShowsOrOpens()
    {
        Home home;
        QSignalSpy requested(&home.controller, &MainController::updateDialogRequested);
        QSignalSpy closed(&home.controller, &MainController::updateDialogCloseRequested);
        QStringList opened;
        nimbrel::UrlLauncher::setOpener([&](const QUrl &url) { opened << url.toString(); return true; });
        home.controller._showUpdateDialog();
        home.controller._doUpdate();
        QCOMPARE(requested.size(), 0);
        QCOMPARE(closed.size(), 0);
        QVERIFY(opened.isEmpty());
    }

    // Only http and https addresses with a host can open. canLaunch and launch must agree, and the
    // opener is called only for addresses that open.
    void urlLauncherOpensOnlyWebAddresses_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << "https://www.tarvek.cn/groundcontrol/download.html" << true;
        QTest::newRow("http") << "http://www.tarvek.com/nimbrel.html" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        QTest::newRow("no host") << "https:///path" << false;
        QTest::newRow("relative") << "/nimbrel.html" << false;
    }
    void urlLauncherOpensOnlyWebAddresses()
    {
        QFETCH(QString, url);
        QFETCH(bool, opens);
        int calls = 0;
        // The expression is always true, so every call counts and succeeds. The count shows
        // whether launch reached the opener.
        nimbrel::UrlLauncher::setOpener([&](const QUrl &) { return ++calls > 0; });
        QCOMPARE(nimbrel::UrlLauncher::canLaunch(QUrl(url)), opens);
        QCOMPARE(nimbrel::UrlLauncher::launch(QUrl(url)), opens);
        QCOMPARE(calls, opens ? 1 : 0);
    }
};

// Registers the class with the suite. The moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
NIMBREL_TEST_CLASS(TestUpdateCheck)
#include "tst_update_check.moc"
