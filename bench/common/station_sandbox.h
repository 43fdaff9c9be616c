#pragma once

#include "startup.h"
#include "storage_util.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QQuickStyle>
#include <QTemporaryDir>
#include <QtGlobal>

namespace nimbrel::bench {

// The whole station as a benchmark starts it. Made before the application, it gives the
// station a home of its own in a temporary folder, a window rather than the full screen,
// the Material style, no log lines below errors among the figures, and no address beyond
// this machine.
class StationSandbox
{
public:
    StationSandbox()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        for (const char *folder : {"config", "data", "cache"})
            qputenv("XDG_" + QByteArray(folder).toUpper() + "_HOME",
                    m_home.filePath(QString::fromLatin1(folder)).toUtf8());
        qputenv("NIMBREL_WINDOWED", "1");
        qputenv("NIMBREL_UPDATE_URL", kNowhere);
        serveTilesFrom(QString::fromLatin1(kNowhere));
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false\n*.warning=false"));
        QQuickStyle::setStyle(QStringLiteral("Material"));
    }

    // Every map source fetches its tiles from `origin`.
    static void serveTilesFrom(const QString &origin)
    {
        for (const char *host : {"NIMBREL_OPENTOPOMAP_HOST", "NIMBREL_GOOGLE_TILE_HOST", "NIMBREL_GOOGLE_TILE_MIRROR",
                                 "NIMBREL_TIANDITU_HOST"})
            qputenv(host, origin.toUtf8());
    }

    // Once the application is made: the basic services, with the privacy policy agreed.
    static bool start()
    {
        return initBasicServices() && StorageUtil::setBool(QStringLiteral("privacy_is_agreed"), true).valueOr(false);
    }

private:
    // The discard port: a connection there is refused at once.
    static constexpr const char *kNowhere = "http://127.0.0.1:9";

    QTemporaryDir m_home;
};

} // namespace nimbrel::bench
