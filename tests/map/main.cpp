#include "test_suite.h"

#include <QGuiApplication>
#include <QQuickWindow>

int main(int argc, char *argv[])
{
    // Pixel probes expect the software scene graph, whatever display there is.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    // Touch moves reach items at once, not with the next frame.
    qputenv("QML_NO_TOUCH_COMPRESSION", "1");
    QGuiApplication app(argc, argv);
    return nimbrel::test::runTestSuite(argc, argv);
}
