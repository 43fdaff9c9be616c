#pragma once

#include "parameter.h"
#include "parameter_metadata_entry.h"
#include "result.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <cstdint>
#include <span>

// What the bitmask dialog offers for one parameter: one cell per documented bit, in the
// documentation's order, each set or not. The states start from the value's integer part
// as the aircraft holds it (two's complement in the parameter's integer width) and then
// change only by taps. The value to write is the start value with only the documented bits
// replaced, so bits the documentation does not list keep what the aircraft had.
class BitmaskSelection : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the parameter list's controller makes it")
    Q_PROPERTY(QString name READ name CONSTANT)
    // Maps of "bit" and "text" ("bit: label").
    Q_PROPERTY(QVariantList cells READ cells CONSTANT)
    Q_PROPERTY(QList<bool> states READ states NOTIFY statesChanged)

public:
    // The integer the parameter is stored in, by the MAV_PARAM_TYPE the aircraft reported;
    // a real (or an unknown type) counts as a signed 64-bit integer.
    struct Width
    {
        int bits = 64;
        bool isSigned = true;

        static Width of(int paramType);
    };

    BitmaskSelection(const Parameter &parameter, std::span<const ParameterMetadataEntry::Label> bits,
                     QObject *parent = nullptr);

    const QString &name() const { return m_name; }
    const QVariantList &cells() const { return m_cells; }
    const QList<bool> &states() const { return m_states; }

    // Flips the bit of the cell at `index` and gives the value to write. A value the
    // parameter's integer cannot hold ("out_of_range") or that a 32-bit real cannot carry
    // exactly ("unrepresentable", high bits mixed with low ones) is refused, and the bit
    // flips back.
    nimbrel::Result<double> toggle(int index);
    // The value the states give.
    nimbrel::Result<double> _calculateBitmaskValue() const;

signals:
    void statesChanged();

private:
    QString m_name;
    QList<int> m_bits;
    QVariantList m_cells;
    QList<bool> m_states;
    Width m_width;
    uint64_t m_start = 0;  // the start value's bits within the width
    uint64_t m_listed = 0; // the documented bits
};
