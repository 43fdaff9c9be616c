#pragma once

#include <QtQml/qqmlextensionplugin.h>

// The station's QML modules, linked statically. A program that loads the views includes
// this header in one of its files.
Q_IMPORT_QML_PLUGIN(Nimbrel_PlatformPlugin)
Q_IMPORT_QML_PLUGIN(Nimbrel_CorePlugin)
Q_IMPORT_QML_PLUGIN(Nimbrel_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Nimbrel_PagesPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelPlugin)
