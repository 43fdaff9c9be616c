/*
 * Drives the waypoint editor through the EditorPage fixture and checks its cards against the
 * values page.held() reports. Slider cards clamp what they show into their range, and leave the
 * stored value alone until a press, key, drag or typed number writes one. Option groups check the
 * stored value cut to a whole number. Further tests cover the typed-input sheet and how it closes,
 * a yaw card that appears for one heading mode only, fields shown disabled with a note, a note
 * that fills in once telemetry reports a parameter, and the return-to-launch page. Each case
 * builds its item with flat() and opens the page for kind(item).
 */
#include "base_waypoint_settings.h"
#include "editor_fixture.h"
#include "parameter.h"
#include "telemetry_data.h"
#include "telemetry_service.h"
#include "test_suite.h"

#include <QPointer>
#include <QtNumeric>

using namespace fixtures;
using nimbrel::Registry;

namespace {

// Key of the altitude card, shared by several tests and data rows.
const QString kAltitude = QStringLiteral("mission.waypoint.altitude");

// The stored field a card writes: 0 the altitude, 1 to 4 the item's parameters.
double storedField(const Waypoint &item, int field)
{
    const double fields[] = {item.altitude(), item.param1(), item.param2(), item.param3(), item.param4()};
    return fields[field];
}

// Plain == is false for two NaNs, so this also counts NaN against NaN as unchanged; it is used
// where a NaN stored value must survive being shown.
bool same(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

// Expected by both the loiter and the loiter-to-altitude heading rows.
const QString kHeadingNote =
    QStringLiteral("ArduPlane does not keep this: it always leaves the circle heading for the next waypoint");

} // namespace

class TestWaypointSettings : public QObject
{
    Q_OBJECT

