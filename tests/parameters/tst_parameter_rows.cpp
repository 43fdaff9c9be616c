/*
 * Checks how one parameter becomes a row's texts and how the filtered list model follows the
 * search and the parameter cache. The data-driven case builds a ParameterRow straight from a bare
 * Parameter and compares its kind, value text, mark, range and unit against the built-in
 * documentation. The list cases build a ParameterList fixture, fill its TelemetryData record, open
 * the page, then search or update entries and check the model's names, its row signals and the
 * controller's content state. Typed searches go through the controller and a fake clock, so the
 * wait before filtering is checked by advancing time by hand.
 */
#include "parameter_list_fixture.h"
#include "parameter_metadata.h"
#include "parameter_row.h"
#include "test_suite.h"

#include <QAbstractItemModelTester>
#include <cmath>

using namespace fixtures;

namespace {

// Our own descriptions, in the documentation's manner, so that the filter is checked on
// texts the test controls.
QList<Parameter> searchFixture()
{
    // Seven entries whose order is the cache order the filtered list keeps; NEW_IN_FIRMWARE has no
    // description, so only its name can match. The texts are chosen for the table below: "rate"
    // occurs in THR_SLEWRATE's name and in "climb rate" in AIRSPEED_CRUISE's description, and
    // "thr_m" occurs in TRIM_THROTTLE's description through "THR_MIN and THR_MAX".
    return {
        {.name = QStringLiteral("THR_MAX"), .value = 100,
         .description = QStringLiteral("Maximum throttle percentage used in all modes except manual.")},
        {.name = QStringLiteral("ARSPD_RATIO"), .value = 2,
         .description = QStringLiteral("Scales pitot tube pressure to airspeed.")},
        {.name = QStringLiteral("THR_SLEWRATE"), .value = 100,
         .description = QStringLiteral("Maximum change in throttle percentage per second.")},
        {.name = QStringLiteral("TRIM_THROTTLE"), .value = 45,
         .description = QStringLiteral("Target throttle in automatic modes, between THR_MIN and THR_MAX.")},
        {.name = QStringLiteral("AIRSPEED_CRUISE"), .value = 18,
         .description = QStringLiteral("Target cruise airspeed, held at a climb rate of zero.")},
        {.name = QStringLiteral("THR_MIN"), .value = 0,
         .description = QStringLiteral("Minimum throttle percentage used in all modes except manual.")},
        {.name = QStringLiteral("NEW_IN_FIRMWARE"), .value = 1},
    };
}

// Adds each entry through updateParameter, one at a time and in the given order, so the list sees
// them as ordinary arrivals.
void fill(TelemetryData &record, const QList<Parameter> &parameters)
{
    for (const Parameter &parameter : parameters)
        record.updateParameter(parameter);
}

} // namespace

