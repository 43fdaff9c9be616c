/*
 * Runs the mission test suite inside a GUI application that renders in software.
 */
#include "test_suite.h"

#include <QGuiApplication>
#include <QQuickWindow>

int main(int argc, char *argv[])
{
    // Chosen before any window exists, so every Quick window uses it.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    return nimbrel::test::runTestSuite(argc, argv);
}
