#include "documented_choices.h"

#include "parameter_metadata.h"

// Returns empty choices when the metadata has no entry or no value list; otherwise values and
// labels are appended in pairs, so both lists keep the same length.
ParameterField::Choices documentedChoices(QStringView name, const QHash<int, QString> &keys)
{
    ParameterField::Choices choices;
    const ParameterMetadataEntry *entry = ParameterMetadata::getMetadata(name);
    if (!entry || !entry->values())
        return choices;
    const auto labels = *entry->values();
    for (const ParameterMetadataEntry::Label &label : labels) {
        choices.values << label.key();
        choices.labels << keys.value(label.key(), label.text());
    }
    return choices;
}
