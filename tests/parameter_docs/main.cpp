/*
 * Creates the core application, then runs the test suite with the command-line arguments.
 */
#include "test_suite.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    return nimbrel::test::runTestSuite(argc, argv);
}