    void addSliderColumns()
    {
        // Columns shared by three tables: the item, the card's key and the stored field the card
        // writes.
        QTest::addColumn<Waypoint>("item");
        QTest::addColumn<QString>("card");
        QTest::addColumn<int>("field");
    }

private slots:
    // The slider control shows the stored value clamped into its range (NaN counts as
    // above every number, or as the panel's substitute) and changes nothing by showing it;
    // minus and plus are enabled inside the bounds only, and one press moves one step from
    // the shown value.
    void theSliderShowsTheClampedValue_data()
    {
        addSliderColumns();
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("minus");
        QTest::addColumn<bool>("plus");
        QTest::addColumn<QString>("press");
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("shownAfter");
        const double nan = qQNaN();
        // Altitude moves in steps of 0.5: at 0 only plus is enabled and gives 0.5, while 120.3
        // minus one step gives 119.8.
        QTest::newRow("altitude 0") << flat(16, 0) << kAltitude << 0 << "0.0 m" << false << true << "plus" << 0.5
                                    << "0.5 m";
        QTest::newRow("altitude with a fraction") << flat(16, 120.3) << kAltitude << 0 << "120.3 m" << true << true
                                                  << "minus" << 119.8 << "119.8 m";
        // A NaN altitude and 25000 both show the 20000 maximum with plus disabled. Minus steps
        // from that shown value and stores 19999.5.
        QTest::newRow("altitude NaN") << flat(21, nan) << kAltitude << 0 << "20000.0 m" << true << false << "minus"
                                      << 19999.5 << "19999.5 m";
        QTest::newRow("altitude above the maximum") << flat(85, 25000) << kAltitude << 0 << "20000.0 m" << true
                                                    << false << "minus" << 19999.5 << "19999.5 m";
        // A radius of 0 shows the 10 minimum, and plus stores 11: one step from the shown 10, not
        // from 0. A NaN radius shows the 1000 maximum.
        QTest::newRow("loiter radius 0, below its range")
            << flat(31, 120, 0, 0) << "mission.waypoint.loiter_radius" << 2 << "10.0 m" << false << true << "plus"
            << 11.0 << "11.0 m";
        QTest::newRow("loiter to alt radius NaN") << flat(31, 120, 0, nan) << "mission.waypoint.loiter_radius" << 2
                                                  << "1000.0 m" << true << false << "minus" << 999.0 << "999.0 m";
        // From 0.5, minus stores -0.5 while the display clamps to 0.0 m; this is why the test
        // checks that minus is disabled again.
        QTest::newRow("abort altitude 0.5") << flat(21, 120, 0.5) << "mission.waypoint.abort_altitude" << 1 << "0.5 m"
                                            << true << true << "minus" << -0.5 << "0.0 m";
        // Yaw tops out at 359. A NaN yaw shows 359 on the land card, but the VTOL cards substitute
        // 0, and the VTOL approach altitude substitutes 30.
        QTest::newRow("land yaw 359") << flat(21, 120, 0, 0, 0, 359) << "mission.waypoint.yaw_angle" << 4 << "359.0 °"
                                      << true << false << "minus" << 358.0 << "358.0 °";
        QTest::newRow("land yaw NaN") << flat(21, 120, 0, 0, 0, nan) << "mission.waypoint.yaw_angle" << 4
                                      << "359.0 °" << true << false << "minus" << 358.0 << "358.0 °";
        QTest::newRow("VTOL land yaw NaN shows 0") << flat(85, 120, 0, 0, 30, nan) << "mission.waypoint.yaw_angle"
                                                   << 4 << "0.0 °" << false << true << "plus" << 1.0 << "1.0 °";
        QTest::newRow("VTOL land approach NaN shows 30")
            << flat(85, 120, 0, 0, nan) << "mission.waypoint.approach_altitude" << 3 << "30.0 m" << true << true
            << "minus" << 29.0 << "29.0 m";
        QTest::newRow("VTOL takeoff yaw NaN shows 0") << flat(84, 120, 0, 3, 0, nan) << "mission.waypoint.yaw_angle"
                                                      << 4 << "0.0 °" << false << true << "plus" << 1.0 << "1.0 °";
        // Hold time caps at 300 s and loiter time at 600 s; a NaN loiter time shows that cap.
        QTest::newRow("hold time at its maximum") << flat(16, 120, 300) << "mission.waypoint.hold_time" << 1
                                                  << "300.0 s" << true << false << "minus" << 299.0 << "299.0 s";
        QTest::newRow("loiter time NaN") << flat(19, 120, nan, 0, 50) << "mission.waypoint.hover_time" << 1
                                         << "600.0 s" << true << false << "minus" << 599.0 << "599.0 s";
        QTest::newRow("acceptance radius 12") << flat(16, 120, 0, 12) << "mission.waypoint.radius" << 2 << "12.0 m"
                                              << true << true << "plus" << 13.0 << "13.0 m";
        // Pass radius -30 is below the range and shows 0.0 m; plus then stores 1.
        QTest::newRow("negative pass radius shows 0")
            << flat(16, 120, 0, 0, -30) << "mission.waypoint.pass_radius" << 3 << "0.0 m" << false << true << "plus"
            << 1.0 << "1.0 m";
    }
    void theSliderShowsTheClampedValue()
    {
        QFETCH(Waypoint, item);
        QFETCH(QString, card);
        QFETCH(int, field);
        QFETCH(QString, shown);
        QFETCH(bool, minus);
        QFETCH(bool, plus);
        QFETCH(QString, press);
        QFETCH(double, stored);
        QFETCH(QString, shownAfter);
        EditorPage page(kind(item));
        QQuickItem *control = page.card(card);
        QVERIFY(control);
        // Checks the shown text, then both buttons, then that showing left the stored field equal
        // to the original, NaN included.
        QCOMPARE(EditorPage::textOf(EditorPage::in(control, QStringLiteral("sliderValue"))), shown);
        QCOMPARE(EditorPage::in(control, QStringLiteral("sliderMinus"))->isEnabled(), minus);
        QCOMPARE(EditorPage::in(control, QStringLiteral("sliderPlus"))->isEnabled(), plus);
        QVERIFY2(same(storedField(page.held(), field), storedField(item, field)), "showing changes nothing");

        // One press in the chosen direction; the stored value and the text may update later, hence
        // the QTRY checks.
        page.clickIn(card, press == QLatin1String("plus") ? QStringLiteral("sliderPlus") : QStringLiteral("sliderMinus"));
        QTRY_COMPARE(storedField(page.held(), field), stored);
        QTRY_COMPARE(EditorPage::textOf(EditorPage::in(control, QStringLiteral("sliderValue"))), shownAfter);
        // The card object must still be the same after the write, so the press did not rebuild the
        // panel.
        QCOMPARE(page.card(card), control);
        // Only the abort-altitude row ends at 0.0 m, where the stored -0.5 is shown clamped to the
        // lower bound.
        if (shownAfter == QLatin1String("0.0 m"))
            QVERIFY2(!EditorPage::in(control, QStringLiteral("sliderMinus"))->isEnabled(), "at the bound again");
    }

