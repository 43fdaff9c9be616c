#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <variant>

// Declared only: the generated table includes this header, and its compilation should
// not pay for Qt's headers.
class QString;
class QVariant;
template <typename Key, typename T>
class QMap;

// One parameter's entry of the built-in ArduPilot documentation: constant data of the
// program, read where it lies. The texts are views of that data, so reading one copies
// nothing. The table is generated at build time (tools/parameter_docs_codegen.py).
class ParameterMetadataEntry
{
public:
    // A stretch of the table's text, in UTF-16 code units.
    struct Text
    {
        uint32_t offset = 0;
        uint16_t length = 0;
    };

    // A documented value, or bit number (0 = least significant), and its label.
    class Label
    {
    public:
        constexpr Label(int32_t key, Text text) : m_key(key), m_text(text) {}

        int key() const { return m_key; }
        QString text() const;

    private:
        int32_t m_key;
        Text m_text;
    };

    enum class Kind : uint8_t { Plain, Values, Bitmask };

    // Whole when it comes from the value labels or no range is documented; real when the
    // documentation gives the range.
    using Bound = std::variant<int, double>;

    constexpr ParameterMetadataEntry(Text name, Text description, Text units, double min, double max,
                                     bool wholeBounds, Kind kind, uint32_t firstLabel, uint16_t labelCount)
        : m_name(name), m_description(description), m_units(units), m_min(min), m_max(max),
          m_firstLabel(firstLabel), m_labelCount(labelCount), m_kind(kind), m_wholeBounds(wholeBounds)
    {
    }

    QString name() const;
    QString description() const;
    // The smallest and largest labelled value; else the documented range; else 0 and 0,
    // which means that no range is known.
    Bound min() const;
    Bound max() const;
    // The unit in words ("percent", "PWM in microseconds"), when one is documented.
    std::optional<QString> units() const;
    // The labels of an enumerated parameter, in the documentation's order.
    std::optional<std::span<const Label>> values() const;
    // The labels of a bitmask parameter's bits, in the documentation's order.
    std::optional<std::span<const Label>> bitmask() const;

    // The entry as QML reads it, built on each call: "description", "min", "max" and,
    // where documented, "units" and "values" or "bitmask", each of those a list of
    // {"key", "label"} in stored order.
    QMap<QString, QVariant> toVariantMap() const;

private:
    std::span<const Label> labels() const;
    Bound bound(double value) const;

    Text m_name;
    Text m_description;
    Text m_units; // length 0: none documented
    double m_min;
    double m_max;
    uint32_t m_firstLabel;
    uint16_t m_labelCount;
    Kind m_kind;
    bool m_wholeBounds;
};