class TestParameterRows : public QObject
{
    Q_OBJECT

private slots:
    // What a row shows, by the built-in documentation of ArduPlane's names.
    void aRowShowsWhatTheDocumentationCallsFor_data()
    {
        // min and max are the record's own bounds, passed into the Parameter; most rows leave both
        // at 0.
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("valueText");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QString>("range");
        QTest::addColumn<QString>("unit");
        // Kinds go into the table as ints so that the column has a plain type; the test compares
        // them through int(row.kind).
        const int enumerated = int(ParameterRow::Kind::Enumerated);
        const int bitmask = int(ParameterRow::Kind::Bitmask);
        const int plain = int(ParameterRow::Kind::Plain);
        // 26 has a label in the documentation and shows it; 16 has none, so the row stays
        // enumerated but shows the number with one decimal, "16.0", unlike a plain whole value
        // such as "100".
        QTest::newRow("named value") << "FLTMODE1" << 26.0 << 0.0 << 0.0 << enumerated << "AUTOLAND" << "list" << ""
                                     << "";
        QTest::newRow("named value without a label")
            << "FLTMODE1" << 16.0 << 0.0 << 0.0 << enumerated << "16.0" << "list" << "" << "";
        // Label lookup also works for negative values: -1 is labelled, -5 is not and shows as
        // "-5.0".
        QTest::newRow("negative named value") << "SERVO1_FUNCTION" << -1.0 << 0.0 << 0.0 << enumerated << "GPIO"
                                              << "list" << "" << "";
        QTest::newRow("negative named value without a label")
            << "SERVO1_FUNCTION" << -5.0 << 0.0 << 0.0 << enumerated << "-5.0" << "list" << "" << "";
        // The label of 10 would name another mode: a number, edited as one.
        QTest::newRow("fractional named value")
            << "FLTMODE1" << 10.5 << 0.0 << 0.0 << plain << "10.50" << "edit" << "" << "";
        // A fraction on an enumerated name turns the row plain; here there is no mark and the
        // documented unit is shown.
        QTest::newRow("fractional named value with a unit")
            << "ATC_ACCEL_P_MAX" << 1000.25 << 0.0 << 0.0 << plain << "1000.25" << "" << ""
            << "centidegrees per square second";
        // Only a zero bitmask gets the "(None)" suffix; 5 shows as the bare number.
        QTest::newRow("bitmask zero") << "LOG_BITMASK" << 0.0 << 0.0 << 0.0 << bitmask << "0 (None)" << "checklist"
                                      << "" << "";
        QTest::newRow("bitmask") << "ARMING_CHECK" << 5.0 << 0.0 << 0.0 << bitmask << "5" << "checklist" << ""
                                 << "";
        // -2147483648 is the int32 minimum, the value with only the top of 32 bits set; it stays a
        // bitmask and is printed as the whole number.
        QTest::newRow("bitmask with the top bit of 32")
            << "LOG_BITMASK" << -2147483648.0 << 0.0 << 0.0 << bitmask << "-2147483648" << "checklist" << "" << "";
        // The documented range shows on the row, also when the record carries none.
        QTest::newRow("plain whole with a unit") << "THR_MAX" << 100.0 << 0.0 << 0.0 << plain << "100" << ""
                                                 << "(0.0 - 100.0)" << "percent";
        // Values go through float, as double(0.75f), so the row sees exactly the float;
        // double(0.1f) is 0.10000000149…, yet it shows "0.10".
        QTest::newRow("plain fraction") << "NAVL1_DAMPING" << double(0.75f) << 0.0 << 0.0 << plain << "0.75"
                                        << "edit" << "(0.6 - 1.0)" << "";
        QTest::newRow("plain half") << "ARSPD_RATIO" << 0.5 << 0.0 << 0.0 << plain << "0.50" << "edit" << "" << "";
        // Two decimals would show another number: the shortest text of the same float instead.
        QTest::newRow("tiny value") << "EK3_MAGB_P_NSE" << double(0.0001f) << 0.0 << 0.0 << plain << "0.0001" << ""
                                    << "(0.00001 - 0.01)" << "gauss per second";
        // 0.00001 at two decimals would be "0.00", so the shortest text of the float is shown.
        QTest::newRow("tiniest documented value") << "EK3_MAGB_P_NSE" << double(0.00001f) << 0.0 << 0.0 << plain
                                                  << "0.00001" << "" << "(0.00001 - 0.01)" << "gauss per second";
        // Two decimals would give 0.22, another float, so all eight digits are shown.
        QTest::newRow("many digits") << "COMPASS_DEC" << double(0.22335722f) << 0.0 << 0.0 << plain << "0.22335722"
                                     << "" << "(-3.142 - 3.142)" << "radians";
        // double(1.005f) is 1.00499999523…, which two decimals round to "1.00"; the shortest text
        // "1.005" is shown instead.
        QTest::newRow("two decimals rounding away") << "ARSPD_RATIO" << double(1.005f) << 0.0 << 0.0 << plain
                                                    << "1.005" << "edit" << "" << "";
        // -2.0625 at two decimals is "-2.06", a different float, so the full "-2.0625" is shown.
        QTest::newRow("negative many digits") << "ARSPD_RATIO" << double(-2.0625f) << 0.0 << 0.0 << plain
                                              << "-2.0625" << "edit" << "" << "";
        QTest::newRow("two decimals exactly") << "ARSPD_RATIO" << double(1.25f) << 0.0 << 0.0 << plain << "1.25"
                                              << "edit" << "" << "";
        // "0.10" reads back as the same float as 0.1f, so the two-decimal form is kept and padded.
        QTest::newRow("one decimal padded") << "ARSPD_RATIO" << double(0.1f) << 0.0 << 0.0 << plain << "0.10"
                                            << "edit" << "" << "";
        // A value outside its documented range is shown as the aircraft holds it.
        QTest::newRow("held outside the range") << "THR_MAX" << 127.0 << 0.0 << 0.0 << plain << "127" << ""
                                                << "(0.0 - 100.0)" << "percent";
        // The record's own 0–100 matches the documented range, so the text is the same either way.
        QTest::newRow("known range") << "THR_MAX" << 75.0 << 0.0 << 100.0 << plain << "75" << "" << "(0.0 - 100.0)"
                                     << "percent";
        // When the record carries bounds they are shown instead of the documented ones: THR_MIN
        // shows -100 to 0 here, and -100 to 100 in the negative zero row where the record has
        // none. A max of 0 does not count as missing here, because the min is -100.
        QTest::newRow("range ending at 0") << "THR_MIN" << -20.0 << -100.0 << 0.0 << plain << "-20" << ""
                                           << "(-100.0 - 0.0)" << "percent";
        // An undocumented name gets no range and no unit, and carries the edit mark.
        QTest::newRow("undocumented") << "NEW_IN_FIRMWARE" << 3.0 << 0.0 << 0.0 << plain << "3" << "edit" << ""
                                      << "";
        // -0.0 is shown as "0", without a sign.
        QTest::newRow("negative zero") << "THR_MIN" << -0.0 << 0.0 << 0.0 << plain << "0" << "" << "(-100.0 - 100.0)"
                                       << "percent";
        // Outside values from the link are shown as what they are, never cast.
        QTest::newRow("nan named value") << "FLTMODE1" << std::nan("") << 0.0 << 0.0 << plain << "NaN" << "edit"
                                         << "" << "";
        // Infinity on a bitmask name drops the row to plain with the edit mark, and its text is
        // "Infinity".
        QTest::newRow("infinite bitmask") << "LOG_BITMASK" << HUGE_VAL << 0.0 << 0.0 << plain << "Infinity"
                                          << "edit" << "" << "";
        // 4294967296 is 2^32, which would wrap to 0 in 32 bits; the row stays enumerated, finds no
        // label and shows the number itself with one decimal.
        QTest::newRow("named value beyond int32") << "FLTMODE1" << 4294967296.0 << 0.0 << 0.0 << enumerated
                                                  << "4294967296.0" << "list" << "" << "";
    }
    // Each case builds its row from a Parameter holding only name, value, min and max, so the
    // compared texts depend on the documentation for that name.
    void aRowShowsWhatTheDocumentationCallsFor()
    {
        // THR_MAX stands for the whole documentation: without it, every case here is skipped,
        // since most expected texts rest on it.
        if (!ParameterMetadata::getMetadata(u"THR_MAX"))
            QSKIP("this build has no parameter documentation (see the README)");
        QFETCH(QString, name);
        QFETCH(double, value);
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(int, kind);
        QFETCH(QString, valueText);
        QFETCH(QString, mark);
        QFETCH(QString, range);
        QFETCH(QString, unit);
        const ParameterRow row = ParameterRow::of({.name = name, .value = value, .min = min, .max = max});
        QCOMPARE(int(row.kind), kind);
        QCOMPARE(row.valueText, valueText);
        QCOMPARE(row.markIcon, mark);
        QCOMPARE(row.rangeText, range);
        QCOMPARE(row.unitText, unit);
    }