    // The slider moves in its steps from the shown value; the stored value follows.
    void theSliderMovesInSteps_data()
    {
        addSliderColumns();
        QTest::addColumn<double>("afterStepUp");
        // Each Right key step starts from the shown value: 120 goes to 120.5, a radius 0 shown as
        // 10 goes to 11, and 25 goes to 26.
        QTest::newRow("altitude") << flat(16, 120) << kAltitude << 0 << 120.5;
        QTest::newRow("loiter radius from below its range") << flat(31, 120, 0, 0) << "mission.waypoint.loiter_radius"
                                                            << 2 << 11.0;
        QTest::newRow("approach altitude") << flat(85, 120, 0, 0, 25) << "mission.waypoint.approach_altitude" << 3
                                           << 26.0;
    }
    void theSliderMovesInSteps()
    {
        QFETCH(Waypoint, item);
        QFETCH(QString, card);
        QFETCH(int, field);
        QFETCH(double, afterStepUp);
        EditorPage page(kind(item));
        QQuickItem *slider = EditorPage::in(page.card(card), QStringLiteral("slider"));
        QVERIFY(slider);
        // The key is sent to the window, so the slider must hold active focus to receive it.
        slider->forceActiveFocus();
        QTest::keyClick(page.window(), Qt::Key_Right);
        QTRY_COMPARE(storedField(page.held(), field), afterStepUp);
    }

    // A drag of the altitude slider writes as it goes, and the slider under the pointer is
    // the same item throughout: the panel follows the item in place.
    void aDraggedSliderStaysUnderThePointer()
    {
        // The drag starts from an altitude of 10000, so moving right can raise it.
        EditorPage page(kind(flat(16, 10000)));
        // QPointer turns null if the slider item is deleted, so the later QVERIFY(slider) checks
        // show that writes during the drag did not rebuild it.
        QPointer<QQuickItem> slider = EditorPage::in(page.card(kAltitude), QStringLiteral("slider"));
        QVERIFY(slider);
        const QPoint start = page.centreOf(slider);
        QTest::mousePress(page.window(), Qt::LeftButton, {}, start);
        // Five moves of 20 pixels each; the altitude must rise while the button is still held.
        for (int step = 1; step <= 5; ++step)
            QTest::mouseMove(page.window(), start + QPoint(step * 20, 0));
        QTRY_VERIFY(page.held().altitude() > 10000);
        const double dragged = page.held().altitude();
        QVERIFY(slider);
        QCOMPARE(EditorPage::in(page.card(kAltitude), QStringLiteral("slider")), slider.data());
        // A further move to 140 pixels must raise the altitude again, so writes keep following the
        // pointer.
        QTest::mouseMove(page.window(), start + QPoint(140, 0));
        QTRY_VERIFY(page.held().altitude() > dragged);
        QTest::mouseRelease(page.window(), Qt::LeftButton, {}, start + QPoint(140, 0));
        QVERIFY(slider);
        // After release, the stored altitude lies on the 0.5 step grid.
        QCOMPARE(std::fmod(page.held().altitude(), 0.5), 0.0);
    }

