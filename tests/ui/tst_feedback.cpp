/*
 * Drives the application's real window to check toasts, the confirm dialog, progress dialogs and
 * date text. Window opens the store and starts on /home in a chosen locale, then waits until the
 * window is active. Items are found by objectName with a walk of the visual item tree. Toasts are
 * requested through UiUtil, and the toastRequested signal carries the kind, title, message,
 * duration, colour and a further integer. Progress dialogs are addressed by the integer handle
 * showProgressDialog returns. WatchedAnimationClock replaces the animation driver while it lives,
 * and its start count shows whether closing a dialog or waiting out a toast started any animation.
 */
#include "app_theme.h"
#include "date_format_util.h"
#include "state_wait.h"
#include "test_environment.h"
#include "ui_util.h"

#include <QAnimationDriver>
#include <QElapsedTimer>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <algorithm>

namespace {

// Pre-order walk over visual children (childItems), so a parent is listed before its children,
// each in child order.
void collect(QQuickItem *item, const QString &objectName, QList<QQuickItem *> &found)
{
    if (item->objectName() == objectName)
        found << item;
    for (QQuickItem *child : item->childItems())
        collect(child, objectName, found);
}

// Counts the starts of the animation clock, and runs it as Qt's own does.
class WatchedAnimationClock : public QAnimationDriver
{
public:
    // The 16 ms timer advances the clock about 60 times a second. install makes this the animation
    // driver, and the destructor uninstalls it.
    WatchedAnimationClock()
    {
        m_tick.setInterval(16);
        connect(&m_tick, &QTimer::timeout, this, [this] { advance(); });
        install();
    }
    ~WatchedAnimationClock() override { uninstall(); }

    // Incremented on each start(), that is, each time animations begin to need the clock.
    int starts = 0;

protected:
    // The timer runs only between start and stop, so the clock advances only while animations run.
    void start() override
    {
        ++starts;
        QAnimationDriver::start();
        m_tick.start();
    }
    void stop() override
    {
        m_tick.stop();
        QAnimationDriver::stop();
    }

private:
    QTimer m_tick;
};

} // namespace

// Toasts, the confirm dialog and the date text, in the real window.
class TestFeedback : public QObject
{
    Q_OBJECT

    struct Window
    {
        TestEnvironment env;

        // The locale is applied after the window has started on /home.
        explicit Window(const QString &locale = QStringLiteral("en_US"))
        {
            env.openStore();
            env.startWindow(QStringLiteral("/home"));
            env.useLocale(locale);
            window()->requestActivate();
            // Key and mouse events in the tests need an active window, so qFatal stops the run if
            // it does not become active.
            if (!QTest::qWaitForWindowActive(window(), nimbrel::test::kStateWaitMs))
                qFatal("the window does not become active");
        }
        // Null if the environment's window is not a QQuickWindow.
        QQuickWindow *window() const { return qobject_cast<QQuickWindow *>(env.window()); }
        QList<QQuickItem *> all(const QString &objectName) const
        {
            QList<QQuickItem *> found;
            collect(window()->contentItem(), objectName, found);
            return found;
        }
        // part is the objectName of text items inside each toast. Texts come in toast order, one
        // per matching item.
        QStringList toastTexts(const char *part) const
        {
            QStringList texts;
            for (QQuickItem *toast : all(QStringLiteral("toast")))
                for (auto *text : toast->findChildren<QQuickItem *>(QString::fromLatin1(part)))
                    texts << text->property("text").toString();
            return texts;
        }
        // The shown dialog's button with this name.
        QQuickItem *dialogButton(const char *name) const
        {
            // Takes the last match in the walk's order, and null when there is none.
            const auto buttons = all(QString::fromLatin1(name));
            return buttons.isEmpty() ? nullptr : buttons.last();
        }
    };

