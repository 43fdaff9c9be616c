#pragma once

#include "parameter.h"
#include "parameter_range.h"
#include "result.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The number panel of one parameter: its initial text (the value's shortest form, "15.0"),
// the suffix (the unit, or the known range and the unit) and the text as edited. Reading
// the text takes only plain numbers a 32-bit real carries, and refuses one outside the
// parameter's range (its own, else the documented one) with the range in the message.
class NumericEdit : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the parameter list's controller makes it")
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString initialText READ initialText CONSTANT)
    Q_PROPERTY(QString suffix READ suffix CONSTANT)

public:
    NumericEdit(const Parameter &parameter, const QString &units, QObject *parent = nullptr);

    const QString &name() const { return m_parameter.name; }
    const QString &initialText() const { return m_initialText; }
    const QString &suffix() const { return m_suffix; }
    const QString &text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }

    // The number the text gives, or why not: "invalid" (not a finite 32-bit real) or
    // "out_of_range" (outside the range; the message says which, translated).
    nimbrel::Result<double> value() const;

private:
    Parameter m_parameter;
    std::optional<ParameterRange> m_range;
    QString m_initialText;
    QString m_suffix;
    QString m_text;
};