    // Typed input, one character after the other: a number in the range is written at
    // once, anything else is ignored and what was written stays.
    void typedInputWritesWhatFits_data()
    {
        addSliderColumns();
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<double>>("storedAfterEach");
        // Checked after each character: 1 writes 1, 15 writes 15, then 150 is refused and 15
        // stays.
        QTest::newRow("abort altitude 150") << flat(21, 120, 7) << "mission.waypoint.abort_altitude" << 1 << "150"
                                            << QList<double>{1, 15, 15};
        QTest::newRow("not a number") << flat(21, 120, 7) << "mission.waypoint.abort_altitude" << 1 << "abc"
                                      << QList<double>{7, 7, 7};
        // At 20000 the maximum is reached; "20000." and "20000.5" both leave 20000 stored.
        QTest::newRow("altitude to its maximum and past it")
            << flat(16, 120) << kAltitude << 0 << "20000.5" << QList<double>{2, 20, 200, 2000, 20000, 20000, 20000};
        QTest::newRow("altitude 0") << flat(16, 120) << kAltitude << 0 << "0" << QList<double>{0};
        // "2." leaves 2 stored until "2.5" completes the fraction.
        QTest::newRow("a fraction") << flat(16, 120, 0, 0) << "mission.waypoint.radius" << 2 << "2.5"
                                    << QList<double>{2, 2, 2.5};
        // The minus sign, -3 and -30 are all refused, keeping 40; "nan" keeps 25 the same way.
        QTest::newRow("negative pass radius is outside") << flat(16, 120, 0, 0, 40) << "mission.waypoint.pass_radius"
                                                         << 3 << "-30" << QList<double>{40, 40, 40};
        QTest::newRow("nan") << flat(85, 120, 0, 0, 25) << "mission.waypoint.approach_altitude" << 3 << "nan"
                             << QList<double>{25, 25, 25};
    }
    void typedInputWritesWhatFits()
    {
        QFETCH(Waypoint, item);
        QFETCH(QString, card);
        QFETCH(int, field);
        QFETCH(QString, typed);
        QFETCH(QList<double>, storedAfterEach);
        EditorPage page(kind(item));
        // The field opens holding the number from the shown text, with its units in a separate
        // label. So the text, a space and the units rebuild the shown value.
        const QString shownBefore = EditorPage::textOf(EditorPage::in(page.card(card), QStringLiteral("sliderValue")));
        page.clickIn(card, QStringLiteral("sliderValueChip"));
        QQuickItem *field_ = page.inputField();
        QTRY_VERIFY(field_ && field_->isVisible() && field_->hasActiveFocus());
        QCOMPARE(field_->property("text").toString() + QStringLiteral(" ")
                     + EditorPage::textOf(EditorPage::in(page.item(QStringLiteral("typedInputPanel")),
                                                         QStringLiteral("floatingUnits"))),
                 shownBefore);

        // Select-all then Backspace empties the field; an empty field must not write, so the
        // stored field still equals the original.
        QTest::keyClick(page.window(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(page.window(), Qt::Key_Backspace);
        QVERIFY2(same(storedField(page.held(), field), storedField(item, field)), "an empty field writes nothing");
        for (qsizetype i = 0; i < typed.size(); ++i) {
            // Each character is one key click; the field echoes every character even when the
            // value is refused.
            QTest::keyClick(page.window(), typed.at(i).toLatin1());
            QCOMPARE(field_->property("text").toString(), typed.left(i + 1));
            QCOMPARE(storedField(page.held(), field), storedAfterEach.at(i));
        }
        // Typing never closes the sheet.
        QVERIFY2(page.sheetOpen(), "the sheet stays open");
    }

    // Confirm, Return and cancel all close the sheet; cancel keeps what was typed.
    void theSheetClosesKeepingWhatWasWritten_data()
    {
        QTest::addColumn<QString>("closeBy");
        QTest::newRow("confirm") << "floatingConfirm";
        QTest::newRow("cancel") << "floatingCancel";
        // An empty closeBy means closing with the Return key instead of a button.
        QTest::newRow("return") << "";
    }
    void theSheetClosesKeepingWhatWasWritten()
    {
        QFETCH(QString, closeBy);
        EditorPage page(kind(flat(21, 120, 7)));
        const QString card = QStringLiteral("mission.waypoint.abort_altitude");
        page.clickIn(card, QStringLiteral("sliderValueChip"));
        QQuickItem *field = page.inputField();
        QTRY_VERIFY(field && field->hasActiveFocus());
        // Select-all lets 1 and 5 replace the starting 7, so 15 is written before the sheet
        // closes.
        QTest::keyClick(page.window(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(page.window(), '1');
        QTest::keyClick(page.window(), '5');
        QCOMPARE(page.held().param1(), 15.0);
        if (closeBy.isEmpty())
            QTest::keyClick(page.window(), Qt::Key_Return);
        else
            page.click(EditorPage::in(page.item(QStringLiteral("typedInputPanel")), closeBy));
        QTRY_VERIFY(!page.sheetOpen());
        // Every way of closing keeps 15, cancel included: cancel does not undo writes already
        // made.
        QCOMPARE(page.held().param1(), 15.0);
        QCOMPARE(EditorPage::textOf(EditorPage::in(page.card(card), QStringLiteral("sliderValue"))),
                 QStringLiteral("15.0 m"));
    }

    // An option group checks the option of the stored value cut to a whole number, none
    // when no option has it; a choice stores its number and moves the check.
    void theOptionGroupFollowsTheWholeNumber_data()
    {
        QTest::addColumn<Waypoint>("item");
        QTest::addColumn<QString>("card");
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("checked"); // -1: none
        QTest::addColumn<int>("choose");
        // 1.7 cuts to 1; 5 and NaN match no option; 1e30 does not fit an int and matches none;
        // -0.5 cuts to 0.
        QTest::newRow("precision land 1.7") << flat(21, 120, 0, 1.7) << "mission.waypoint.precision_land_mode" << 2
                                            << 1 << 2;
        QTest::newRow("precision land 5 matches nothing")
            << flat(21, 120, 0, 5) << "mission.waypoint.precision_land_mode" << 2 << -1 << 0;
        QTest::newRow("exit location NaN") << flat(19, 120, 0, 0, 50, qQNaN()) << "mission.waypoint.xtrack_location"
                                           << 4 << -1 << 1;
        QTest::newRow("exit location beyond an int") << flat(31, 120, 0, 50, 0, 1e30)
                                                     << "mission.waypoint.xtrack_location" << 4 << -1 << 1;
        QTest::newRow("land behavior -0.5 cuts to 0") << flat(85, 120, -0.5, 0, 25) << "mission.waypoint.land_behavior"
                                                      << 1 << 0 << 2;
        QTest::newRow("transition heading 4") << flat(84, 120, 0, 4) << "mission.waypoint.transition_heading" << 2 << 4
                                              << 0;
    }
    void theOptionGroupFollowsTheWholeNumber()
    {
        QFETCH(Waypoint, item);
        QFETCH(QString, card);
        QFETCH(int, field);
        QFETCH(int, checked);
        QFETCH(int, choose);
        EditorPage page(kind(item));
        QQuickItem *group = page.card(card);
        QVERIFY(group);
        const auto checkedOptions = [&] {
            QList<int> found;
            // Options are named "option_" followed by their number; mid(7) drops that
            // seven-character prefix.
            for (QQuickItem *option : PlanningPage::named(group, QStringLiteral("option_")))
                if (option->property("checked").toBool())
                    found << option->objectName().mid(7).toInt();
            return found;
        };
        QCOMPARE(checkedOptions(), checked < 0 ? QList<int>{} : QList<int>{checked});
        // Showing the group must leave the stored value untouched, NaN and 1e30 included.
        QVERIFY(same(storedField(page.held(), field), storedField(item, field)));

        // Choosing stores the option's number as a double and moves the single check to it.
        page.click(EditorPage::in(group, QStringLiteral("option_") + QString::number(choose)));
        QTRY_COMPARE(storedField(page.held(), field), double(choose));
        QTRY_COMPARE(checkedOptions(), QList<int>{choose});
    }

    // The yaw card of the VTOL take-off is there only for the specified heading (mode 3);
    // choosing another heading hides it and keeps the stored yaw.
    void theTakeoffYawCardComesWithTheSpecifiedHeading_data()
    {
        QTest::addColumn<double>("heading");
        QTest::addColumn<bool>("shown");
        QTest::newRow("specified") << 3.0 << true;
        QTest::newRow("specified with a fraction") << 3.9 << true;
        QTest::newRow("takeoff heading") << 2.0 << false;
        QTest::newRow("vehicle default") << 0.0 << false;
        QTest::newRow("NaN") << qQNaN() << false;
    }
    void theTakeoffYawCardComesWithTheSpecifiedHeading()
    {
        QFETCH(double, heading);
        QFETCH(bool, shown);
        // Heading is param2 and yaw is param4, 45. A heading of 3.9 cuts to 3, the specified mode,
        // while 2, 0 and NaN hide the card.
        EditorPage page(kind(flat(84, 120, 0, heading, 0, 45)));
        const QString yaw = QStringLiteral("mission.waypoint.yaw_angle");
        // The card exists in every case; only its visibility changes.
        QVERIFY(page.card(yaw));
        QCOMPARE(page.card(yaw)->isVisible(), shown);
        if (shown)
            QCOMPARE(EditorPage::textOf(EditorPage::in(page.card(yaw), QStringLiteral("sliderValue"))),
                     QStringLiteral("45.0 °"));

        const QString headingCard = QStringLiteral("mission.waypoint.transition_heading");
        // Picks option 1 to leave mode 3, or option 3 to enter it, so visibility flips either way.
        page.clickIn(headingCard, shown ? QStringLiteral("option_1") : QStringLiteral("option_3"));
        QTRY_COMPARE(page.card(yaw)->isVisible(), !shown);
        // Hiding or showing the card never rewrites the stored yaw.
        QCOMPARE(page.held().param4(), 45.0);
    }

    // A field ArduPlane does not keep is shown disabled, with one line on what ArduPlane
    // does instead; the fields it keeps stay editable and say nothing of the kind.
    void fieldsArduPlaneDropsAreDisabled_data()
    {
        QTest::addColumn<Waypoint>("item");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("note"); // "": kept, editable
        // The loiter holds its radius in param3 and the loiter to altitude in param2, so the final
        // check covers both radii and both headings.
        const Waypoint loiter = flat(19, 120, 30, 1, 80, 1);
        const Waypoint loiterToAlt = flat(31, 120, 1, 80, 0, 1);
        QTest::newRow("loiter radius") << loiter << "mission.waypoint.loiter_radius" << "en_US"
                                       << "ArduPlane flies WP_LOITER_RAD";
        QTest::newRow("loiter radius, Chinese") << loiter << "mission.waypoint.loiter_radius" << "zh_CN"
                                                << "ArduPlane 按 WP_LOITER_RAD 盘旋";
        QTest::newRow("loiter heading") << loiter << "mission.waypoint.heading_required" << "en_US" << kHeadingNote;
        QTest::newRow("loiter time") << loiter << "mission.waypoint.hover_time" << "en_US" << "";
        QTest::newRow("loiter exit") << loiter << "mission.waypoint.xtrack_location" << "en_US" << "";
        QTest::newRow("loiter to alt heading") << loiterToAlt << "mission.waypoint.heading_required" << "en_US"
                                               << kHeadingNote;
        QTest::newRow("loiter to alt heading, Chinese")
            << loiterToAlt << "mission.waypoint.heading_required" << "zh_CN"
            << "ArduPlane 不保存此项：总是在朝向下一航点时离开盘旋";
        // Unlike the loiter, this radius stays editable with no note.
        QTest::newRow("loiter to alt radius") << loiterToAlt << "mission.waypoint.loiter_radius" << "en_US" << "";
    }
    void fieldsArduPlaneDropsAreDisabled()
    {
        QFETCH(Waypoint, item);
        QFETCH(QString, card);
        QFETCH(QString, locale);
        QFETCH(QString, note);
        EditorPage page(kind(item), locale);
        QQuickItem *shown = page.card(card);
        QVERIFY(shown);
        // Slider cards are probed by their plus button and option cards by their first option; a
        // disabled control marks a dropped field.
        QQuickItem *control = EditorPage::in(shown, QStringLiteral("sliderPlus"));
        if (!control)
            control = EditorPage::in(shown, QStringLiteral("option_0"));
        QVERIFY(control);
        QCOMPARE(control->isEnabled(), note.isEmpty());
        QQuickItem *line = EditorPage::in(shown, QStringLiteral("aircraftNote"));
        QVERIFY(line);
        // The note item exists on every card but is visible only for dropped fields.
        QCOMPARE(line->isVisible(), !note.isEmpty());
        if (!note.isEmpty())
            QCOMPARE(EditorPage::textOf(line), note);
        // Displaying a disabled field must not rewrite the stored radius or heading.
        QVERIFY2(same(page.held().param3(), item.param3()) && same(page.held().param2(), item.param2()),
                 "what is sent stays as it was");
    }

    // The loiter's line gives WP_LOITER_RAD as soon as the aircraft has told it.
    void theLoiterNoteGivesTheAircraftsRadius()
    {
        EditorPage page(kind(flat(19, 120, 30, 0, 80)));
        QQuickItem *line = EditorPage::in(page.card(QStringLiteral("mission.waypoint.loiter_radius")),
                                          QStringLiteral("aircraftNote"));
        QVERIFY(line);
        // Before the parameter is reported, the note names it without a value.
        QCOMPARE(EditorPage::textOf(line), QStringLiteral("ArduPlane flies WP_LOITER_RAD"));
        Parameter radius;
        radius.name = QStringLiteral("WP_LOITER_RAD");
        radius.value = 60;
        // Pushing WP_LOITER_RAD 60 into the registered telemetry service's data must update the
        // note, which appends ": 60 m".
        Registry::find<TelemetryService>()->telemetryData()->updateParameter(radius);
        QTRY_COMPARE(EditorPage::textOf(line), QStringLiteral("ArduPlane flies WP_LOITER_RAD: 60 m"));
    }

    // A return to launch shows the position ArduPlane drops greyed, with where it flies
    // instead; a waypoint's position says nothing of the kind.
    void theReturnSaysWhereArduPlaneFlies_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("note");
        QTest::newRow("return to launch") << 20 << "en_US"
                                          << "ArduPlane does not keep this position: it returns to its home or "
                                             "nearest rally point";
        QTest::newRow("return to launch, Chinese") << 20 << "zh_CN" << "ArduPlane 不保存此位置：返回家或最近的集结点";
        // A plain waypoint has an empty, hidden note and an enabled position.
        QTest::newRow("waypoint") << 16 << "en_US" << "";
    }
    void theReturnSaysWhereArduPlaneFlies()
    {
        QFETCH(int, command);
        QFETCH(QString, locale);
        QFETCH(QString, note);
        EditorPage page(kind(flat(command)), locale);
        QQuickItem *line = page.item(QStringLiteral("positionNote"));
        QVERIFY(line);
        QCOMPARE(line->isVisible(), !note.isEmpty());
        QCOMPARE(EditorPage::textOf(line), note);
        // The latitude field's parent item is enabled only when no note is shown.
        QCOMPARE(page.item(QStringLiteral("latitude"))->parentItem()->isEnabled(), note.isEmpty());
    }

    // The return to launch has no controls, only what it does.
    void theReturnToLaunchTellsWhatItDoes()
    {
        EditorPage page(kind(flat(20)));
        QQuickItem *info = page.card(QStringLiteral("mission.waypoint.rtl.info"));
        QVERIFY(info);
        QCOMPARE(EditorPage::textOf(EditorPage::in(info, QStringLiteral("infoText"))),
                 QStringLiteral("Return to launch point and land automatically"));
        // The page has no altitude card and no slider anywhere.
        QVERIFY(!page.card(kAltitude));
        QVERIFY(!page.item(QStringLiteral("slider")));
    }
};

NIMBREL_TEST_CLASS(TestWaypointSettings)
#include "tst_waypoint_settings.moc"
