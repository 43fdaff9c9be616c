#include "parameter_metadata.h"

#include <QTest>

// The table built into the program comes from the documentation of the development line
// the station is made for: the names it renamed are there under their new names only.
class TestParameterDocsRelease : public QObject
{
    Q_OBJECT

private slots:
    void theRenamedNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("documented");
        for (const char *name : {"GPS1_TYPE", "CAM1_TYPE", "MNT1_TYPE", "RNGFND1_TYPE", "ROLL_LIMIT_DEG",
                                 "PTCH_LIM_MAX_DEG", "PTCH_LIM_MIN_DEG", "AIRSPEED_CRUISE", "MAV_SYSID", "MAV_GCS_SYSID"})
            QTest::newRow(name) << name << true;
        for (const char *name : {"GPS_TYPE", "SYSID_THISMAV", "SYSID_MYGCS", "LIM_ROLL_CD", "TRIM_ARSPD_CM"})
            QTest::newRow(name) << name << false;
    }

    void theRenamedNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, documented);
        const ParameterMetadataEntry *entry = ParameterMetadata::getMetadata(name);
        QCOMPARE(entry != nullptr, documented);
        if (entry)
            QVERIFY(!entry->description().isEmpty());
    }

    void autolandIsAPlaneMode()
    {
        const ParameterMetadataEntry *entry = ParameterMetadata::getMetadata(u"FLTMODE1");
        QVERIFY(entry && entry->values());
        const auto values = *entry->values();
        const auto autoland = std::ranges::find(values, 26, &ParameterMetadataEntry::Label::key);
        QVERIFY(autoland != values.end());
        QCOMPARE(autoland->text(), QStringLiteral("AUTOLAND"));
    }
};

QTEST_GUILESS_MAIN(TestParameterDocsRelease)

#include "tst_parameter_docs_release.moc"
