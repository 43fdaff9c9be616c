#pragma once

#include <QLoggingCategory>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QtGlobal>

namespace nimbrel::bench {

// Before the application: software graphics on the offscreen platform (unless one is
// named), and the station's debug, info and console lines kept out of the figures.
inline void startHeadless()
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false\nnimbrel.console=false"));
}

} // namespace nimbrel::bench
