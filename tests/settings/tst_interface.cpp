/*
 * Tests the interface settings page: each option row stores its value in AppState and in the
 * store, the status-bar side row depends on a vertical bar, the track-colour dialog marks, stores
 * and cancels colours, and the home page beneath the settings stack follows the choices.
 * InterfacePage extends the settings hub by tapping the interface card on construction and adds
 * lookups for options, named row_value, and for the colour dialog, which is searched across the
 * whole window through env rather than in the top page. Tests first set AppState to a known value
 * directly, then tap the page and check AppState, the stored entries and the visible items.
 */
#include "app_theme.h"
#include "map_polyline.h"
#include "settings_fixture.h"
#include "storage_util.h"
#include "test_suite.h"
#include "write_property.h"

#include <QColor>

using fixtures::SettingsHub;

namespace {

// The hub with the interface page open over it.
struct InterfacePage : SettingsHub
{
    // qFatal ends the whole run if the card cannot be tapped or the transition does not finish
    // within the wait, as no test can go on without the page.
    InterfacePage()
    {
        if (!tap(QStringLiteral("settingsCard_interface")) || !settle())
            qFatal("the interface page did not open");
    }
    // Options are named row_value, e.g. trackLineWidth_thick; a missing option reads as not
    // selected, so a misspelt name fails the selection checks.
    bool selected(const QString &row, const QString &value) const
    {
        QQuickItem *option = item(row + QLatin1Char('_') + value);
        return option && option->property("selected").toBool();
    }
    // The dialog is looked up across the window through env; colourDialog returns the object whose
    // visible property tells whether it is shown.
    QQuickItem *dialog() const { return env.findItem(QStringLiteral("trackColorDialog")); }
    QObject *colourDialog() const { return env.findObject(QStringLiteral("trackColorDialog")); }
    bool dialogShown() const
    {
        QObject *popup = colourDialog();
        return popup && popup->property("visible").toBool();
    }
    // The swatches of the open dialog whose check mark shows.
    QList<int> checkedSwatches() const
    {
        QList<int> checked;
        // Swatches are named trackColor_0 to trackColor_17; a missing swatch or one without a
        // visible checkMark child is skipped, so an empty list means no mark shows.
        for (int i = 0; i < 18; ++i)
            if (QQuickItem *swatch = env.findItem(QStringLiteral("trackColor_%1").arg(i)))
                if (QQuickItem *mark = find(swatch, QStringLiteral("checkMark")); mark && mark->isVisible())
                    checked << i;
        return checked;
    }
    // Like SettingsHub::tap, but the target is found across the window and need not be enabled,
    // for items in the popup.
    bool tapInWindow(const QString &name) const
    {
        QQuickItem *target = env.findItem(name);
        if (!target || !target->isVisible())
            return false;
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        return true;
    }
};

} // namespace

