#pragma once

#include "parameter_metadata_entry.h"

#include <cstdint>
#include <span>

// The generated documentation table. A build links one: the ArduPilot documentation's,
// an empty one when that is absent, or a test's own fixture.
struct ParameterDocsTable
{
    const char16_t *text; // every text, back to back
    std::span<const ParameterMetadataEntry> entries; // ascending by name
    std::span<const ParameterMetadataEntry::Label> labels;
    // The hash index: by the name's hash, the entry's index + 1, or 0 for a free slot.
    // Its size is a power of two.
    std::span<const uint16_t> index;
};

extern const ParameterDocsTable kParameterDocsTable;
