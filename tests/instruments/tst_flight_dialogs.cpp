/*
 * Calls FlightDialogs' static show functions directly and reads back what they emit through
 * dialogRequested, noticeRequested and UiUtil's toastRequested, then answers the dialogs with
 * choose() or dismiss() to check what reaches the callback. Requests holds the three spies and
 * must be made before each show call; it reads the newest dialog's id, kind and content map. The
 * later tests build the status bar in a fixtures::Instruments window and tap real tiles to check
 * layout, settings and closing. init() sets en_US before every test, and the expected strings are
 * written for that locale.
 */
#include "app_theme.h"
#include "flight_dialogs.h"
#include "flight_mode.h"
#include "instrument_fixtures.h"
#include "live_link.h"
#include "test_environment.h"
#include "test_suite.h"
#include "ui_util.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <functional>

namespace {

// The last dialog FlightDialogs asked for.
struct Requests
{
    // Members are built in declaration order when Requests is constructed, so each spy only
    // records emissions made after that point.
    QSignalSpy dialogs{FlightDialogs::instance(), &FlightDialogs::dialogRequested};
    QSignalSpy notices{FlightDialogs::instance(), &FlightDialogs::noticeRequested};
    QSignalSpy toasts{UiUtil::instance(), &UiUtil::toastRequested};

    // These three helpers read arguments 0, 1 and 2 of the newest dialogRequested and need at
    // least one recorded emission.
    int lastId() const { return dialogs.last().at(0).toInt(); }
    FlightDialogs::Kind lastKind() const { return dialogs.last().at(1).value<FlightDialogs::Kind>(); }
    QVariantMap lastContent() const { return dialogs.last().at(2).toMap(); }
    // The content's "options" list, used by the altitude, speed, RC and cells selectors.
    QVariantList options() const { return lastContent().value("options").toList(); }
};

// Flattens every section's "modes" list into one list, in section order, so tests can count or
// scan all mode tiles at once. Content without "sections" gives an empty list.
QVariantList modesOf(const QVariantMap &content)
{
    QVariantList modes;
    for (const QVariant &section : content.value("sections").toList())
        modes += section.toMap().value("modes").toList();
    return modes;
}

} // namespace

