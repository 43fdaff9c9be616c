/*
 * Runs the Python parameter documentation generator as a separate process on a temporary copy of
 * the fixture documents. Each data row changes one file by a single text replacement, or leaves
 * that file out. A sound copy must exit with code 0 and write the output table. A broken copy must
 * exit with code 1, report the expected file and reason on standard error, and leave no output
 * file behind. generate() hands back the exit code together with the standard error text.
 */
#include "test_suite.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The generator on copies of the fixture with one fault each: it stops, says what and
// where, and writes no table.

namespace {

// Every run copies exactly these three files, keeping their subdirectories, from the fixture
// directory.
const QStringList kFixtureFiles{QStringLiteral("Plane/apm.pdef.json"), QStringLiteral("Copter/apm.pdef.json"),
                                QStringLiteral("units.json")};

// The outcome of one generator run; exitCode stays -1 when the process timed out or did not finish
// normally, and no row expects that value.
struct Run
{
    int exitCode = -1;
    QString errors;
};

Run generate(const QString &docs, const QString &output)
{
    QProcess generator;
    generator.start(QStringLiteral(NIMBREL_PYTHON), {QStringLiteral(NIMBREL_PARAMETER_DOCS_CODEGEN), docs, output});
    // The timeout is one minute; when it expires, the default Run is returned with exit code -1
    // and no error text, so the row fails at its exit-code check.
    if (!generator.waitForFinished(60000))
        return {};
    // A crash gives -1 instead of whatever exitCode() reports for an abnormal exit.
    return {generator.exitStatus() == QProcess::NormalExit ? generator.exitCode() : -1,
            QString::fromUtf8(generator.readAllStandardError())};
}

} // namespace

