#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <utility>

class TileProvider;

// What a MapTileLayer draws: the URL template with {z}, {x}, {y} (rows from the north)
// and {s}, the subdomains, the zoom range, the request headers and the provider that
// fetches (shared by the copies of one set of options; none means a plain network provider).
struct TileLayerOptions
{
    Q_GADGET
    QML_VALUE_TYPE(tileLayerOptions)
    Q_PROPERTY(QString urlTemplate MEMBER urlTemplate)
    Q_PROPERTY(QStringList subdomains MEMBER subdomains)
    Q_PROPERTY(int minZoom MEMBER minZoom)
    Q_PROPERTY(int maxZoom MEMBER maxZoom)
    Q_PROPERTY(int maxNativeZoom MEMBER maxNativeZoom)
    Q_PROPERTY(QVariantMap headers MEMBER headers)

public:
    QString urlTemplate;
    QStringList subdomains;
    int minZoom = 0;
    int maxZoom = 19;
    int maxNativeZoom = 19; // tiles are requested up to here and scaled up above
    QVariantMap headers;    // name -> text; a "User-Agent" here replaces the default one
    std::shared_ptr<TileProvider> provider;

    // The URL of tile (x, y) at integer zoom z, x and y already inside the world.
    QByteArray tileUrl(int z, int x, int y) const;
    // The layer's headers over the default User-Agent.
    QList<std::pair<QByteArray, QByteArray>> requestHeaders() const;

    // Names the map component, with the application's identifier in parentheses.
    static QByteArray defaultUserAgent();
    static constexpr const char *applicationId = "com.tarvek.nimbrel";

    friend bool operator==(const TileLayerOptions &a, const TileLayerOptions &b)
    {
        return a.urlTemplate == b.urlTemplate && a.subdomains == b.subdomains && a.minZoom == b.minZoom &&
               a.maxZoom == b.maxZoom && a.maxNativeZoom == b.maxNativeZoom && a.headers == b.headers &&
               a.provider == b.provider;
    }
};
