#pragma once

#include "parameter.h"
#include "parameter_metadata_entry.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <span>

// What the named-value dialog offers for one parameter, as it stood when the dialog
// opened: one cell per documented value, in the documentation's order, and the cell of
// the value's integer part marked (none when no label has that value). It does not
// follow the cache while the dialog is open.
class EnumSelection : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the parameter list's controller makes it")
    Q_PROPERTY(QString name READ name CONSTANT)
    // Maps of "key" (the value), "text" ("key: label") and "marked".
    Q_PROPERTY(QVariantList cells READ cells CONSTANT)
    Q_PROPERTY(int markedIndex READ markedIndex CONSTANT) // -1: no cell marked

public:
    EnumSelection(const Parameter &parameter, std::span<const ParameterMetadataEntry::Label> values,
                  QObject *parent = nullptr);

    const QString &name() const { return m_name; }
    const QVariantList &cells() const { return m_cells; }
    int markedIndex() const { return m_markedIndex; }
    // The value of the cell at `index`, written as a real.
    std::optional<int> keyAt(int index) const;

private:
    QString m_name;
    QList<int> m_keys;
    QVariantList m_cells;
    int m_markedIndex = -1;
};
