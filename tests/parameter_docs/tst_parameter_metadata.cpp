/*
 * Checks the metadata table generated from the small test fixture. Each entries row looks up an
 * entry by name and compares its description and a one-line rendering of its bounds, units and
 * labels. The helpers that build this rendering keep int and double bounds apart. Other slots
 * check names that must find nothing, that repeated lookups return the same stored entry, and the
 * QVariantMap form handed to QML.
 */
#include "parameter_metadata.h"
#include "test_suite.h"

#include <QLocale>
#include <QStringList>
#include <QTest>

// The table here is generated from tests/data/parameter_docs: a Plane and a Copter file of
// a dozen entries between them, made to hold one of each case the generator must handle.

namespace {

// A Bound holds either an int or a double; an int prints plainly, and a double in its shortest
// form.
QString boundText(const ParameterMetadataEntry::Bound &bound)
{
    if (const int *whole = std::get_if<int>(&bound))
        return QString::number(*whole);
    const QString real = QString::number(std::get<double>(bound), 'g', QLocale::FloatingPointShortest);
    // A double without a point gets ".0" appended, so 100.0 prints "100" and then becomes "100.0",
    // while -0.1745 stays as it is.
    return real.contains(QLatin1Char('.')) ? real : real + QStringLiteral(".0");
}

// Each label prints as its key, then its text, and the labels are separated by commas, as in "0
// Manual, 10 Auto".
QString labelsText(std::span<const ParameterMetadataEntry::Label> labels)
{
    QStringList texts;
    for (const ParameterMetadataEntry::Label &label : labels)
        texts << QStringLiteral("%1 %2").arg(label.key()).arg(label.text());
    return texts.join(QStringLiteral(", "));
}

// Every key but the description on one line: whole bounds without a decimal point, real
// ones with it; labels in stored order.
QString keysOf(const ParameterMetadataEntry &entry)
{
    QStringList keys{QStringLiteral("min ") + boundText(entry.min()), QStringLiteral("max ") + boundText(entry.max())};
    // Units, values and bitmask appear only when the entry has them, always in this order.
    if (const auto units = entry.units())
        keys << QStringLiteral("units ") + *units;
    if (const auto values = entry.values())
        keys << QStringLiteral("values ") + labelsText(*values);
    if (const auto bitmask = entry.bitmask())
        keys << QStringLiteral("bitmask ") + labelsText(*bitmask);
    return keys.join(QStringLiteral(" | "));
}

} // namespace

