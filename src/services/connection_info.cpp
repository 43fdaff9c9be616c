/*
 * Converts a ConnectionInfo to and from JSON; typeNames lists the names in the enum's order, so
 * each value indexes its own name.
 */
#include "connection_info.h"

#include <array>

namespace {

constexpr std::array<const char *, 4> typeNames{"bluetooth", "tcp", "udp", "serial"};

} // namespace

QString ConnectionInfo::typeText(ConnectionType type)
{
    // E.g. tcp is index 1, giving "ConnectionType.tcp"; at() throws for an index past 3.
    return QStringLiteral("ConnectionType.") + QString::fromLatin1(typeNames.at(std::size_t(type)));
}

QJsonObject ConnectionInfo::toJson() const
{
    return QJsonObject{{QStringLiteral("type"), typeText(type)}, {QStringLiteral("data"), data}};
}

nimbrel::Result<ConnectionInfo> ConnectionInfo::fromJson(const QJsonObject &json)
{
    ConnectionInfo info;
    const QString type = json.value(QStringLiteral("type")).toString();
    // Each name is tried in turn; with no match the default bluetooth stays, as it also does when
    // "type" is missing.
    for (std::size_t i = 0; i < typeNames.size(); ++i)
        if (type == typeText(ConnectionType(i)))
            info.type = ConnectionType(i);
    const QJsonValue data = json.value(QStringLiteral("data"));
    if (!data.isObject())
        return nimbrel::Error{QStringLiteral("连接信息缺少 data 对象")};
    info.data = data.toObject();
    return info;
}
