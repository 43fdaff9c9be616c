#include "test_suite.h"

#include <QList>
#include <QTest>

namespace nimbrel::test {

namespace {

QList<TestFactory> &testClasses()
{
    static QList<TestFactory> classes;
    return classes;
}

QStringList classList(const char *variable)
{
    return qEnvironmentVariable(variable).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// CTest runs the longest classes of a program as entries of their own, side by side:
// NIMBREL_TEST_ONLY names the classes one entry runs, NIMBREL_TEST_EXCEPT those the
// program's own entry leaves to them, so that every class runs exactly once.
bool selected(const QObject &test)
{
    const QString name = QString::fromLatin1(test.metaObject()->className());
    const QStringList only = classList("NIMBREL_TEST_ONLY");
    if (!only.isEmpty())
        return only.contains(name);
    return !classList("NIMBREL_TEST_EXCEPT").contains(name);
}

} // namespace

bool registerTestClass(TestFactory factory)
{
    testClasses().append(std::move(factory));
    return true;
}

int runTestSuite(int argc, char *argv[])
{
    int failures = 0;
    int run = 0;
    for (const TestFactory &make : testClasses()) {
        const std::unique_ptr<QObject> test = make();
        if (!selected(*test))
            continue;
        ++run;
        failures += QTest::qExec(test.get(), argc, argv);
    }
    // A misspelt class name must not pass by running nothing.
    if (run == 0) {
        qCritical("no test class of this program is selected");
        return 1;
    }
    return failures;
}

} // namespace nimbrel::test
