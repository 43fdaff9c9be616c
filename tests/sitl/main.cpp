/*
 * Starts a GUI application, then runs the test suite and returns its result.
 */
#include "test_suite.h"

#include <QGuiApplication>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    return nimbrel::test::runTestSuite(argc, argv);
}
