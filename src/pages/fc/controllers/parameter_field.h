#pragma once

#include "parameter_range.h"
#include "result.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <initializer_list>
#include <optional>
#include <utility>

class TelemetryData;

// One control of a settings tab, a number field or a selector: the parameter it mirrors,
// the texts it is shown with, the value it shows and whether the aircraft has reported the
// parameter at all. A control the aircraft never reported shows no value and writes
// nothing, rather than passing an initial value off as the aircraft's. Submitted text
// becomes a value only when it is a plain number that a 32-bit real holds, inside the
// parameter's documented range where there is one, and a value the field accepts; a
// selector shows the entry of the value's integer part, or none.
class ParameterField : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its tab's controller")
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString titleKey READ titleKey CONSTANT)
    Q_PROPERTY(QString descriptionKey READ descriptionKey CONSTANT)
    Q_PROPERTY(QString unitKey READ unitKey CONSTANT)
    Q_PROPERTY(double value READ value NOTIFY valueChanged)
    // The value as the field shows it ("75.0"); refreshed, typed text replaced, at every
    // new value and after every write.
    Q_PROPERTY(QString text READ text NOTIFY valueChanged)
    // The longest text the field may have to show: its value's, or that of a bound of the
    // documented range ("-32767.0"); the field is made wide enough for it.
    Q_PROPERTY(QString widestText READ widestText NOTIFY valueChanged)
    Q_PROPERTY(bool reported READ reported NOTIFY reportedChanged)
    // A selector's entries, in order: translation keys or texts shown as they stand.
    Q_PROPERTY(QStringList choiceLabels READ choiceLabels CONSTANT)
    // The entry the value selects; -1 for none (not reported, or outside the table).
    Q_PROPERTY(int choiceIndex READ choiceIndex NOTIFY valueChanged)

public:
    enum class Accepts { positive, zeroOrMore, anyNumber };
    enum class Shown { shortest, wholeNumber };

    // A selector's table: the value each entry writes and its label.
    struct Choices
    {
        QList<int> values;
        QStringList labels;

        // From (value, label) pairs, in order.
        static Choices of(std::initializer_list<std::pair<int, const char *>> entries);
    };

    // What a field shows and takes: its parameter, its texts, the values it accepts and
    // how the value reads.
    struct FieldShape
    {
        QString name{};           // the parameter, e.g. "RTL_ALTITUDE"
        QString titleKey{};
        QString descriptionKey{};
        QString unitKey{};
        Accepts accepts = Accepts::positive;
        double initial = 0;       // shown by nothing until the aircraft reports a value
        QString failurePrefix{};  // printed before the error of a failed write
        const Choices *choices = nullptr; // a selector's table; none for a number field
        Shown shown = Shown::shortest;    // wholeNumber: the integer part ("1500")
    };

    explicit ParameterField(FieldShape spec, QObject *parent = nullptr);

    const QString &name() const { return m_spec.name; }
    const QString &titleKey() const { return m_spec.titleKey; }
    const QString &descriptionKey() const { return m_spec.descriptionKey; }
    const QString &unitKey() const { return m_spec.unitKey; }
    const QString &failurePrefix() const { return m_spec.failurePrefix; }
    double value() const { return m_value; }
    QString text() const;
    QString widestText() const;
    bool reported() const { return m_reported; }
    QStringList choiceLabels() const;
    int choiceIndex() const;

    // The value that submitting `text` writes, or why not, translated for the operator:
    // "invalid" (no number, or one the field does not take) or "out_of_range" (outside
    // the documented range, which the message names).
    nimbrel::Result<double> read(const QString &text) const;
    // A refused entry: what the field shows returns to the aircraft's value.
    void restore();
    // The value that choosing entry `index` writes, or none.
    std::optional<double> choice(int index) const;
    // The aircraft reported `value`.
    void take(double value);
    // Takes the record's value of the parameter, by name; false when the record has none
    // (the field keeps what it shows).
    bool takeFrom(const TelemetryData &record);
    // The value just written: shown at once, even when it equals the one shown.
    void setLocal(double value);

signals:
    void valueChanged();
    void reportedChanged();

private:
    const FieldShape m_spec;
    const std::optional<ParameterRange> m_range;
    double m_value;
    bool m_reported = false;
};
