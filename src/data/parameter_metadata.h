#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

// The built-in ArduPilot parameter documentation, by parameter name. An entry holds
// "description" and, where documented, "min", "max", "units", "values" and "bitmask".
// The table itself comes with the parameter pages; until then no name has an entry.
class ParameterMetadata
{
public:
    ParameterMetadata() = delete;

    // The entry of `name`, or none when the table has no entry of that name.
    static std::optional<QVariantMap> getMetadata(const QString &name);
};