    // Invokes the item's clicked member by name instead of sending a mouse event. It returns false
    // for a null item or if the call fails.
    static bool click(QQuickItem *item) { return item && QMetaObject::invokeMethod(item, "clicked"); }

private slots:
    void toastsOfEachKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<int>("durationMs");
        QTest::addColumn<int>("top");   // distance of the card from the window's top
        QTest::addColumn<int>("right"); // and from its right edge
        // Expected colours come from the light theme.
        const ThemeData &theme = AppTheme::lightTheme();
        QTest::newRow("error") << int(UiUtil::ToastKind::error) << "en_US" << "Error" << "error" << theme.critical
                               << 4000 << 8 << 8;
        QTest::newRow("success") << int(UiUtil::ToastKind::success) << "en_US" << "Success" << "check_circle"
                                 << theme.success << 2000 << 12 << 0;
        QTest::newRow("warning") << int(UiUtil::ToastKind::warning) << "zh_CN" << "警告" << "warning"
                                 << theme.warning << 3000 << 8 << 8;
        QTest::newRow("info in English is lower case") << int(UiUtil::ToastKind::info) << "en_US" << "tips" << "info"
                                                       << theme.info << 2000 << 8 << 8;
        QTest::newRow("info in Chinese") << int(UiUtil::ToastKind::info) << "zh_CN" << "提示" << "info"
                                         << theme.info << 2000 << 8 << 8;
    }
    void toastsOfEachKind()
    {
        QFETCH(int, kind);
        QFETCH(QString, locale);
        Window w(locale);
        // Argument 3 of the signal is the duration in milliseconds and argument 4 is the colour.
        QSignalSpy requested(UiUtil::instance(), &UiUtil::toastRequested);
        // The markup is expected back verbatim in the message item's text property.
        const QString message = QStringLiteral("<b>link lost</b>");
        switch (UiUtil::ToastKind(kind)) {
        case UiUtil::ToastKind::error: UiUtil::showErrorSnackBar(message); break;
        case UiUtil::ToastKind::success: UiUtil::showSuccessSnackBar(message); break;
        case UiUtil::ToastKind::warning: UiUtil::showWarningSnackBar(message); break;
        case UiUtil::ToastKind::info: UiUtil::showInfoSnackBar(message); break;
        }
        QCOMPARE(requested.size(), 1);
        QTEST(requested.first().at(3).toInt(), "durationMs");
        QTEST(requested.first().at(4).value<QColor>(), "colour");

        QTRY_COMPARE(w.all(QStringLiteral("toast")).size(), 1);
        QTEST(w.toastTexts("toastTitle").value(0), "title");
        QCOMPARE(w.toastTexts("toastMessage").value(0), message);
        QTEST(w.all(QStringLiteral("toastIcon")).first()->property("name").toString(), "icon");
        QVERIFY(w.all(QStringLiteral("toastClose")).first()->isVisible());
        QQuickItem *card = w.all(QStringLiteral("toastCard")).first();
        // Scene coordinates of the card. QTRY below waits for it to settle in place.
        const auto box = [card] { return card->mapRectToScene(QRectF(0, 0, card->width(), card->height())); };
        QFETCH(int, top);
        QFETCH(int, right);
        QTRY_COMPARE(int(box().top()), top);
        // The right distance is the window's width minus the card's right edge.
        QTRY_COMPARE(int(w.window()->width() - box().right()), right);
    }

    // A toast stays until its text can be read: errors 4 s at least, every kind longer
    // for a long text, never beyond 10 s.
    void longTextsStayLonger_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("durationMs");
        // The rows fit a duration of 1000 ms plus 60 ms per character, but never below the kind's
        // base (error 4000, success 2000) and never above 10000. For example, 100 characters give
        // 1000 + 6000 = 7000, 50 give 4000, and 400 give 25000, capped at 10000.
        QTest::newRow("short error") << int(UiUtil::ToastKind::error) << 20 << 4000;
        QTest::newRow("error of 50 characters") << int(UiUtil::ToastKind::error) << 50 << 4000;
        QTest::newRow("error of 100 characters") << int(UiUtil::ToastKind::error) << 100 << 7000;
        QTest::newRow("very long error") << int(UiUtil::ToastKind::error) << 400 << 10000;
        QTest::newRow("short success") << int(UiUtil::ToastKind::success) << 10 << 2000;
        QTest::newRow("long success") << int(UiUtil::ToastKind::success) << 80 << 5800;
        QTest::newRow("long warning") << int(UiUtil::ToastKind::warning) << 60 << 4600;
    }
    void longTextsStayLonger()
    {
        QFETCH(int, kind);
        QFETCH(int, length);
        QSignalSpy requested(UiUtil::instance(), &UiUtil::toastRequested);
        // No window is needed, since only the requested duration is checked.
        UiUtil::instance()->showToast(UiUtil::ToastKind(kind), QString(length, QLatin1Char('x')));
        QCOMPARE(requested.size(), 1);
        QTEST(requested.first().at(3).toInt(), "durationMs");
    }

    void twoToastsInQuickSuccessionAreBothShown()
    {
        Window w;
        UiUtil::showErrorSnackBar(QStringLiteral("first"));
        UiUtil::showWarningSnackBar(QStringLiteral("second"));
        QTRY_COMPARE(w.toastTexts("toastMessage"), (QStringList{"first", "second"}));
        const auto cards = w.all(QStringLiteral("toastCard"));
        // The second card's top is at or below the first card's bottom, so the toasts stack
        // without overlapping.
        QTRY_VERIFY(cards[1]->mapToScene(QPointF()).y() >= cards[0]->mapToScene(QPointF(0, cards[0]->height())).y());
    }

    void anEmptyMessageShowsTheTitleAlone()
    {
        Window w;
        UiUtil::showSuccessSnackBar(QString());
        QTRY_COMPARE(w.toastTexts("toastTitle"), QStringList{"Success"});
        // The message item still exists, with empty text.
        QCOMPARE(w.toastTexts("toastMessage"), QStringList{QString()});
    }

    void toastsCloseByButtonByTimeAndAllAtOnce()
    {
        Window w;
        UiUtil::showInfoSnackBar(QStringLiteral("a"));
        UiUtil::showInfoSnackBar(QStringLiteral("b"));
        QTRY_COMPARE(w.all(QStringLiteral("toast")).size(), 2);
        // Closing the first toast must leave the second, "b", alone.
        QVERIFY(click(w.all(QStringLiteral("toastClose")).first()));
        QTRY_COMPARE(w.toastTexts("toastMessage"), QStringList{"b"});

        // The overlay's own timer, with a short time.
        emit UiUtil::instance()->toastRequested(UiUtil::ToastKind::info, QStringLiteral("t"), QStringLiteral("brief"),
                                                 30, QColor(Qt::blue), 8);
        QTRY_VERIFY(w.toastTexts("toastMessage").contains("brief"));
        // Back to only "b" once "brief" times out.
        QTRY_COMPARE(w.toastTexts("toastMessage"), QStringList{"b"});

        UiUtil::showErrorSnackBar(QStringLiteral("c"));
        // Also removes a toast requested just before.
        UiUtil::clearSnackBars();
        QTRY_VERIFY(w.all(QStringLiteral("toast")).isEmpty());
    }

    // A toast waits out its time on the event loop: the animation clock stays still, since
    // under the threaded renderer its running draws frames that show nothing new.
    void aToastWaitsWithoutTheAnimationClock()
    {
        Window w;
        // Installed after the window is up, so only what follows is counted.
        WatchedAnimationClock clock;
        constexpr int durationMs = 300;
        QElapsedTimer shown;
        shown.start();
        emit UiUtil::instance()->toastRequested(UiUtil::ToastKind::info, QStringLiteral("t"), QStringLiteral("brief"),
                                                 durationMs, QColor(Qt::blue), 8);
        QTRY_VERIFY(!w.all(QStringLiteral("toast")).isEmpty());
        QTRY_VERIFY(w.all(QStringLiteral("toast")).isEmpty());
        // The toast stayed at least its duration.
        QVERIFY(shown.elapsed() >= durationMs);
        QCOMPARE(clock.starts, 0);
    }

    void confirmDialogAnswers_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("answer");
        QTest::newRow("confirm") << "confirmAccept" << true;
        QTest::newRow("cancel") << "confirmCancel" << false;
        QTest::newRow("outside") << "outside" << false;
        QTest::newRow("escape") << "escape" << false;
    }
    void confirmDialogAnswers()
    {
        QFETCH(QString, way);
        Window w;
        // The context object stands for the caller; the answer is delivered only while it lives.
        QObject context;
        QList<bool> answers;
        // No cancel text is given, so the default is used.
        UiUtil::showConfirmDialog(QStringLiteral("Delete waypoint"), QStringLiteral("Delete waypoint 3?"),
                                  QStringLiteral("Delete"), std::nullopt, &context,
                                  [&](bool confirmed) { answers << confirmed; });
        QTRY_VERIFY(w.dialogButton("confirmAccept") && w.dialogButton("confirmAccept")->isVisible());
        if (way == QLatin1String("outside"))
            QTest::mouseClick(w.window(), Qt::LeftButton, {}, QPoint(5, 5));
        else if (way == QLatin1String("escape"))
            QTest::keyClick(w.window(), Qt::Key_Escape);
        else
            QVERIFY(click(w.dialogButton(qPrintable(way))));
        QTRY_COMPARE(answers.size(), 1);
        QTEST(answers.first(), "answer");
        QTRY_VERIFY(w.all(QStringLiteral("confirmAccept")).isEmpty());
        // Still one answer after the dialog is gone, so closing does not answer a second time.
        QCOMPARE(answers.size(), 1);
    }

    void confirmDialogButtons_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QVariant>("cancelText"); // null for none given
        QTest::addColumn<QString>("shown");
        QTest::newRow("English default") << "en_US" << QVariant() << "Cancel";
        QTest::newRow("Chinese default") << "zh_CN" << QVariant() << "取消";
        QTest::newRow("given") << "zh_CN" << QVariant(QStringLiteral("稍后")) << "稍后";
    }
    void confirmDialogButtons()
    {
        QFETCH(QString, locale);
        QFETCH(QVariant, cancelText);
        Window w(locale);
        // A null row becomes std::nullopt, so the dialog picks the locale's own cancel text.
        const std::optional<QString> cancel =
            cancelText.isValid() ? std::optional<QString>(cancelText.toString()) : std::nullopt;
        // No context and no callback, since only the buttons are checked.
        UiUtil::showConfirmDialog(QStringLiteral("T"), QStringLiteral("M"), QStringLiteral("OK"), cancel, nullptr);
        QTRY_VERIFY(w.dialogButton("confirmCancel") && w.dialogButton("confirmCancel")->isVisible());
        QTEST(w.dialogButton("confirmCancel")->property("text").toString(), "shown");
        QCOMPARE(w.dialogButton("confirmAccept")->property("text").toString(), QStringLiteral("OK"));
        // Cancel comes first, then confirm.
        QVERIFY(w.dialogButton("confirmCancel")->mapToScene(QPointF()).x()
                < w.dialogButton("confirmAccept")->mapToScene(QPointF()).x());
    }

    void aDialogWhoseCallerIsGoneAnswersNobody()
    {
        Window w;
        // Created on the heap so that it can be deleted while the dialog is still open.
        auto *context = new QObject;
        bool answered = false;
        UiUtil::showConfirmDialog(QStringLiteral("T"), QStringLiteral("M"), QStringLiteral("OK"), std::nullopt, context,
                                  [&](bool) { answered = true; });
        QTRY_VERIFY(w.dialogButton("confirmAccept") && w.dialogButton("confirmAccept")->isVisible());
        delete context;
        QVERIFY(click(w.dialogButton("confirmAccept")));
        QTRY_VERIFY(w.all(QStringLiteral("confirmAccept")).isEmpty());
        // The accept click closed the dialog, but the callback of the deleted context never ran.
        QVERIFY(!answered);
    }

    // The progress dialog stays over the window however the operator taps or presses
    // Escape; only the work that opened it closes it, one dialog at a time, and it goes at
    // once, with no fade to redraw the window for. The page counts as covered until the
    // last one has gone.
    void theProgressDialogClosesOnlyWhenItsWorkEnds()
    {
        Window w;
        // Each call returns a handle that closeProgressDialog and setProgressDialogProgress take.
        const int first = UiUtil::showProgressDialog(QStringLiteral("Uploading waypoint mission..."));
        const int second = UiUtil::showProgressDialog(QStringLiteral("Downloading waypoint mission..."));
        QTRY_COMPARE(w.all(QStringLiteral("progressMessage")).size(), 2);
        // Dialogs are found as QObjects among the window's children, not by walking the item tree.
        const auto dialogs = w.window()->findChildren<QObject *>(QStringLiteral("progressDialog"));
        QCOMPARE(dialogs.size(), 2);
        const auto allOpened = [&] {
            return std::ranges::all_of(dialogs, [](QObject *dialog) { return dialog->property("opened").toBool(); });
        };
        QTRY_VERIFY(allOpened());
        auto *host = w.window()->findChild<QObject *>(QStringLiteral("progressDialogHost"));
        QVERIFY(host && host->property("covering").toBool());
        QTest::mouseClick(w.window(), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::keyClick(w.window(), Qt::Key_Escape);
        // A popup that starts closing is no longer opened, at once.
        QVERIFY(allOpened());
        QStringList messages;
        for (QQuickItem *message : w.all(QStringLiteral("progressMessage")))
            messages << message->property("text").toString();
        QCOMPARE(messages, (QStringList{"Uploading waypoint mission...", "Downloading waypoint mission..."}));

        UiUtil::closeProgressDialog(first);
        QTRY_COMPARE(w.all(QStringLiteral("progressMessage")).size(), 1);
        QCOMPARE(w.all(QStringLiteral("progressMessage")).first()->property("text").toString(),
                 QStringLiteral("Downloading waypoint mission..."));
        // Closing a handle a second time changes nothing.
        UiUtil::closeProgressDialog(first); // closed already: nothing more
        QVERIFY(UiUtil::isProgressDialogOpen(second));
        // Only one dialog has gone, so the host still covers the page.
        QVERIFY(host->property("covering").toBool());
        UiUtil::closeProgressDialog(second);
        // Checked at once, without QTRY: closing takes effect before the call returns.
        QVERIFY(!UiUtil::isProgressDialogOpen(second));
        QVERIFY(!host->property("covering").toBool());
        QTRY_VERIFY(w.all(QStringLiteral("progressMessage")).isEmpty());
    }

    // The work's end takes its dialog and barrier away at once: nothing fades, so no
    // animation runs over the page the dialog leaves.
    void theProgressDialogGoesWithoutAnimating()
    {
        Window w;
        const int dialog = UiUtil::showProgressDialog(QStringLiteral("Downloading waypoint mission..."));
        UiUtil::setProgressDialogProgress(dialog, 0.5, QStringLiteral("item 3 of 6"));
        auto *shown = w.window()->findChild<QObject *>(QStringLiteral("progressDialog"));
        QVERIFY(shown);
        QTRY_VERIFY(shown->property("opened").toBool());
        // After the spinner's and the entry's animations end, the clock watches only the close.
        QTest::qWait(400); // the spinner's and the entry's animations are over

        WatchedAnimationClock clock;
        UiUtil::closeProgressDialog(dialog);
        QTRY_VERIFY(w.all(QStringLiteral("progressMessage")).isEmpty());
        // Gives a late animation time to start before the count is read.
        QTest::qWait(100);
        QCOMPARE(clock.starts, 0);
    }

    // Work that tells how far it is turns the dialog's spinner into a bar with the count
    // under the message; a dialog that is told nothing keeps its spinner, and only the
    // dialog told changes. No spinner runs beside a bar.
    void theProgressDialogShowsHowFarTheWorkIs()
    {
        Window w;
        const int counted = UiUtil::showProgressDialog(QStringLiteral("Downloading waypoint mission..."));
        const int plain = UiUtil::showProgressDialog(QStringLiteral("Uploading waypoint mission..."));
        QTRY_COMPARE(w.all(QStringLiteral("progressMessage")).size(), 2);
        UiUtil::setProgressDialogProgress(counted, 0.25, QStringLiteral("item 3 of 12"));
        // No dialog has this handle, so the call must change nothing.
        UiUtil::setProgressDialogProgress(plain + 100, 0.5, QStringLiteral("no such dialog"));
        const auto visible = [&w](const char *name) {
            QList<QQuickItem *> shown;
            for (QQuickItem *item : w.all(QString::fromLatin1(name)))
                if (item->isVisible())
                    shown << item;
            return shown;
        };
        QTRY_COMPARE(visible("progressBar").size(), 1);
        QCOMPARE(visible("progressBar").first()->property("value").toDouble(), 0.25);
        QCOMPARE(visible("progressDetail").size(), 1);
        QCOMPARE(visible("progressDetail").first()->property("text").toString(), QStringLiteral("item 3 of 12"));
        // Of the two spinners, only the plain dialog's is visible and running; the counted dialog
        // shows its bar instead.
        QCOMPARE(visible("progressIndicator").size(), 1);
        int running = 0;
        for (QQuickItem *spinner : w.all(QStringLiteral("progressIndicator")))
            running += spinner->property("running").toBool() ? 1 : 0;
        QCOMPARE(running, 1);
        UiUtil::closeProgressDialog(counted);
        UiUtil::closeProgressDialog(plain);
        QTRY_VERIFY(w.all(QStringLiteral("progressMessage")).isEmpty());
    }

    void dateText_data()
    {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QString>("text");
        // Zero-padded yyyy-MM-dd HH:mm:ss on the 24-hour clock.
        QTest::newRow("padded fields") << QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)) << "2024-03-05 07:08:09";
        QTest::newRow("midnight") << QDateTime(QDate(2024, 12, 31), QTime(0, 0, 0)) << "2024-12-31 00:00:00";
        QTest::newRow("afternoon on the 24-hour clock") << QDateTime(QDate(2023, 1, 1), QTime(23, 59, 59))
                                                        << "2023-01-01 23:59:59";
        // A UTC time prints its own fields, without conversion to local time.
        QTest::newRow("UTC stays as passed") << QDateTime(QDate(2024, 6, 1), QTime(12, 0, 0), Qt::UTC)
                                             << "2024-06-01 12:00:00";
        // The year is padded to four digits: 987 prints as 0987.
        QTest::newRow("a year below 1000") << QDateTime(QDate(987, 6, 5), QTime(4, 3, 2)) << "0987-06-05 04:03:02";
    }
    void dateText()
    {
        QFETCH(QDateTime, time);
        QTEST(DateFormatUtil::formatDateTime(time), "text");
    }

    void dateTextIsTheSameInBothLanguages()
    {
        TestEnvironment env;
        const QDateTime time(QDate(2024, 3, 5), QTime(17, 8, 9));
        // The text must not depend on the default locale. The test leaves the default set to
        // en_US.
        QLocale::setDefault(QLocale(QStringLiteral("zh_CN")));
        const QString chinese = DateFormatUtil::formatDateTime(time);
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        QCOMPARE(DateFormatUtil::formatDateTime(time), chinese);
        QCOMPARE(chinese, QStringLiteral("2024-03-05 17:08:09"));
    }
};

QTEST_MAIN(TestFeedback)
#include "tst_feedback.moc"