class TestParameterDocsCodegen : public QObject
{
    Q_OBJECT

private slots:
    void brokenDocumentation_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("from"); // replaced once in `file`; "" leaves it out
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message"); // "" when the copy is sound; the file named first
        // Replacing the key with itself leaves the copy unchanged, so this row checks that the
        // untouched fixture generates a table.
        QTest::newRow("sound") << "units.json" << "\"m\"" << "\"m\"" << "";
        QTest::newRow("unknown unit") << "Plane/apm.pdef.json" << "\"Units\": \"%\"" << "\"Units\": \"furlong\""
                                      << "Plane/apm.pdef.json: THR_MAX: unknown unit \"furlong\"";
        // Removing the percent entry from units.json makes a Plane parameter that uses it fail, so
        // the message names the other file.
        QTest::newRow("unit words missing") << "units.json" << "\"%\": \"percent\",\n" << ""
                                            << "Plane/apm.pdef.json: THR_MAX: unknown unit \"%\"";
        QTest::newRow("bound no number") << "Plane/apm.pdef.json" << "\"high\": \"+0.1745\""
                                         << "\"high\": \"0.17.45\""
                                         << "Plane/apm.pdef.json: AHRS_TRIM_X: range high '0.17.45' is not a number";
        QTest::newRow("bound missing") << "Plane/apm.pdef.json" << "\"low\": \"-0.1745\","
                                       << "" << "Plane/apm.pdef.json: AHRS_TRIM_X: range has no low";
        QTest::newRow("low above high") << "Plane/apm.pdef.json" << "\"low\": \"0\",\n        \"high\": \"100\""
                                        << "\"low\": \"100\",\n        \"high\": \"0\""
                                        << "Plane/apm.pdef.json: THR_MAX: range low 100.0 is above high 0.0";
        QTest::newRow("duplicate key") << "Plane/apm.pdef.json" << "\"10\": \"Auto\","
                                       << "\"10\": \"Auto\", \"10\": \"Automatic\","
                                       << "Plane/apm.pdef.json: duplicate key \"10\"";
        // 10 and +10 are distinct JSON keys but the same number, so the generator must compare
        // parsed values, not key text.
        QTest::newRow("one value twice") << "Plane/apm.pdef.json" << "\"10\": \"Auto\","
                                         << "\"10\": \"Auto\", \"+10\": \"Automatic\","
                                         << "Plane/apm.pdef.json: FLTMODE1: value 10 is labelled twice";
        QTest::newRow("bit number not whole")
            << "Copter/apm.pdef.json" << "\"1\": \"Rate Loop Only\"" << "\"1.5\": \"Rate Loop Only\""
            << "Copter/apm.pdef.json: ACRO_OPTIONS: bit number \"1.5\" is not a whole number from 0 to 31";
        QTest::newRow("bit number past 31")
            << "Copter/apm.pdef.json" << "\"1\": \"Rate Loop Only\"" << "\"32\": \"Rate Loop Only\""
            << "Copter/apm.pdef.json: ACRO_OPTIONS: bit number \"32\" is not a whole number from 0 to 31";
        // 2147483648 is one above the largest signed 32-bit integer.
        QTest::newRow("value key past 32 bits") << "Plane/apm.pdef.json" << "\"26\": \"AUTOLAND\""
                                                << "\"2147483648\": \"AUTOLAND\""
                                                << "Plane/apm.pdef.json: FLTMODE1: value key 2147483648 is outside 32 bits";
        QTest::newRow("lower-case name") << "Copter/apm.pdef.json" << "\"FS_THR_ENABLE\"" << "\"fs_thr_enable\""
                                         << "Copter/apm.pdef.json: parameter name \"fs_thr_enable\" is not upper-case";
        QTest::newRow("not JSON") << "Copter/apm.pdef.json" << "\"Copter\": {" << "\"Copter\" {"
                                  << "Copter/apm.pdef.json: not JSON";
        QTest::newRow("another format") << "Copter/apm.pdef.json" << "\"version\": 0" << "\"version\": 1"
                                        << "Copter/apm.pdef.json: not the documentation format version 0";
        // An empty from drops units.json from the copy entirely, so the run reports the standard
        // missing-file message.
        QTest::newRow("a file missing") << "units.json" << "" << "" << "units.json: No such file or directory";
    }

    void brokenDocumentation()
    {
        QFETCH(QString, file);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, message);
        QTemporaryDir docs;
        QVERIFY(docs.isValid());
        for (const QString &name : kFixtureFiles) {
            QFile source(QStringLiteral(NIMBREL_PARAMETER_DOCS_FIXTURE "/") + name);
            QVERIFY(source.open(QIODevice::ReadOnly));
            QString text = QString::fromUtf8(source.readAll());
            // The fixture file is still opened first, so it must exist even when the row leaves it
            // out of the copy.
            if (name == file && from.isEmpty())
                continue;
            if (name == file) {
                // The search text must occur exactly once, so a fixture edit that removes or
                // repeats it fails here and does not quietly change what the row tests.
                QCOMPARE(text.count(from), 1);
                text.replace(from, to);
            }
            // mkpath creates the vehicle subdirectory, such as Plane, before the copy is opened
            // for writing; for units.json the path is "." and already exists.
            QVERIFY(QDir(docs.path()).mkpath(QFileInfo(name).path()));
            QFile copy(docs.filePath(name));
            QVERIFY(copy.open(QIODevice::WriteOnly));
            copy.write(text.toUtf8());
        }

        // The output goes inside the temporary directory, so its presence can be checked and it is
        // removed together with the directory.
        const QString output = docs.filePath(QStringLiteral("table.cpp"));
        const Run run = generate(docs.path(), output);
        if (message.isEmpty()) {
            QCOMPARE(run.exitCode, 0);
            QVERIFY(QFile::exists(output));
            return;
        }
        QCOMPARE(run.exitCode, 1);
        // The expected text may appear anywhere in standard error; the whole error text becomes
        // the failure message.
        QVERIFY2(run.errors.contains(message), qPrintable(run.errors));
        // A failed run must leave no partial table behind.
        QVERIFY(!QFile::exists(output));
    }
};

NIMBREL_TEST_CLASS(TestParameterDocsCodegen)

#include "tst_parameter_docs_codegen.moc"
