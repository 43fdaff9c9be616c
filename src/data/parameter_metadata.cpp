/*
 * Looks up a parameter's documentation entry by exact name in the generated table's hash index,
 * probing slot by slot from the name's hash.
 */
#include "parameter_metadata.h"

#include "parameter_docs_table.h"

#include <QString>

namespace {

// FNV-1a over the UTF-16 code units, as the generator hashes the names.
uint32_t nameHash(QStringView name)
{
    uint32_t hash = 2166136261u;
    for (const QChar c : name)
        hash = (hash ^ c.unicode()) * 16777619u;
    return hash;
}

} // namespace

const ParameterMetadataEntry *ParameterMetadata::getMetadata(QStringView name)
{
    const ParameterDocsTable &table = kParameterDocsTable;
    const std::size_t mask = table.index.size() - 1;
    // Masking wraps the probe because the index size is a power of two; a free slot (0) ends it as
    // a miss.
    for (std::size_t slot = nameHash(name) & mask; table.index[slot] != 0; slot = (slot + 1) & mask) {
        const ParameterMetadataEntry &entry = table.entries[table.index[slot] - 1];
        if (entry.name() == name)
            return &entry;
    }
    return nullptr;
}