class TestParameterMetadata : public QObject
{
    Q_OBJECT

private slots:
    void entries_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("keys");
        QTest::newRow("a range with units") << "THR_MAX" << "Highest throttle the autopilot may command."
                                            << "min 0.0 | max 100.0 | units percent";
        // FLTMODE1 is documented by both vehicles, and the row expects Plane's description and
        // labels.
        QTest::newRow("documented by both: Plane's") << "FLTMODE1" << "Plane mode for the lowest switch position."
                                                     << "min 0 | max 26 | values 0 Manual, 10 Auto, 26 AUTOLAND";
        QTest::newRow("Copter only") << "FS_THR_ENABLE" << "What a lost radio makes the copter do."
                                     << "min 0 | max 1 | values 0 Disabled, 1 RTL";
        // The labels come out as 0, -1, -256, in documented order, not sorted by key.
        QTest::newRow("documented order, not ascending")
            << "GPS_SBP_LOGMASK" << "Messages of the receiver that are logged."
            << "min -256 | max 0 | values 0 None, -1 All, -256 External only";
        QTest::newRow("fractional labels dropped, range unused")
            << "Q_PLT_Y_EXPO" << "Yaw stick curve." << "min 0 | max 0 | values 0 Disabled";
        QTest::newRow("a whole key written as a real is kept, fractions dropped")
            << "Q_M_SPIN_MIN" << "Lowest motor output in flight." << "min 0 | max 0 | values 0 Low";
        QTest::newRow("labels over the documented range")
            << "Q_A_ACCEL_P_MAX" << "Largest pitch acceleration."
            << "min 0 | max 162000 | units centidegrees per square second | values 0 Disabled, 30000 VerySlow, 162000 Fast";
        QTest::newRow("bitmask") << "ACRO_OPTIONS" << "Choices for acro mode."
                                 << "min 0 | max 0 | bitmask 0 Air-mode, 1 Rate Loop Only";
        QTest::newRow("a value key that is no number") << "LTE_MCCMNC" << "Operator the modem registers with."
                                                       << "min -1 | max 0 | values -1 NoChange, 0 Default";
        // A bound written with a leading + parses, and as a real it keeps its decimal point.
        QTest::newRow("a bound with +") << "AHRS_TRIM_X" << "Roll angle of the board."
                                        << "min -0.1745 | max 0.1745 | units radians";
        // The description must come through generation with its quotes, newline, backslash and
        // non-ASCII characters unchanged.
        QTest::newRow("no range, text with quotes, escapes and accents")
            << "RTL_ALTITUDE"
            << QStringLiteral("Height to return at \u2013 \"0\" keeps the present one?\nSee C:\\rtl, M\u00f6bius.")
            << "min 0 | max 0";
    }

    void entries()
    {
        QFETCH(QString, name);
        QFETCH(QString, description);
        QFETCH(QString, keys);
        const ParameterMetadataEntry *entry = ParameterMetadata::getMetadata(name);
        QVERIFY(entry);
        // The entry's own name must equal the one looked up, so a lookup that lands on a
        // neighbouring entry fails.
        QCOMPARE(entry->name(), name);
        QCOMPARE(entry->description(), description);
        QCOMPARE(keysOf(*entry), keys);
    }

    // Only the name exactly as documented finds an entry; a legacy entry is not in the table.
    void namesThatFindNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("legacy") << "GPS_TYPE";
        QTest::newRow("lower case") << "thr_max";
        QTest::newRow("a leading blank") << " THR_MAX";
        QTest::newRow("a trailing blank") << "THR_MAX ";
        QTest::newRow("a letter short") << "THR_MA";
        QTest::newRow("a letter more") << "THR_MAXX";
        // Even the empty name must return null.
        QTest::newRow("empty") << "";
        QTest::newRow("undocumented") << "NEW_IN_FIRMWARE";
    }

    void namesThatFindNothing()
    {
        QFETCH(QString, name);
        QCOMPARE(ParameterMetadata::getMetadata(name), nullptr);
    }

    // A lookup hands out the stored entry, and its texts are the table's own characters.
    void lookupsCopyNothing()
    {
        const ParameterMetadataEntry *entry = ParameterMetadata::getMetadata(u"FLTMODE1");
        // A u"" literal and a QString must reach the same entry pointer.
        QCOMPARE(ParameterMetadata::getMetadata(QStringLiteral("FLTMODE1")), entry);
        // Two calls must return the same character pointer, which holds only if no fresh string is
        // built per call.
        QCOMPARE(entry->description().constData(), entry->description().constData());
        QCOMPARE((*entry->values())[2].text().constData(), (*entry->values())[2].text().constData());
    }

    // The QML form keeps the documented order and the kind of each number.
    void theQmlForm()
    {
        const QVariantMap logMask = ParameterMetadata::getMetadata(u"GPS_SBP_LOGMASK")->toVariantMap();
        // A QVariantMap lists its keys sorted, and fields the entry lacks, units and bitmask here,
        // have no key at all.
        QCOMPARE(logMask.keys(), (QStringList{"description", "max", "min", "values"}));
        // An int bound stays an Int variant; it is not widened to Double.
        QCOMPARE(logMask["min"].typeId(), QMetaType::Int);
        QCOMPARE(logMask["min"].toInt(), -256);
        QVariantList keys;
        for (const QVariant &label : logMask["values"].toList())
            keys << label.toMap()["key"];
        // Each label becomes a map with key and label fields, still in documented order.
        QCOMPARE(keys, (QVariantList{0, -1, -256}));
        QCOMPARE(logMask["values"].toList()[2].toMap()["label"].toString(), QStringLiteral("External only"));

        const QVariantMap throttle = ParameterMetadata::getMetadata(u"THR_MAX")->toVariantMap();
        // THR_MAX's real bound stays a Double variant.
        QCOMPARE(throttle["max"].typeId(), QMetaType::Double);
        QCOMPARE(throttle["max"].toDouble(), 100.0);
        QCOMPARE(throttle["units"].toString(), QStringLiteral("percent"));

        const QVariantMap options = ParameterMetadata::getMetadata(u"ACRO_OPTIONS")->toVariantMap();
        // A bitmask entry carries a bitmask key and no values key.
        QCOMPARE(options.keys(), (QStringList{"bitmask", "description", "max", "min"}));
        QCOMPARE(options["bitmask"].toList()[1].toMap()["label"].toString(), QStringLiteral("Rate Loop Only"));
    }
};

NIMBREL_TEST_CLASS(TestParameterMetadata)

#include "tst_parameter_metadata.moc"
