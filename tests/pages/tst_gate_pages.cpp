/*
 * Drives the consent page and the USB test page in a live window, each test through its own
 * TestEnvironment that opens the store and starts at a given route. The checks read the router's
 * page stack, the stored settings and the visible error text. The last test follows the lifetime
 * of a page's controller across a back navigation, watched through a QPointer.
 */
#include "openipc_view_controller.h"
#include "registry.h"
#include "router.h"
#include "storage_util.h"
#include "test_environment.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QTest>

// The pages reached before the home page: privacy consent and the USB test page, run
// in the real window.
class TestGatePages : public QObject
{
    Q_OBJECT

    static void click(QObject *button) { QVERIFY(QMetaObject::invokeMethod(button, "clicked")); }

private slots:
    void agreeingStoresConsentAndLeavesOnlyHome()
    {
        TestEnvironment env;
        env.openStore();
        env.startWindow(QStringLiteral("/privacy"));
        auto *router = nimbrel::Router::instance();
        QCOMPARE(router->stack(), QStringList{QStringLiteral("/privacy")});
        // requestBack is expected to refuse here because /privacy is the only page on the stack.
        QVERIFY2(!router->requestBack(), "the consent page cannot be left by going back");

        QObject *agree = env.findObject(QStringLiteral("agreeButton"));
        QVERIFY(agree);
        // Emitting the button's clicked signal runs whatever the page connected to it, and the
        // results are read at once, not polled, so the store write and route change must happen
        // synchronously.
        click(agree);
        QCOMPARE(StorageUtil::getBool(QStringLiteral("privacy_is_agreed")), true);
        // Agreeing replaces the consent page instead of pushing over it, so the stack holds home
        // alone and going back is refused again.
        QCOMPARE(router->stack(), QStringList{QStringLiteral("/home")});
        QVERIFY(!router->requestBack());
    }

    void disagreeingOffersAnExitThatCanBeCancelled()
    {
        TestEnvironment env;
        env.openStore();
        env.startWindow(QStringLiteral("/privacy"));
        auto *dialog = env.findObject(QStringLiteral("exitDialog"));
        QVERIFY(dialog);
        // The dialog is opened and closed by method calls, and its visibility is polled with QTRY
        // because showing and hiding the popup may finish only after a transition.
        QVERIFY(QMetaObject::invokeMethod(dialog, "open"));
        QTRY_VERIFY(dialog->property("visible").toBool());
        QVERIFY(QMetaObject::invokeMethod(dialog, "close"));
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QCOMPARE(nimbrel::Router::instance()->stack(), QStringList{QStringLiteral("/privacy")});
        // Cancelling must leave the route alone and write no consent key at all, not even a false
        // one.
        QCOMPARE(StorageUtil::contains(QStringLiteral("privacy_is_agreed")), false);
    }

    void usbPageShowsTheFailureOfAMissingNativeSide()
    {
        TestEnvironment env;
        env.openStore();
        env.startWindow(QStringLiteral("/usb_test"));
        QObject *error = nullptr;
        // The lookup sits inside the retry loop because the error item may not exist, or may not
        // be shown, until the page has tried the native call; the assignment keeps the found
        // object for the text check below.
        QTRY_VERIFY((error = env.findObject(QStringLiteral("usbError"))) && error->property("visible").toBool());
        QVERIFY(error->property("text").toString().contains(QStringLiteral("getUsbDeviceCount")));
    }

    // A leaving page may still read its controller during its exit transition.
    void aClosedPagesControllerLivesUntilItsViewHasLeft()
    {
        TestEnvironment env;
        env.openStore();
        env.startWindow(QStringLiteral("/usb_test"));
        auto *router = nimbrel::Router::instance();
        QVERIFY(router->push(QStringLiteral("/openipc_view")));
        // The QPointer turns null once the controller is destroyed, so the test can watch its
        // lifetime without owning it.
        QPointer<OpenipcViewController> controller = nimbrel::Registry::find<OpenipcViewController>();
        QVERIFY(controller);
        QVERIFY(router->back());
        // After back, the registry no longer hands this controller out, yet the object itself must
        // still exist.
        QVERIFY2(!nimbrel::Registry::isRegistered<OpenipcViewController>(), "a new lookup would make a new one");
        QVERIFY2(controller, "still alive while the view leaves");
        // Deletion is expected only after the exit transition has run, hence the polling wait.
        QTRY_VERIFY(controller.isNull());
    }
};

QTEST_MAIN(TestGatePages)
#include "tst_gate_pages.moc"
