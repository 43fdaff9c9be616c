#include "accelerometer_calibration_binding.h"
#include "accelerometer_calibration_controller.h"
#include "basic_settings_controller.h"
#include "compass_calibration_binding.h"
#include "compass_calibration_controller.h"
#include "failsafe_settings_controller.h"
#include "fc_settings_binding.h"
#include "mode_settings_controller.h"
#include "parameters_binding.h"
#include "parameters_controller.h"
#include "serial_settings_controller.h"
#include "servo_settings_controller.h"
#include "sitl_cases.h"
#include "mavlink_enums.h"
#include "test_suite.h"
#include "throw_settings_controller.h"

#include <memory>

namespace {

// The parameter page's row of `name`, searched for as the operator types it; -1 when none.
int rowOf(ParametersController &page, const QString &name)
{
    page.updateSearchText(name);
    int found = -1;
    (void)QTest::qWaitFor([&] {
        ParameterListModel &rows = *page.filteredParameters();
        for (int row = 0; row < rows.count() && found < 0; ++row)
            if (rows.parameterAt(row).name == name)
                found = row;
        return found >= 0;
    }, nimbrel::test::kStateWaitMs);
    return found;
}

int cellOf(const QVariantList &cells, const char *field, int value)
{
    for (int i = 0; i < cells.size(); ++i)
        if (cells.at(i).toMap().value(QLatin1String(field)).toInt() == value)
            return i;
    return -1;
}

// The aircraft holds `value` for `name`, and the station shows what the aircraft holds.
bool holds(SitlFlight &flight, const QString &name, float value)
{
    const auto held = flight.observer().parameter(name);
    return held && *held == value && QTest::qWaitFor([&] {
        return sitl::stationValue(*flight.record(), name) == double(*held);
    }, nimbrel::test::kStateWaitMs);
}

template <typename Tab>
SettingsTabController *tab()
{
    return nimbrel::Registry::find<Tab>();
}

} // namespace

// Parameters on the real aircraft: the whole list, a write by each editor of the
// parameter page, and a write from every FC settings tab, each read back on the aircraft;
// then the compass calibration, which needs an aircraft that will not arm again.
class TestSitlParameters : public QObject
{
    Q_OBJECT

    std::unique_ptr<SitlFlight> m_flight;

private slots:
    void initTestCase()
    {
        m_flight = std::make_unique<SitlFlight>();
        QVERIFY(m_flight->start());
    }
    void cleanupTestCase() { m_flight.reset(); }

    void wholeList()
    {
        QVERIFY(m_flight->waitForParameters());
        const auto count = m_flight->observer().parameterCount();
        QVERIFY(count && *count > 1000);
        QCOMPARE(m_flight->record()->parameters().size(), *count);
    }

    void namedValue()
    {
        sitl::PageOwner owner(31, &ParametersBinding::dependencies);
        auto *page = nimbrel::Registry::find<ParametersController>();
        page->editParameter(rowOf(*page, QStringLiteral("FLTMODE1")));
        QVERIFY(page->enumSelection());
        page->chooseValue(cellOf(page->enumSelection()->cells(), "key", 12)); // Loiter
        QTRY_VERIFY(holds(*m_flight, QStringLiteral("FLTMODE1"), 12));
    }

