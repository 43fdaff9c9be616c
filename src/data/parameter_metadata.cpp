#include "parameter_metadata.h"

std::optional<QVariantMap> ParameterMetadata::getMetadata(const QString &name)
{
    Q_UNUSED(name);
    return std::nullopt;
}
