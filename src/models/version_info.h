#pragma once

#include "result.h"

#include <QJsonObject>
#include <QMetaType>
#include <QString>

// The update manifest: the build the maker's server offers and whether it is forced.
struct VersionInfo
{
    Q_GADGET
    Q_PROPERTY(QString buildNumber MEMBER buildNumber)
    Q_PROPERTY(QString downloadUrl MEMBER downloadUrl)
    Q_PROPERTY(bool isForceUpdate MEMBER isForceUpdate)
    Q_PROPERTY(QString updateDescription MEMBER updateDescription)

public:
    QString buildNumber;
    QString downloadUrl; // read, never opened: the download pages are fixed
    bool isForceUpdate = false;
    QString updateDescription;

    // A missing or null key takes its default; a value of another JSON type fails.
    static nimbrel::Result<VersionInfo> fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    // The manifest as the server sent it: the body decoded by the charset its content
    // type names (UTF-8 for a bare "application/json", else ISO-8859-1), one JSON object.
    static nimbrel::Result<VersionInfo> fromManifest(const QByteArray &body, const QByteArray &contentType);

    // The value of a build number; 0 when the text is not a decimal integer.
    static qint64 parseBuildNumber(const QString &text);

    bool operator==(const VersionInfo &) const = default;
};

Q_DECLARE_METATYPE(VersionInfo)
