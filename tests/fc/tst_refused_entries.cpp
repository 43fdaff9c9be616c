#include "fc_settings_fixture.h"
#include "test_suite.h"
#include "ui_util.h"

#include <QSignalSpy>

using namespace fixtures;

namespace {

using Write = QPair<QString, float>;

// The tab of the screen that shows `name`.
SettingsTabController *tabOf(const FcScreen &fc, const QString &name)
{
    for (SettingsTabController *tab : std::initializer_list<SettingsTabController *>{
             fc.basic, fc.failsafe, fc.throwLaunch, fc.modes, fc.serial, fc.servo})
        if (tab && tab->field(name))
            return tab;
    return nullptr;
}

// The messages of the error toasts in `spy`, in order.
QStringList errorToasts(const QSignalSpy &spy)
{
    QStringList messages;
    for (const QList<QVariant> &toast : spy)
        if (toast.at(0).value<UiUtil::ToastKind>() == UiUtil::ToastKind::error)
            messages << toast.at(2).toString();
    return messages;
}

} // namespace

// What the operator types into a settings tab's number field and the tab refuses: no
// value outside ArduPilot's documented range, and no text that is not a plain number,
// ever reaches the aircraft; the refusal says why, and the field shows the aircraft's
// value again.
class TestRefusedEntries : public QObject
{
    Q_OBJECT

private slots:
    void aRefusedEntrySaysWhyAndShowsTheAircraftsValue_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("shown"); // the aircraft's value, as the field shows it
        QTest::addColumn<float>("valid");   // a value the field then writes
        QTest::newRow("basic: THR_MAX above its range")
            << "THR_MAX" << "150" << "THR_MAX must be between 0 and 100 percent" << "100.0" << 80.0f;
        QTest::newRow("basic: roll limit above its range")
            << "ROLL_LIMIT_DEG" << "450" << "ROLL_LIMIT_DEG must be between 0 and 90 degrees" << "45.0" << 50.0f;
        QTest::newRow("basic: pitch minimum above its range")
            << "PTCH_LIM_MIN_DEG" << "25" << "PTCH_LIM_MIN_DEG must be between -90 and 0 degrees" << "-25.0"
            << -20.0f;
        QTest::newRow("basic: letters") << "RTL_ALTITUDE" << "abc" << "Invalid value: abc" << "100.0" << 120.0f;
        QTest::newRow("basic: nan") << "RTL_ALTITUDE" << "nan" << "Invalid value: nan" << "100.0" << 120.0f;
        QTest::newRow("basic: negative where the field takes none")
            << "RTL_ALTITUDE" << "-5" << "Invalid value: -5" << "100.0" << 120.0f;
        QTest::newRow("basic: group separator")
            << "RTL_ALTITUDE" << "1,500" << "Invalid value: 1,500" << "100.0" << 150.0f;
        QTest::newRow("failsafe: long timeout above its range")
            << "FS_LONG_TIMEOUT" << "1500" << "FS_LONG_TIMEOUT must be between 1 and 300 seconds" << "5.0"
            << 300.0f;
        QTest::newRow("failsafe: long timeout with a group separator")
            << "FS_LONG_TIMEOUT" << "1,500" << "Invalid value: 1,500" << "5.0" << 20.0f;
        QTest::newRow("throw: take-off altitude above its range")
            << "TKOFF_ALT" << "250" << "TKOFF_ALT must be between 0 and 200 meters" << "50.0" << 200.0f;
        QTest::newRow("throw: hex") << "TKOFF_DIST" << "0x10" << "Invalid value: 0x10" << "0.0" << 16.0f;
        QTest::newRow("servo: minimum below its range")
            << "SERVO1_MIN" << "500" << "SERVO1_MIN must be between 800 and 2200 PWM in microseconds" << "1100"
            << 1000.0f;
    }
    void aRefusedEntrySaysWhyAndShowsTheAircraftsValue()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, refusal);
        QFETCH(QString, shown);
        QFETCH(float, valid);
        LoadedScreen loaded;
        SettingsTabController *tab = tabOf(loaded.fc, name);
        QVERIFY(tab);
        ParameterField *field = tab->field(name);
        QTRY_VERIFY(field->reported());
        QSignalSpy toasts(UiUtil::instance(), &UiUtil::toastRequested);
        QSignalSpy refreshed(field, &ParameterField::valueChanged);

        tab->submit(field, text);
        QCOMPARE(errorToasts(toasts), QStringList{refusal});
        // The view replaces the typed text at this signal.
        QCOMPARE(refreshed.count(), 1);
        QCOMPARE(field->text(), shown);
        // A write after it: once that one has arrived, so has any before it.
        tab->submit(field, QString::number(valid));
        QTRY_VERIFY(!writes(loaded.vehicle).isEmpty());
        QCOMPARE(writes(loaded.vehicle), (QList<Write>{{name, valid}}));
    }

    // The refusal speaks the interface language; the range's unit is the documentation's.
    void theRefusalIsTranslated()
    {
        LoadedScreen loaded;
        loaded.fc.station.env.useLocale(QStringLiteral("zh_CN"));
        ParameterField *field = loaded.fc.basic->field(QStringLiteral("THR_MAX"));
        QSignalSpy toasts(UiUtil::instance(), &UiUtil::toastRequested);
        loaded.fc.basic->submit(field, QStringLiteral("150"));
        loaded.fc.basic->submit(field, QStringLiteral("abc"));
        QCOMPARE(errorToasts(toasts),
                 (QStringList{QStringLiteral("THR_MAX 必须在 0 到 100 percent 之间"), QStringLiteral("无效的值: abc")}));
    }
};

NIMBREL_TEST_CLASS(TestRefusedEntries)
#include "tst_refused_entries.moc"