class TestInterfaceSettings : public QObject
{
    Q_OBJECT

private slots:
    void everyRowStoresItsChoice_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QByteArray>("setting");
        QTest::addColumn<QVariant>("before");
        QTest::addColumn<QVariant>("after");
        // Each row is named "row option", e.g. "trackLineWidth thick"; before is written first so
        // the tap always changes the value.
        const auto add = [](const char *row, const char *option, const char *setting, QVariant before, QVariant after) {
            QTest::addRow("%s %s", row, option) << QString::fromLatin1(row) << QString::fromLatin1(option)
                                                << QByteArray(setting) << before << after;
        };
        // Boolean rows start from the opposite value; vertical must take isVerticalStatusBar from
        // false to true.
        add("statusBarOrientation", "vertical", "isVerticalStatusBar", false, true);
        add("statusBarOrientation", "horizontal", "isVerticalStatusBar", true, false);
        add("statusBarPosition", "right", "isStatusBarOnLeft", true, false);
        add("statusBarPosition", "left", "isStatusBarOnLeft", false, true);
        // String rows start from "other", which no option carries, so no option is marked before
        // the tap.
        for (const char *width : {"thick", "medium", "thin"})
            add("trackLineWidth", width, "trackLineWidth", QStringLiteral("other"), QString::fromLatin1(width));
        for (const char *style : {"style1", "style2", "style3"})
            add("aircraftIcon", style, "aircraftIcon", QStringLiteral("other"), QString::fromLatin1(style));
        for (const char *size : {"large", "medium", "small"})
            add("attitudeBallSize", size, "attitudeBallSize", QStringLiteral("other"), QString::fromLatin1(size));
    }
    // A tap stores the option's value under the setting's key; a tap on the marked option
    // stores nothing new.
    void everyRowStoresItsChoice()
    {
        QFETCH(QString, row);
        QFETCH(QString, option);
        QFETCH(QByteArray, setting);
        QFETCH(QVariant, before);
        QFETCH(QVariant, after);
        InterfacePage page;
        AppState *state = page.appState();
        // The bar is made vertical first so the position row is visible and can be tapped.
        state->updateStatusBarOrientation(true); // the position row shows with a vertical bar
        // writeProperty sets the setting by name; it must succeed, or the setting's name does not
        // exist on AppState.
        QVERIFY(nimbrel::writeProperty(state, setting.constData(), before));
        QVERIFY(!page.selected(row, option));

        QVERIFY(page.tap(row + QLatin1Char('_') + option));
        QCOMPARE(state->property(setting), after);
        // Checks the store as well as AppState, so a choice that is shown but never persisted
        // fails.
        QCOMPARE(page.env.storedEntries().value(QString::fromLatin1(setting)), after);
        QVERIFY(page.selected(row, option));

        // For the second tap on the marked option, the store gets a marker no tap would write (the
        // opposite bool, or "marker" for strings); had the tap stored again, the marker would have
        // been replaced by `after`.
        const bool flag = after.typeId() == QMetaType::Bool;
        const QVariant marker = flag ? QVariant(!after.toBool()) : QVariant(QStringLiteral("marker"));
        const QString key = QString::fromLatin1(setting);
        QVERIFY(flag ? StorageUtil::setBool(key, marker.toBool()).ok() : StorageUtil::setString(key, marker.toString()).ok());
        QVERIFY(page.tap(row + QLatin1Char('_') + option));
        QCOMPARE(page.env.storedEntries().value(QString::fromLatin1(setting)), marker);
    }

    // The side row shows only with a vertical bar, and the side stays while it is hidden.
    void thePositionRowGoesWithTheVerticalBar()
    {
        InterfacePage page;
        AppState *state = page.appState();
        // Starts vertical with the bar on the right, i.e. isStatusBarOnLeft false.
        state->updateStatusBarOrientation(true);
        state->updateStatusBarPosition(false);
        QVERIFY(page.item(QStringLiteral("statusBarPosition"))->isVisible());
        QVERIFY(page.selected(QStringLiteral("statusBarPosition"), QStringLiteral("right")));

        QVERIFY(page.tap(QStringLiteral("statusBarOrientation_horizontal")));
        // Horizontal hides the row but keeps isStatusBarOnLeft false; back to vertical, right is
        // still marked.
        QVERIFY(!page.item(QStringLiteral("statusBarPosition"))->isVisible());
        QCOMPARE(state->isStatusBarOnLeft(), false);
        QVERIFY(page.tap(QStringLiteral("statusBarOrientation_vertical")));
        QVERIFY(page.item(QStringLiteral("statusBarPosition"))->isVisible());
        QVERIFY(page.selected(QStringLiteral("statusBarPosition"), QStringLiteral("right")));
    }

    void theDialogMarksTheCurrentColour_data()
    {
        QTest::addColumn<quint32>("colour");
        QTest::addColumn<QList<int>>("checked");
        // Each colour must mark exactly the listed swatch, e.g. the default blue marks swatch 0; a
        // colour outside the palette, or the palette blue with a different alpha, marks none, so
        // matching covers all four channels.
        QTest::newRow("the default blue") << quint32(0xFF2196F3) << QList<int>{0};
        QTest::newRow("purple 500") << quint32(0xFF9C27B0) << QList<int>{4};
        QTest::newRow("brown 300, the last") << quint32(0xFFA1887F) << QList<int>{17};
        QTest::newRow("outside the palette") << quint32(0xFF123456) << QList<int>{};
        QTest::newRow("blue, not opaque") << quint32(0x802196F3) << QList<int>{};
    }
    void theDialogMarksTheCurrentColour()
    {
        QFETCH(quint32, colour);
        QFETCH(QList<int>, checked);
        InterfacePage page;
        page.appState()->updateTrackLineColor(QColor::fromRgba(colour));
        // The card's preview must show the exact rgba set in AppState before the dialog opens.
        QCOMPARE(page.item(QStringLiteral("trackColorSwatch"))->property("colour").value<QColor>().rgba(), colour);
        QVERIFY(page.tap(QStringLiteral("trackColorCard")));
        // The popup opens asynchronously, so its visibility is polled.
        QTRY_VERIFY(page.dialogShown());
        QCOMPARE(page.checkedSwatches(), checked);
    }

    void aSwatchStoresItsColourAndCloses()
    {
        InterfacePage page;
        page.appState()->updateTrackLineColor(QColor::fromRgba(0xFF2196F3));
        QVERIFY(page.tap(QStringLiteral("trackColorCard")));
        QTRY_VERIFY(page.dialogShown());
        // Swatch 6 is expected to hold 0xFF1976D2, and the store keeps it as that integer under
        // trackLineColor.
        QVERIFY(page.tapInWindow(QStringLiteral("trackColor_6")));
        QCOMPARE(page.appState()->trackLineColor().rgba(), 0xFF1976D2);
        QCOMPARE(page.env.storedEntries().value(QStringLiteral("trackLineColor")).toLongLong(), qint64(0xFF1976D2));
        // Choosing closes the dialog; the close is polled, as it may not be immediate.
        QTRY_VERIFY(!page.dialogShown());
        QCOMPARE(page.item(QStringLiteral("trackColorSwatch"))->property("colour").value<QColor>().rgba(), 0xFF1976D2);
    }

    void cancelAndATapOutsideChangeNothing_data()
    {
        QTest::addColumn<bool>("outside");
        QTest::newRow("cancel") << false;
        QTest::newRow("a tap outside") << true;
    }
    void cancelAndATapOutsideChangeNothing()
    {
        QFETCH(bool, outside);
        InterfacePage page;
        page.appState()->updateTrackLineColor(QColor::fromRgba(0xFF4CAF50));
        // The spy is created after the starting colour is set, so only a change coming from the
        // dialog is counted.
        QSignalSpy changed(page.appState(), &AppState::trackLineColorChanged);
        QVERIFY(page.tap(QStringLiteral("trackColorCard")));
        QTRY_VERIFY(page.dialogShown());
        // For the outside row, a click near the window's lower-left corner, away from the dialog.
        if (outside)
            QTest::mouseClick(page.window(), Qt::LeftButton, Qt::NoModifier, QPoint(20, page.window()->height() - 20));
        else
            QVERIFY(page.tapInWindow(QStringLiteral("trackColorCancel")));
        QTRY_VERIFY(!page.dialogShown());
        QCOMPARE(changed.count(), 0);
        // Neither way navigates: the interface view is still on top.
        QCOMPARE(page.router()->currentView(), QStringLiteral("pages/settings/views/InterfaceSettingsView.qml"));
    }

    // The home page beneath follows every choice: the bar's side, the track line, the
    // aircraft's picture and the attitude ball.
    void theHomePageFollows()
    {
        InterfacePage page;
        AppState *state = page.appState();
        // Known starting point (horizontal bar, medium line and ball, style1), so every later tap
        // is a change measurable against these values.
        state->updateStatusBarOrientation(false);
        state->updateTrackLineWidth(QStringLiteral("medium"));
        state->updateAttitudeBallSize(QStringLiteral("medium"));
        state->updateAircraftIcon(QStringLiteral("style1"));
        // Home items are searched across the window, as the home page stays under the settings
        // pages.
        const auto homeItem = [&page](const char *name) { return page.env.findItem(QLatin1String(name)); };
        auto *track = qobject_cast<MapPolyline *>(homeItem("trackLine"));
        QVERIFY(track);
        const double mediumLine = track->strokeWidth();
        const double mediumBall = homeItem("attitudeBall")->width();
        const QString style1 = homeItem("aircraftMarker")->property("iconStyle").toString();
        // With a horizontal bar, the side panel is absent or hidden.
        QVERIFY(!homeItem("statusBarPanel") || !homeItem("statusBarPanel")->isVisible());

        QVERIFY(page.tap(QStringLiteral("statusBarOrientation_vertical")));
        QVERIFY(page.tap(QStringLiteral("statusBarPosition_right")));
        QVERIFY(page.tap(QStringLiteral("trackLineWidth_thick")));
        QVERIFY(page.tap(QStringLiteral("attitudeBallSize_large")));
        QVERIFY(page.tap(QStringLiteral("aircraftIcon_style3")));
        QVERIFY(page.tap(QStringLiteral("trackColorCard")));
        QTRY_VERIFY(page.dialogShown());
        QVERIFY(page.tapInWindow(QStringLiteral("trackColor_1")));

        // The two back() calls pop the interface page and the hub, returning to home; settle waits
        // for the transitions to end.
        QVERIFY(page.router()->back());
        QVERIFY(page.router()->back());
        QVERIFY(page.settle());
        QQuickItem *panel = homeItem("statusBarPanel");
        QVERIFY(panel && panel->isVisible());
        // A left edge past the window's middle means the panel sits on the right.
        QVERIFY2(panel->mapToScene(QPointF(0, 0)).x() > page.window()->width() / 2, "on the right");
        QVERIFY(track->strokeWidth() > mediumLine);
        // The drawn colour is compared after withAlpha(…, 100), so it must match swatch 1's value
        // 0xFFF44336 once its alpha is set that way.
        QCOMPARE(AppTheme::withAlpha(track->color(), 100).rgba(), 0xFFF44336);
        QVERIFY(homeItem("attitudeBall")->width() > mediumBall);
        QVERIFY(homeItem("aircraftMarker")->property("iconStyle").toString() != style1);

        // Changes made straight on AppState reach the home page too: left side, thin line, small
        // ball.
        state->updateStatusBarPosition(true);
        QVERIFY(panel->mapToScene(QPointF(0, 0)).x() < page.window()->width() / 2);
        state->updateTrackLineWidth(QStringLiteral("thin"));
        QVERIFY(track->strokeWidth() < mediumLine);
        state->updateAttitudeBallSize(QStringLiteral("small"));
        // The ball's width is polled rather than read once, so a width that updates after the call
        // still passes.
        QTRY_VERIFY(homeItem("attitudeBall")->width() < mediumBall);
    }
};

NIMBREL_TEST_CLASS(TestInterfaceSettings)
#include "tst_interface.moc"
