/*
 * Checks the parameter metadata table compiled into the program against the full ArduPilot
 * documentation files under NIMBREL_PARAMETER_DOCS_DIR. documentedNames() reads the Plane and
 * Copter files directly to list every non-legacy name. The slots look names up through
 * ParameterMetadata::getMetadata to check renamed names, the labels kept for chosen entries, and
 * the total count of labelled entries.
 */
#include "parameter_metadata.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <algorithm>

namespace {

// Every live name of ArduPilot's documentation, Plane's first, then those only Copter has.
QStringList documentedNames()
{
    QStringList names;
    for (const char *vehicle : {"Plane", "Copter"}) {
        // The directory macro is joined with the vehicle name, giving <dir>/Plane/apm.pdef.json,
        // then <dir>/Copter/apm.pdef.json.
        QFile file(QStringLiteral(NIMBREL_PARAMETER_DOCS_DIR "/%1/apm.pdef.json").arg(QLatin1String(vehicle)));
        // A missing file yields an empty list, which the count test rejects through its size
        // check.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QJsonObject document = QJsonDocument::fromJson(file.readAll()).object();
        for (auto group = document.begin(); group != document.end(); ++group) {
            // Every top-level key except json is read as a group whose members are parameter
            // entries.
            if (group.key() == QLatin1String("json"))
                continue;
            const QJsonObject parameters = group.value().toObject();
            // Entries marked Legacy are left out, and a name already taken from Plane is not added
            // again for Copter, so each name appears once.
            for (auto entry = parameters.begin(); entry != parameters.end(); ++entry)
                if (!entry.value().toObject().contains(QLatin1String("Legacy")) && !names.contains(entry.key()))
                    names << entry.key();
        }
    }
    return names;
}

} // namespace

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

    // Every entry ArduPilot labels with whole-number values keeps its labels, also keys
    // written as reals ("0.0", "1.0"): 1,306 of them. Fractions ("0.15") stay unlabelled.
    void labelledEntries_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<int>>("keys");
        QTest::newRow("keys written as reals") << "Q_M_SPIN_MIN" << QList<int>{0};
        QTest::newRow("a real key among fractions") << "FS_EKF_THRESH" << QList<int>{1};
        QTest::newRow("whole keys") << "FS_SHORT_ACTN" << QList<int>{0, 1, 2, 3, 4};
        QTest::newRow("AUTOLAND among the long actions") << "FS_LONG_ACTN" << QList<int>{0, 1, 2, 3, 4, 5};
    }

    void labelledEntries()
    {
        QFETCH(QString, name);
        QFETCH(QList<int>, keys);
        const ParameterMetadataEntry *entry = ParameterMetadata::getMetadata(name);
        // values() is optional, so the entry must exist and carry labels before the labels are
        // dereferenced.
        QVERIFY(entry && entry->values());
        const auto labels = *entry->values();
        QList<int> found;
        for (const ParameterMetadataEntry::Label &label : labels)
            found << label.key();
        // The keys are compared in stored order, so extra, missing or reordered labels all fail.
        QCOMPARE(found, keys);
    }

    void theCountOfLabelledEntriesIsArduPilots()
    {
        const QStringList names = documentedNames();
        // The lower bound catches an unread or empty documentation directory, for which
        // documentedNames returns nothing.
        QVERIFY(names.size() > 5000);
        // A name counts as labelled only if its table entry exists and has value labels; names
        // absent from the table count as unlabelled.
        const int labelled = int(std::ranges::count_if(names, [](const QString &name) {
            const ParameterMetadataEntry *entry = ParameterMetadata::getMetadata(name);
            return entry && entry->values();
        }));
        QCOMPARE(labelled, 1306);
    }

    void autolandIsAPlaneMode()
    {
        const ParameterMetadataEntry *entry = ParameterMetadata::getMetadata(u"FLTMODE1");
        QVERIFY(entry && entry->values());
        const auto values = *entry->values();
        // The projection on Label::key finds the label whose key is 26.
        const auto autoland = std::ranges::find(values, 26, &ParameterMetadataEntry::Label::key);
        QVERIFY(autoland != values.end());
        QCOMPARE(autoland->text(), QStringLiteral("AUTOLAND"));
    }
};

QTEST_GUILESS_MAIN(TestParameterDocsRelease)

#include "tst_parameter_docs_release.moc"