    // Lower-case containment in the name or the description, the query as typed.
    void theSearchNarrowsTheList_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("names");
        const QStringList throttleLimits{"THR_MAX", "TRIM_THROTTLE", "THR_MIN"};
        // All three spellings give the same rows; TRIM_THROTTLE matches only through its
        // description, whose "THR_MIN" lower-cased contains "thr_m".
        QTest::newRow("lower case") << "thr_m" << throttleLimits;
        QTest::newRow("upper case") << "THR_M" << throttleLimits;
        QTest::newRow("mixed case") << "tHr_M" << throttleLimits;
        QTest::newRow("name or description") << "rate" << QStringList{"THR_SLEWRATE", "AIRSPEED_CRUISE"};
        // The blank is not trimmed: " rate" finds the "climb rate" in AIRSPEED_CRUISE's
        // description, but THR_SLEWRATE has no blank before "rate".
        QTest::newRow("leading blank kept") << " rate" << QStringList{"AIRSPEED_CRUISE"};
        // No name has a blank after THR_MAX, and TRIM_THROTTLE's description has a full stop
        // there, so nothing matches.
        QTest::newRow("trailing blank kept") << "thr_max " << QStringList{};
        QTest::newRow("description only") << "pitot" << QStringList{"ARSPD_RATIO"};
        // An empty query keeps every entry, in cache order.
        QTest::newRow("empty shows all") << "" << QStringList{"THR_MAX", "ARSPD_RATIO", "THR_SLEWRATE", "TRIM_THROTTLE",
                                                             "AIRSPEED_CRUISE", "THR_MIN", "NEW_IN_FIRMWARE"};
        QTest::newRow("no match") << "zzz" << QStringList{};
    }
    void theSearchNarrowsTheList()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, names);
        ParameterList list;
        fill(*list.record(), searchFixture());
        list.open();
        list.search(query);
        // The model keeps the query exactly as given, with no trimming or change of case.
        QCOMPARE(list.rows().query(), query);
        QCOMPARE(list.names(), names);
        // With rows the page shows the list; with none it shows noResults when there is a query,
        // or empty when there is not.
        const auto expected = !names.isEmpty() ? ParametersController::ContentState::list
                            : query.isEmpty()  ? ParametersController::ContentState::empty
                                               : ParametersController::ContentState::noResults;
        QCOMPARE(list.controller->contentState(), expected);
    }

    // Typing waits for a pause: five edits 100 ms apart, one of them a dead end, filter
    // once, 300 ms after the last, so no row that the dead end would have removed comes back.
    void quickEditsFilterOnceAfterTheLast()
    {
        ParameterList list;
        fill(*list.record(), searchFixture());
        list.open();
        QSignalSpy removed(&list.rows(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&list.rows(), &QAbstractItemModel::rowsInserted);
        // Each edit restarts the wait: 100 ms after each one the model still has no query, and the
        // dead end "x" is never applied.
        for (const char *text : {"t", "x", "t", "th", "thr_m"}) {
            list.controller->updateSearchText(QLatin1String(text));
            list.clock.advance(100ms);
            QCOMPARE(list.rows().query(), QString());
        }
        QCOMPARE(list.rows().count(), 7);
        // The last edit was 100 ms ago, so after 199 ms more it is 299 ms and nothing has changed;
        // 1 ms more reaches 300 and the filter runs.
        list.clock.advance(199ms);
        QCOMPARE(list.rows().count(), 7);
        list.clock.advance(1ms);
        QCOMPARE(list.rows().query(), QStringLiteral("thr_m"));
        QCOMPARE(list.names(), (QStringList{"THR_MAX", "TRIM_THROTTLE", "THR_MIN"}));
        // Going straight from all seven rows to three only removes rows; had "x" been applied,
        // rows would have been removed and then inserted again.
        QVERIFY(!removed.isEmpty());
        QCOMPARE(inserted.count(), 0);
        // Once the filter has run, no timer is left waiting.
        QCOMPARE(list.clock.pending(), std::size_t(0));
    }

    // Arrivals are tested one by one: an appended parameter is one row insert at the end,
    // a replaced one changes its row where it stands, one that leaves the query is one
    // removal; emptying the cache empties the list. The model is never reset.
    void theRowsFollowTheCacheOneEntryAtATime()
    {
        ParameterList list;
        TelemetryData &record = *list.record();
        fill(record, searchFixture());
        list.open();
        // "throttle" matches three descriptions and TRIM_THROTTLE's name, lower-cased.
        list.search(QStringLiteral("throttle"));
        QCOMPARE(list.names(), (QStringList{"THR_MAX", "THR_SLEWRATE", "TRIM_THROTTLE", "THR_MIN"}));
        // The tester checks the model's consistency after every signal during the updates below.
        QAbstractItemModelTester tester(&list.rows(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserted(&list.rows(), &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&list.rows(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(&list.rows(), &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&list.rows(), &QAbstractItemModel::modelReset);

        // The new entry matches through "Throttle" in its description and lands at the end of the
        // four shown rows, so the insert starts at row 4 (argument 1 of rowsInserted).
        record.updateParameter({.name = QStringLiteral("THR_PASS_STAB"), .value = 0,
                                .description = QStringLiteral("Throttle passed through in stabilised modes.")});
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(inserted.first().at(1).toInt(), 4);
        // FLTMODE1 neither has a description nor contains "throttle" in its name, so no row is
        // inserted.
        record.updateParameter({.name = QStringLiteral("FLTMODE1"), .value = 10});
        QCOMPARE(inserted.count(), 1);

        // An update replaces the whole entry, as THR_SLEWRATE shows below, so the description is
        // passed again; the row stays at index 2 and only reports dataChanged.
        record.updateParameter({.name = QStringLiteral("TRIM_THROTTLE"), .value = 50,
                                .description = searchFixture().at(3).description});
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 2);
        QCOMPARE(roleText(list.rows(), 2, ParameterListModel::ValueTextRole), QStringLiteral("50"));
        // An entry that is not shown gives no dataChanged.
        record.updateParameter({.name = QStringLiteral("ARSPD_RATIO"), .value = 3}); // not shown
        QCOMPARE(changed.count(), 1);

        // Without its description THR_SLEWRATE no longer matches, so its row is removed, and the
        // rows after it move up one.
        record.updateParameter({.name = QStringLiteral("THR_SLEWRATE"), .value = 80}); // now undescribed
        QCOMPARE(removed.count(), 1);
        QCOMPARE(list.names(), (QStringList{"THR_MAX", "TRIM_THROTTLE", "THR_MIN", "THR_PASS_STAB"}));

        // The query "throttle" is still set, so an emptied list shows noResults, not empty.
        record.clear();
        QCOMPARE(list.rows().count(), 0);
        QCOMPARE(list.controller->contentState(), ParametersController::ContentState::noResults);
        record.updateParameter({.name = QStringLiteral("THR_MAX"), .value = 100,
                                .description = searchFixture().at(0).description});
        QCOMPARE(list.names(), QStringList{"THR_MAX"});
        // No step above reset the model, including the clear.
        QCOMPARE(reset.count(), 0);
    }

    // A new query moves only the rows that differ; the rows that stay keep their delegates.
    void aNewQueryMovesOnlyTheRowsThatDiffer()
    {
        ParameterList list;
        fill(*list.record(), searchFixture());
        list.open();
        list.search(QStringLiteral("thr_m"));
        QCOMPARE(list.rows().count(), 3);
        QAbstractItemModelTester tester(&list.rows(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy reset(&list.rows(), &QAbstractItemModel::modelReset);
        QSignalSpy changed(&list.rows(), &QAbstractItemModel::dataChanged);
        // "percentage" matches three descriptions: from the "thr_m" rows TRIM_THROTTLE leaves and
        // THR_SLEWRATE comes in, while THR_MAX and THR_MIN stay.
        list.search(QStringLiteral("percentage"));
        QCOMPARE(list.names(), (QStringList{"THR_MAX", "THR_SLEWRATE", "THR_MIN"}));
        list.search(QString());
        QCOMPARE(list.names(), (QStringList{"THR_MAX", "ARSPD_RATIO", "THR_SLEWRATE", "TRIM_THROTTLE",
                                            "AIRSPEED_CRUISE", "THR_MIN", "NEW_IN_FIRMWARE"}));
        QCOMPARE(reset.count(), 0);
        // The rows that stay report no dataChanged.
        QCOMPARE(changed.count(), 0);
    }

    // The rows' texts are the ones the row rules give, through the model's roles.
    void theModelGivesTheRowTexts()
    {
        if (!ParameterMetadata::getMetadata(u"THR_MAX"))
            QSKIP("this build has no parameter documentation (see the README)");
        ParameterList list;
        // THR_MAX carries its own description, and the description role gives that text, "Max.";
        // FLTMODE1 at 26 relies on the documented label.
        fill(*list.record(), {{.name = QStringLiteral("THR_MAX"), .value = 75, .description = QStringLiteral("Max.")},
                              {.name = QStringLiteral("FLTMODE1"), .value = 26}});
        list.open();
        const ParameterListModel &rows = list.rows();
        QCOMPARE(roleText(rows, 0, ParameterListModel::NameRole), QStringLiteral("THR_MAX"));
        QCOMPARE(roleText(rows, 0, ParameterListModel::DescriptionRole), QStringLiteral("Max."));
        QCOMPARE(roleText(rows, 0, ParameterListModel::ValueTextRole), QStringLiteral("75"));
        QCOMPARE(roleText(rows, 0, ParameterListModel::UnitTextRole), QStringLiteral("percent"));
        QCOMPARE(roleText(rows, 0, ParameterListModel::MarkIconRole), QString());
        QCOMPARE(roleText(rows, 1, ParameterListModel::ValueTextRole), QStringLiteral("AUTOLAND"));
        QCOMPARE(roleText(rows, 1, ParameterListModel::MarkIconRole), QStringLiteral("list"));
        // KindRole gives the kind as a number, compared as an int.
        QCOMPARE(rows.data(rows.index(1), ParameterListModel::KindRole).toInt(),
                 int(ParameterRow::Kind::Enumerated));
    }
};

NIMBREL_TEST_CLASS(TestParameterRows)
#include "tst_parameter_rows.moc"
