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

} // namespace

bool registerTestClass(TestFactory factory)
{
    testClasses().append(std::move(factory));
    return true;
}

int runTestSuite(int argc, char *argv[])
{
    int failures = 0;
    for (const TestFactory &make : testClasses()) {
        const std::unique_ptr<QObject> test = make();
        failures += QTest::qExec(test.get(), argc, argv);
    }
    return failures;
}

} // namespace nimbrel::test
