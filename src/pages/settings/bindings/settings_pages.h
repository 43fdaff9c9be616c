#pragma once

#include "router.h"

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The pages of the settings hub, each built one way: the hub's cards push them without a
// route name, and the child routes of "/settings" open the same pages by name.
class SettingsPages : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum class Page { connectionPage, mapPage, interfacePage, voicePage, languagePage, aboutPage };
    Q_ENUM(Page)

    explicit SettingsPages(QObject *parent = nullptr);

    static QString view(Page page);
    // What the page is built with, read as it opens.
    static QVariantMap properties(Page page);
    // A child route of "/settings" that opens `page`.
    static nimbrel::RouteEntry route(const QString &path, Page page);

    // Pushes the page onto the page stack without a name.
    Q_INVOKABLE void open(SettingsPages::Page page) const;
};
