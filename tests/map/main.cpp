#include "map_test_suites.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QTest>

std::vector<std::function<std::unique_ptr<QObject>()>> &mapTestSuites()
{
    static std::vector<std::function<std::unique_ptr<QObject>()>> suites;
    return suites;
}

int main(int argc, char *argv[])
{
    // Pixel probes expect the software scene graph, whatever display there is.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    // Touch moves reach items at once, not with the next frame.
    qputenv("QML_NO_TOUCH_COMPRESSION", "1");
    QGuiApplication app(argc, argv);
    int status = 0;
    for (const auto &make : mapTestSuites()) {
        const std::unique_ptr<QObject> suite = make();
        status |= QTest::qExec(suite.get(), argc, argv);
    }
    return status;
}
