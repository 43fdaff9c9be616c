/*
 * Builds the request for one tile of a layer: the URL with its placeholders filled in, and the
 * headers with a default User-Agent unless the layer sets its own.
 */
#include "tile_layer_options.h"

QByteArray TileLayerOptions::tileUrl(int z, int x, int y) const
{
    QString url = urlTemplate;
    url.replace(QLatin1String("{z}"), QString::number(z));
    url.replace(QLatin1String("{x}"), QString::number(x));
    url.replace(QLatin1String("{y}"), QString::number(y));
    // Each {s} takes the subdomain at (x + y) modulo their count: with a, b, c and tile (5, 3), 8
    // % 3 = 2 gives c.
    if (!subdomains.isEmpty())
        url.replace(QLatin1String("{s}"), subdomains.at((x + y) % subdomains.size()));
    return url.toUtf8();
}

QList<std::pair<QByteArray, QByteArray>> TileLayerOptions::requestHeaders() const
{
    QList<std::pair<QByteArray, QByteArray>> result;
    bool ownAgent = false;
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
        ownAgent = ownAgent || it.key().compare(QLatin1String("User-Agent"), Qt::CaseInsensitive) == 0;
        result.append({it.key().toLatin1(), it.value().toString().toUtf8()});
    }
    if (!ownAgent)
        result.prepend({"User-Agent", defaultUserAgent()});
    return result;
}

QByteArray TileLayerOptions::defaultUserAgent()
{
    return QByteArray("NimbrelSlippyMap/1.0 (") + applicationId + ')';
}
