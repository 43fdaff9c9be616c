#pragma once

#include "parameter_metadata_entry.h"

#include <QStringView>

// The built-in ArduPilot parameter documentation, by parameter name: Plane's, with the
// names only Copter documents. Constant data built into the program; its texts are
// English in every interface language.
class ParameterMetadata
{
public:
    ParameterMetadata() = delete;

    // The entry stored under exactly `name` (no case folding, trimming or prefix match),
    // or null when the table has none. The entry is the table's own, valid for the
    // program's lifetime.
    static const ParameterMetadataEntry *getMetadata(QStringView name);
};
