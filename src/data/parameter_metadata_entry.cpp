/*
 * Reads a documentation entry's fields out of the linked table: texts as QString views over the
 * table's UTF-16 storage, bounds as int or double by the entry's flag, and labels as a slice of
 * the table's shared label array. toVariantMap gathers these into the map QML reads, leaving out
 * units and label lists the entry does not document.
 */
#include "parameter_metadata_entry.h"

#include "parameter_docs_table.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace {

// A text of the table, read in place.
QString stored(ParameterMetadataEntry::Text at)
{
    // fromRawData wraps the table's text without copying, which holds because the table is
    // constant for the program's lifetime.
    return QString::fromRawData(reinterpret_cast<const QChar *>(kParameterDocsTable.text + at.offset), at.length);
}

QVariantList labelList(std::span<const ParameterMetadataEntry::Label> labels)
{
    QVariantList list;
    list.reserve(qsizetype(labels.size()));
    for (const ParameterMetadataEntry::Label &label : labels)
        list.append(QVariantMap{{QStringLiteral("key"), label.key()}, {QStringLiteral("label"), label.text()}});
    return list;
}

} // namespace

QString ParameterMetadataEntry::Label::text() const
{
    return stored(m_text);
}

QString ParameterMetadataEntry::name() const
{
    return stored(m_name);
}

QString ParameterMetadataEntry::description() const
{
    return stored(m_description);
}

ParameterMetadataEntry::Bound ParameterMetadataEntry::min() const
{
    return bound(m_min);
}

ParameterMetadataEntry::Bound ParameterMetadataEntry::max() const
{
    return bound(m_max);
}

ParameterMetadataEntry::Bound ParameterMetadataEntry::bound(double value) const
{
    // With whole bounds a stored 1.0 comes back as int 1; the conversion truncates toward zero.
    if (m_wholeBounds)
        return int(value);
    return value;
}

std::optional<QString> ParameterMetadataEntry::units() const
{
    // Length 0 marks undocumented units, so no unit is reported rather than an empty one.
    if (m_units.length == 0)
        return std::nullopt;
    return stored(m_units);
}

std::optional<std::span<const ParameterMetadataEntry::Label>> ParameterMetadataEntry::values() const
{
    if (m_kind != Kind::Values)
        return std::nullopt;
    return labels();
}

std::optional<std::span<const ParameterMetadataEntry::Label>> ParameterMetadataEntry::bitmask() const
{
    if (m_kind != Kind::Bitmask)
        return std::nullopt;
    return labels();
}

std::span<const ParameterMetadataEntry::Label> ParameterMetadataEntry::labels() const
{
    // m_firstLabel and m_labelCount select this entry's run of the shared label array; values()
    // and bitmask() both read it and differ only by m_kind.
    return kParameterDocsTable.labels.subspan(m_firstLabel, m_labelCount);
}

QVariantMap ParameterMetadataEntry::toVariantMap() const
{
    QVariantMap map{{QStringLiteral("description"), description()},
                    {QStringLiteral("min"), QVariant::fromStdVariant(min())},
                    {QStringLiteral("max"), QVariant::fromStdVariant(max())}};
    if (const auto unit = units())
        map.insert(QStringLiteral("units"), *unit);
    if (const auto labels = values())
        map.insert(QStringLiteral("values"), labelList(*labels));
    if (const auto labels = bitmask())
        map.insert(QStringLiteral("bitmask"), labelList(*labels));
    return map;
}
