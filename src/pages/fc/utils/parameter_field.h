#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

class TelemetryData;

// One number field of a settings tab: the parameter it mirrors, the texts it is shown
// with, the value it shows and whether the aircraft has reported the parameter at all. A
// field the aircraft never reported shows no number and writes nothing, rather than
// passing its initial value off as the aircraft's. Submitted text becomes a value only
// when it reads as a number that a 32-bit real holds and the field accepts.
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
    Q_PROPERTY(bool reported READ reported NOTIFY reportedChanged)

public:
    enum class Accepts { positive, zeroOrMore, anyNumber };

    struct Spec
    {
        QString name;           // the parameter, e.g. "RTL_ALTITUDE"
        QString keyBase;        // "<keyBase>.title", ".desc" and ".unit" are its texts
        Accepts accepts = Accepts::positive;
        double initial = 0;     // shown by nothing until the aircraft reports a value
        QString failurePrefix;  // printed before the error of a failed write
    };

    explicit ParameterField(Spec spec, QObject *parent = nullptr);

    const QString &name() const { return m_spec.name; }
    QString titleKey() const { return m_spec.keyBase + QStringLiteral(".title"); }
    QString descriptionKey() const { return m_spec.keyBase + QStringLiteral(".desc"); }
    QString unitKey() const { return m_spec.keyBase + QStringLiteral(".unit"); }
    const QString &failurePrefix() const { return m_spec.failurePrefix; }
    double value() const { return m_value; }
    QString text() const;
    bool reported() const { return m_reported; }

    // The value that submitting `text` writes, or none.
    std::optional<double> read(const QString &text) const;
    // Takes the record's value of the parameter, by name; false when the record has none
    // (the field keeps what it shows).
    bool takeFrom(const TelemetryData &record);
    // The value just written: shown at once, even when it equals the one shown.
    void setLocal(double value);

signals:
    void valueChanged();
    void reportedChanged();

private:
    const Spec m_spec;
    double m_value;
    bool m_reported = false;
};
