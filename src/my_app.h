#pragma once

#include <QString>

class QQmlApplicationEngine;

// The root application object: translations, routes and themes attached, and the window
// shown on the initial route.
class MyApp
{
public:
    explicit MyApp(QString initialRoute) : initialRoute(std::move(initialRoute)) {}

    const QString initialRoute;

    // Loads the window into `engine`; false when the window could not be created.
    bool build(QQmlApplicationEngine &engine) const;
};