    void bitKeepsTheOthers()
    {
        const auto before = m_flight->observer().writeParameter(QStringLiteral("ARMING_CHECK"), 0b1010'0110);
        QVERIFY(before && before->param_value == 0b1010'0110);
        QTRY_VERIFY(sitl::stationValue(*m_flight->record(), QStringLiteral("ARMING_CHECK")) == 0b1010'0110);
        sitl::PageOwner owner(32, &ParametersBinding::dependencies);
        auto *page = nimbrel::Registry::find<ParametersController>();
        page->editParameter(rowOf(*page, QStringLiteral("ARMING_CHECK")));
        QVERIFY(page->bitmaskSelection());
        page->toggleBit(cellOf(page->bitmaskSelection()->cells(), "bit", 3)); // GPS lock
        QTRY_VERIFY(holds(*m_flight, QStringLiteral("ARMING_CHECK"), 0b1010'1110));
    }

    void number()
    {
        sitl::PageOwner owner(33, &ParametersBinding::dependencies);
        auto *page = nimbrel::Registry::find<ParametersController>();
        page->editParameter(rowOf(*page, QStringLiteral("AIRSPEED_CRUISE")));
        QVERIFY(page->numericEdit());
        page->updateNumberText(QStringLiteral("23.5"));
        QVERIFY(page->confirmNumber());
        QTRY_VERIFY(holds(*m_flight, QStringLiteral("AIRSPEED_CRUISE"), 23.5f));
    }

    // A value outside what the aircraft's INT8 holds: it keeps 127, and so does the station.
    void clampedValueShowsTheAircraftsValue()
    {
        sitl::PageOwner owner(34, &ParametersBinding::dependencies);
        auto *page = nimbrel::Registry::find<ParametersController>();
        const qsizetype seen = m_flight->toasts().size();
        page->updateParameter(QStringLiteral("THR_MAX"), 150);
        QTRY_VERIFY(holds(*m_flight, QStringLiteral("THR_MAX"), 127));
        // No success: the operator reads what the aircraft holds.
        const SitlFlight::Toast toast = m_flight->toastAfter(seen);
        QCOMPARE(toast.kind, UiUtil::ToastKind::error);
        QVERIFY2(toast.message.contains(QStringLiteral("127")), qPrintable(toast.message));
    }

    // ArduPilot echoes a PARAM_SET, and answers a read by name, without an index (65535);
    // only the list's own values carry theirs. So a value with an index is never the
    // answer to a write, which ends on its echo or on its own re-read.
    void aWriteIsEchoedWithoutAnIndex()
    {
        const auto read = m_flight->observer().readParameter(QStringLiteral("RTL_RADIUS"));
        QVERIFY(read);
        QCOMPARE(read->param_index, uint16_t(65535));
        const auto echo = m_flight->observer().writeParameter(QStringLiteral("RTL_RADIUS"), read->param_value + 10);
        QVERIFY(echo);
        QCOMPARE(echo->param_index, uint16_t(65535));
        QCOMPARE(echo->param_value, read->param_value + 10);
        QVERIFY(m_flight->observer().writeParameter(QStringLiteral("RTL_RADIUS"), read->param_value));
    }

    void tabs_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text"); // typed into a number field; empty: the next entry of a selector
        QTest::newRow("basic") << "basic" << "RTL_ALTITUDE" << "150";
        QTest::newRow("failsafe") << "failsafe" << "FS_LONG_TIMEOUT" << "7";
        QTest::newRow("throw") << "throw" << "TKOFF_ALT" << "60";
        QTest::newRow("modes") << "modes" << "FLTMODE2" << "";
        QTest::newRow("serial") << "serial" << "SERIAL2_BAUD" << "";
        QTest::newRow("servo") << "servo" << "SERVO5_FUNCTION" << "";
    }

    // Every field of the tab shows the aircraft's value; one write reaches the aircraft.
    void tabs()
    {
        QFETCH(QString, tab);
        QFETCH(QString, name);
        QFETCH(QString, text);
        sitl::PageOwner owner(35, &FcSettingsBinding::dependencies);
        const QHash<QString, SettingsTabController *> tabs{
            {QStringLiteral("basic"), ::tab<BasicSettingsController>()},
            {QStringLiteral("failsafe"), ::tab<FailsafeSettingsController>()},
            {QStringLiteral("throw"), ::tab<ThrowSettingsController>()},
            {QStringLiteral("modes"), ::tab<ModeSettingsController>()},
            {QStringLiteral("serial"), ::tab<SerialSettingsController>()},
            {QStringLiteral("servo"), ::tab<ServoSettingsController>()}};
        SettingsTabController *controller = tabs.value(tab);
        QVERIFY(controller);
        QTRY_VERIFY(controller->parametersLoaded());
        for (ParameterField *field : controller->fields()) {
            const auto held = m_flight->observer().parameter(field->name());
            // The tabs also name what other firmware calls these (FS_GCS_ENABLE, TKOFF_THR_ENABLE).
            if (!held) {
                QVERIFY2(!field->reported(), qPrintable(field->name()));
                continue;
            }
            QVERIFY2(field->reported(), qPrintable(field->name()));
            QCOMPARE(float(field->value()), *held);
        }

        ParameterField *field = controller->field(name);
        QVERIFY(field);
        std::optional<double> written;
        if (text.isEmpty()) {
            const int next = (field->choiceIndex() + 1) % int(field->choiceLabels().size());
            written = field->choice(next);
            controller->choose(field, next);
        } else {
            const nimbrel::Result<double> read = field->read(text);
            QVERIFY2(read, qPrintable(read.ok() ? QString() : read.error()));
            written = *read;
            controller->submit(field, text);
        }
        QVERIFY(written);
        QTRY_VERIFY(m_flight->observer().parameter(name) == float(*written));
        QTRY_COMPARE(float(field->value()), float(*written));
    }

    // Last: a compass run leaves the aircraft needing a reboot before it arms. An aircraft
    // standing still starts the run and stays at 0 % without a final report:
    // the page shows the run under way at 0 %, and cancelling it ends the run on the page.
    void compassCalibration()
    {
        sitl::PageOwner owner(53, &CompassCalibrationBinding::dependencies);
        auto *page = nimbrel::Registry::find<CompassCalibrationController>();
        const std::size_t seen = m_flight->observer().fromAircraft(191).size(); // MAG_CAL_PROGRESS
        page->startCalibration();
        QTRY_VERIFY(m_flight->observer().fromAircraft(191).size() >= seen + 5);
        const auto progress = m_flight->observer().latest<nimbrel::mavlink::MagCalProgress>();
        QCOMPARE(progress->completion_pct, uint8_t(0));
        QVERIFY(m_flight->observer().fromAircraft(192).empty()); // no MAG_CAL_REPORT
        QVERIFY(page->isCalibrating());
        QCOMPARE(page->calibrationProgress(), 0.0);
        page->cancelCalibration();
        QTRY_VERIFY(!page->isCalibrating());
    }

    // After the compass, as it too leaves the aircraft in a run of its own: the aircraft
    // takes the accelerometer start and leads the run, asking for the level position and,
    // once the station names it, for the next.
    void accelerometerCalibrationIsLedByTheAircraft()
    {
        sitl::PageOwner owner(57, &AccelerometerCalibrationBinding::dependencies);
        auto *page = nimbrel::Registry::find<AccelerometerCalibrationController>();
        page->startCalibration();
        QTRY_VERIFY_WITH_TIMEOUT(page->currentPosition() == 1 && page->canProceed(), 15000);
        QVERIFY(m_flight->stationStatusTexts().contains(QStringLiteral("Place vehicle level and press any key.")));
        page->nextStep();
        QTRY_VERIFY_WITH_TIMEOUT(page->currentPosition() == 2 && page->canProceed(), 15000);
        QVERIFY(page->isCalibrating());
        page->cancelCalibration();
        QVERIFY(!page->isCalibrating());
    }
};

NIMBREL_TEST_CLASS(TestSitlParameters)
#include "tst_sitl_parameters.moc"