// The flight dialogs: what each shows for the values it opens with, what it hands back,
// and what it refuses on a protocol but MAVLink; then the dialogs in the window.
class TestFlightDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Numbers such as "123.5 m" and English titles are compared as written;
        // theModeNamesAreNeverCut picks its own locale through the fixture.
        TestEnvironment().useLocale(QStringLiteral("en_US"));
    }

    void theModeSelectorOffersTheArduPlaneModesBySection()
    {
        Requests requests;
        // Opens the selector with "Loiter" as the current mode over "mavlink"; the callback
        // ignores choices because only the emitted content is checked.
        FlightDialogs::showModeSelector(QStringLiteral("Loiter"), QStringLiteral("mavlink"), [](const QString &) {}, this);
        QCOMPARE(requests.lastKind(), FlightDialogs::Kind::modeSelector);
        const QVariantMap content = requests.lastContent();
        QCOMPARE(content.value("title").toString(), "Select Mode");
        QStringList titles;
        QList<QStringList> names;
        for (const QVariant &section : content.value("sections").toList()) {
            titles << section.toMap().value("title").toString();
            QStringList modes;
            for (const QVariant &mode : section.toMap().value("modes").toList())
                modes << mode.toMap().value("label").toString();
            names << modes;
        }
        // Four sections, in a fixed title order; labels keep the dialog's own spelling, mixing
        // "Loiter" with upper-case names such as "QHOVER".
        QCOMPARE(titles, (QStringList{"Manual", "Assisted", "Auto", "VTOL"}));
        QCOMPARE(names, (QList<QStringList>{
                            {"Manual", "STABILIZE", "ACRO", "TRAINING", "QACRO"},
                            {"FBWA", "FBWB", "CRUISE", "THERMAL", "AUTOTUNE"},
                            {"Auto", "RTL", "Loiter", "Guided", "CIRCLE", "TAKEOFF", "AVOID_ADSB", "Loiter to QLand"},
                            {"QSTABILIZE", "QHOVER", "QLOITER", "QLAND", "QRTL", "QAUTOTUNE"},
                        }));
        // Only the current mode is selected: Loiter, mode 12, with the radar icon.
        QVariantList selected;
        for (const QVariant &mode : modesOf(content))
            if (mode.toMap().value("selected").toBool())
                selected << mode;
        // Across all sections exactly one tile carries the selected flag.
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first().toMap().value("number").toInt(), 12);
        QCOMPARE(selected.first().toMap().value("icon").toString(), "radar");
    }

    // Every mode's name reads whole in the window, in both languages at the sizes the
    // station is flown at: long ones ("Loiter to QLand", "AVOID_ADSB") wrap or shrink.
    void theModeNamesAreNeverCut_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QSize>("size");
        // Four rows, each locale at 1280x800 and at 800x600, named like "zh_CN, 800x600".
        for (const char *locale : {"en_US", "zh_CN"})
            for (const QSize &size : {QSize(1280, 800), QSize(800, 600)})
                QTest::addRow("%s, %dx%d", locale, size.width(), size.height()) << locale << size;
    }
    void theModeNamesAreNeverCut()
    {
        QFETCH(QString, locale);
        QFETCH(QSize, size);
        // Builds its own window with the row's locale and resizes it before the status bar that
        // hosts the dialogs is created.
        fixtures::Instruments home(locale);
        home.window()->resize(size);
        QVERIFY(home.create(fixtures::kStatusBar)); // which hosts the flight dialogs
        Requests requests;
        FlightDialogs::showModeSelector(QStringLiteral("Auto"), QStringLiteral("mavlink"), [](const QString &) {},
                                        this);
        // Waits for the tile with the longest name to show before any label is measured.
        QTRY_VERIFY(home.shows(QStringLiteral("modeTile_Loiter to QLand")));
        QList<QQuickItem *> labels;
        // Walks the whole item tree depth first and collects every item named modeTileLabel;
        // std::function lets the lambda call itself.
        const std::function<void(QQuickItem *)> collect = [&](QQuickItem *item) {
            if (item->objectName() == QLatin1String("modeTileLabel"))
                labels << item;
            for (QQuickItem *child : item->childItems())
                collect(child);
        };
        collect(home.window()->contentItem());
        // One label per mode in the emitted content, so no tile is missing or doubled.
        QCOMPARE(labels.size(), modesOf(requests.lastContent()).size());
        for (QQuickItem *label : labels) {
            const QByteArray name = label->property("text").toString().toUtf8();
            QVERIFY2(!label->property("truncated").toBool(), name + " is cut");
            // A label fails if it reports truncation or if its content is wider than the label by
            // more than a 0.5 allowance for rounding.
            QVERIFY2(label->property("contentWidth").toDouble() <= label->width() + 0.5, name + " runs over");
        }
    }

    void anUnknownModeSelectsNoTile()
    {
        Requests requests;
        // A current mode that matches no tile leaves every tile unselected.
        FlightDialogs::showModeSelector(QStringLiteral("UNKNOWN"), QStringLiteral("mavlink"), [](const QString &) {}, this);
        for (const QVariant &mode : modesOf(requests.lastContent()))
            QVERIFY(!mode.toMap().value("selected").toBool());
    }

    void modeIcons_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("icon");
        // Includes names that are not in the selector: "INITIALISING" and "FS", and "LOITER" in
        // upper case, which gets radar like "Loiter". The unknown names "UNKNOWN" and "ALT HOLD"
        // both expect "flight_takeoff".
        const std::pair<const char *, const char *> table[] = {
            {"Manual", "sports_motorsports"}, {"STABILIZE", "control_camera"}, {"ACRO", "rotate_90_degrees_ccw"},
            {"QACRO", "rotate_90_degrees_ccw"}, {"TRAINING", "school"}, {"FBWA", "flight"}, {"FBWB", "flight_takeoff"},
            {"AUTOTUNE", "tune"}, {"QAUTOTUNE", "tune"}, {"CRUISE", "near_me"}, {"THERMAL", "thermostat"},
            {"Auto", "auto_mode"}, {"RTL", "home"}, {"QRTL", "home"}, {"Loiter", "radar"}, {"CIRCLE", "rotate_right"},
            {"TAKEOFF", "flight_takeoff"}, {"AVOID_ADSB", "warning"}, {"Guided", "navigation"},
            {"Loiter to QLand", "flight_land"}, {"QLAND", "flight_land"}, {"QSTABILIZE", "propane"}, {"QHOVER", "hub"},
            {"QLOITER", "track_changes"}, {"INITIALISING", "hourglass_empty"}, {"AUTOLAND", "flight_land"},
            {"FS", "warning"}, {"LOITER", "radar"}, {"UNKNOWN", "flight_takeoff"}, {"ALT HOLD", "flight_takeoff"},
        };
        for (const auto &[mode, icon] : table)
            QTest::newRow(mode) << QString::fromLatin1(mode) << QString::fromLatin1(icon);
    }
    void modeIcons()
    {
        QFETCH(QString, mode);
        // QTEST compares the returned icon with the row's "icon" column.
        QTEST(FlightDialogs::_getModeIcon(mode), "icon");
    }

    void aModeChoiceGoesOutOnlyOverMavlink_data()
    {
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<bool>("handedBack");
        // The protocol matches regardless of case ("MAVLink" is accepted); crsf and the empty
        // protocol of a link not yet detected are refused.
        QTest::newRow("mavlink") << "mavlink" << true;
        QTest::newRow("MAVLink") << "MAVLink" << true;
        QTest::newRow("crsf") << "crsf" << false;
        QTest::newRow("not known yet") << "" << false;
    }
    void aModeChoiceGoesOutOnlyOverMavlink()
    {
        QFETCH(QString, protocol);
        QFETCH(bool, handedBack);
        Requests requests;
        QStringList chosen;
        FlightDialogs::showModeSelector(QStringLiteral("Manual"), protocol, [&](const QString &mode) { chosen << mode; },
                                        this);
        // The choice RTL reaches the callback only over MAVLink; otherwise one error toast
        // appears. Either way the dialog is closed afterwards.
        FlightDialogs::instance()->choose(requests.lastId(), QStringLiteral("RTL"));
        QCOMPARE(chosen, handedBack ? QStringList{"RTL"} : QStringList{});
        QCOMPARE(requests.toasts.size(), handedBack ? 0 : 1);
        if (!handedBack) {
            QCOMPARE(requests.toasts.first().at(0).value<UiUtil::ToastKind>(), UiUtil::ToastKind::error);
            QCOMPARE(requests.toasts.first().at(2).toString(), "Current protocol does not support mode change");
        }
        QVERIFY(!FlightDialogs::instance()->isOpen(requests.lastId()));
    }

    void theArmDialogAsksForTheOppositeState_data()
    {
        QTest::addColumn<bool>("armed");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QRgb>("accent");
        // An armed vehicle gets a disarm dialog and a disarmed one an arm dialog, each with its
        // own title, action text, icon and accent colour.
        QTest::newRow("armed") << true << "Disarm Vehicle" << "DISARM" << "power_settings_new" << QRgb(0xFFC62828);
        QTest::newRow("disarmed") << false << "Arm Vehicle" << "ARM" << "power" << QRgb(0xFF1565C0);
    }
    void theArmDialogAsksForTheOppositeState()
    {
        QFETCH(bool, armed);
        Requests requests;
        QList<bool> chosen;
        FlightDialogs::showArmDialog(QStringLiteral("MAVLink"), armed, [&](bool value) { chosen << value; }, this);
        QCOMPARE(requests.lastKind(), FlightDialogs::Kind::armDialog);
        const QVariantMap content = requests.lastContent();
        QTEST(content.value("title").toString(), "title");
        QTEST(content.value("actionText").toString(), "action");
        QTEST(content.value("icon").toString(), "icon");
        QTEST(content.value("accent").value<QColor>().rgba(), "accent");
        QCOMPARE(content.value("cancelText").toString(), "Cancel");
        // The dialog's own "choice" value is handed back twice; the second call must be ignored,
        // leaving one value in the callback: the opposite of the current state.
        FlightDialogs::instance()->choose(requests.lastId(), content.value("choice"));
        FlightDialogs::instance()->choose(requests.lastId(), content.value("choice")); // answered once
        QCOMPARE(chosen, QList<bool>{!armed});
    }

    void armingOverCrsfIsRefusedWithANotice()
    {
        Requests requests;
        bool called = false;
        // Over crsf no dialog is requested; instead one notice is emitted with a title, a text and
        // 2000 as its third argument, and the callback never runs.
        FlightDialogs::showArmDialog(QStringLiteral("crsf"), false, [&](bool) { called = true; }, this);
        QCOMPARE(requests.dialogs.size(), 0);
        QCOMPARE(requests.notices.size(), 1);
        QCOMPARE(requests.notices.first().at(0).toString(), "Mode Change");
        QCOMPARE(requests.notices.first().at(1).toString(), "Current protocol does not support this operation");
        QCOMPARE(requests.notices.first().at(2).toInt(), 2000);
        QVERIFY(!called);
    }

    void theOptionSelectorsShowTheValuesTheyWouldChoose()
    {
        Requests requests;
        QList<bool> chosen;
        const auto keep = [&](bool value) { chosen << value; };
        // With the flag true the relative altitude comes first and is selected: 123.456 shows as
        // "123.5 m", and 480.04 shows second as "480.0 m".
        FlightDialogs::showAltitudeSelector(keep, true, 480.04, 123.456, this);
        QCOMPARE(requests.lastContent().value("title").toString(), "Select Altitude Display");
        QVariantList options = requests.options();
        QCOMPARE(options.at(0).toMap().value("title").toString(), "Relative Altitude");
        QCOMPARE(options.at(0).toMap().value("value").toString(), "123.5 m");
        QCOMPARE(options.at(0).toMap().value("icon").toString(), "height");
        QVERIFY(options.at(0).toMap().value("selected").toBool());
        QCOMPARE(options.at(1).toMap().value("value").toString(), "480.0 m");
        QCOMPARE(options.at(1).toMap().value("icon").toString(), "terrain");
        QVERIFY(!options.at(1).toMap().value("selected").toBool());
        // Choosing the second option hands false to keep; the first option hands true, as the
        // final comparison shows.
        FlightDialogs::instance()->choose(requests.lastId(), options.at(1).toMap().value("choice"));

        // With the flag false the second option is selected: air speed 58.26 shows as "58.3 km/h",
        // after ground speed 64.8 in first place.
        FlightDialogs::showSpeedSelector(keep, false, 58.26, 64.8, this);
        options = requests.options();
        QCOMPARE(options.at(0).toMap().value("title").toString(), "Ground Speed");
        QCOMPARE(options.at(0).toMap().value("value").toString(), "64.8 km/h");
        QCOMPARE(options.at(1).toMap().value("value").toString(), "58.3 km/h");
        QCOMPARE(options.at(1).toMap().value("icon").toString(), "air");
        QVERIFY(options.at(1).toMap().value("selected").toBool());
        FlightDialogs::instance()->choose(requests.lastId(), options.at(0).toMap().value("choice"));

        // Here the callback comes second and the flag fourth; 91 shows as RSSI first and 47 as LQ
        // second.
        FlightDialogs::showRcSignalSelector(47, keep, 91, true, this);
        options = requests.options();
        QCOMPARE(requests.lastContent().value("title").toString(), "RC");
        QCOMPARE(options.at(0).toMap().value("title").toString(), "RSSI");
        QCOMPARE(options.at(0).toMap().value("value").toString(), "91%");
        QCOMPARE(options.at(1).toMap().value("title").toString(), "LQ");
        QCOMPARE(options.at(1).toMap().value("value").toString(), "47%");
        QCOMPARE(options.at(1).toMap().value("icon").toString(), "link");
        FlightDialogs::instance()->choose(requests.lastId(), options.at(1).toMap().value("choice"));

        // One value per choice, in order: second option false, first option true, second option
        // false.
        QCOMPARE(chosen, (QList<bool>{false, true, false}));
    }

    void theCellsSelector_data()
    {
        QTest::addColumn<int>("cells");
        QTest::addColumn<QString>("selected"); // empty: none
        QTest::newRow("4") << 4 << "4S";
        QTest::newRow("8") << 8 << "8S";
        // Seven is not among the offered counts, so no tile is selected.
        QTest::newRow("7 is not offered") << 7 << "";
    }
    void theCellsSelector()
    {
        QFETCH(int, cells);
        Requests requests;
        int chosen = 0;
        FlightDialogs::showCellsSelector(cells, [&](int count) { chosen = count; }, this);
        QStringList labels, lines, chosenTiles;
        for (const QVariant &option : requests.options()) {
            labels << option.toMap().value("label").toString();
            lines << option.toMap().value("secondLine").toString();
            if (option.toMap().value("selected").toBool())
                chosenTiles << option.toMap().value("label").toString();
        }
        QCOMPARE(labels, (QStringList{"2S", "3S", "4S", "5S", "6S", "8S"}));
        // Each second line is 3.7V times the cell count; 4S, for example, gives 14.8V.
        QCOMPARE(lines, (QStringList{"7.4V", "11.1V", "14.8V", "18.5V", "22.2V", "29.6V"}));
        QFETCH(QString, selected);
        QCOMPARE(chosenTiles, selected.isEmpty() ? QStringList{} : QStringList{selected});
        // The choice is a plain int and reaches the callback unchanged, whether or not it was the
        // selected tile.
        FlightDialogs::instance()->choose(requests.lastId(), 6);
        QCOMPARE(chosen, 6);
    }

    void aDialogClosedWithoutAChoiceOrWhoseCallerIsGoneAnswersNothing()
    {
        Requests requests;
        int calls = 0;
        FlightDialogs::showCellsSelector(4, [&](int) { ++calls; }, this);
        const int dismissed = requests.lastId();
        // A dismissed dialog ignores any later choose.
        FlightDialogs::instance()->dismiss(dismissed);
        FlightDialogs::instance()->choose(dismissed, 3);
        // The caller of the second dialog is deleted before the choice, so that answer is dropped
        // too; calls stays 0 across both cases.
        auto *caller = new QObject;
        FlightDialogs::showCellsSelector(4, [&](int) { ++calls; }, caller);
        delete caller;
        FlightDialogs::instance()->choose(requests.lastId(), 3);
        QCOMPARE(calls, 0);
    }

    void wideDialogs_data()
    {
        QTest::addColumn<double>("screen");
        QTest::addColumn<double>("width");
        // In these rows the width is 500 for screens of 600 and wider, and 450 for a 500 screen.
        QTest::newRow("1024") << 1024.0 << 500.0;
        QTest::newRow("600") << 600.0 << 500.0;
        QTest::newRow("500") << 500.0 << 450.0;
    }
    void wideDialogs()
    {
        QFETCH(double, screen);
        QTEST(FlightDialogs::wideDialogWidth(screen), "width");
    }

    // In the window, through the status bar: the choice lands in the settings.
    void theSelectorsInTheWindowChangeTheSettings()
    {
        fixtures::Instruments home;
        // Ground speed 64.8 and air speed 58.3 are set before the bar is created.
        home.record()->updateSpeed(64.8, 58.3);
        QVERIFY(home.create(fixtures::kStatusBar));
        QTRY_VERIFY(home.item("statusTile_speed"));

        QVERIFY(fixtures::click(home.item("statusTile_speed")));
        QTRY_VERIFY(home.shows("optionTile_Air Speed"));
        QQuickItem *air = home.item("optionTile_Air Speed");
        QCOMPARE(air->findChild<QQuickItem *>("optionTileValue")->property("text").toString(), "58.3 km/h");
        QVERIFY(fixtures::click(air));
        // The setting changes as soon as the tile is clicked, before the dialog finishes closing.
        QVERIFY(!home.settings.useGroundSpeed());
        QTRY_VERIFY(!home.item("optionTile_Air Speed"));
        // The status tile then shows the air speed number without its unit.
        QTRY_COMPARE(home.item("statusTile_speed")->findChild<QQuickItem *>("statusItemValue")->property("text").toString(),
                     "58.3");

        QVERIFY(fixtures::click(home.item("statusTile_battery_cell")));
        QTRY_VERIFY(home.shows("numberTile_6S"));
        // The settings start at four cells, so 4S is the selected tile before 6S is chosen.
        QVERIFY(home.item("numberTile_4S")->property("selected").toBool());
        QVERIFY(fixtures::click(home.item("numberTile_6S")));
        QCOMPARE(home.settings.batteryCells(), 6);
        QTRY_VERIFY(!home.item("numberTile_6S"));
    }

    void aTapOutsideClosesADialogWithoutAChoice()
    {
        fixtures::Instruments home;
        QVERIFY(home.create(fixtures::kStatusBar));
        QTRY_VERIFY(home.item("statusTile_rc"));
        QVERIFY(fixtures::click(home.item("statusTile_rc")));
        QTRY_VERIFY(home.shows("optionTile_LQ"));
        // Clicks near the bottom-left corner, outside the dialog; the dialog must close with no
        // choice, so useRssi stays true.
        QTest::mouseClick(home.window(), Qt::LeftButton, {}, QPoint(5, home.window()->height() - 5));
        QTRY_VERIFY(!home.item("optionTile_LQ"));
        QVERIFY(home.settings.useRssi());
    }

    void overCrsfTheArmTileShowsANoticeAtTheTop()
    {
        fixtures::Instruments home;
        QVERIFY(home.service->setAdapter(QStringLiteral("crsf")));
        // StillTransport is installed on the service's link before the status bar is created.
        StillTransport transport;
        home.service->link().setTransport(&transport);
        QVERIFY(home.create(fixtures::kStatusBar));
        QTRY_VERIFY(home.item("statusTile_arm"));
        QVERIFY(fixtures::click(home.item("statusTile_arm")));
        QTRY_VERIFY(home.shows("noticeTitle"));
        QCOMPARE(home.item("noticeTitle")->property("text").toString(), "Mode Change");
        // Only the notice shows; no armDialog object exists in the environment.
        QVERIFY(!home.env.findObject("armDialog"));
    }
};

// The moc include supplies the meta-object code for the Q_OBJECT class defined in this .cpp.
NIMBREL_TEST_CLASS(TestFlightDialogs)
#include "tst_flight_dialogs.moc"
