#include "link_tests.h"
#include "serial_connection.h"

#include <QGuiApplication>
#include <QTest>

QList<LinkTestFactory> &linkTests()
{
    static QList<LinkTestFactory> tests;
    return tests;
}

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    // The serial reader's wait and the link monitor in milliseconds, not seconds.
    SerialConnection::timing() = {.readWaitMs = 20, .monitorIntervalMs = 20, .writeRetryMs = 1};
    int failures = 0;
    for (const LinkTestFactory &make : linkTests()) {
        const std::unique_ptr<QObject> test = make();
        failures += QTest::qExec(test.get(), argc, argv);
    }
    return failures;
}
