#pragma once

#include "app_state.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The text of an alert threshold as the voice page shows and reads it: the shortest form
// that reads back as the same value, always with a fractional part (10 -> "10.0"); and a
// typed text taken only when it is a finite number that is not negative.
class ThresholdText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit ThresholdText(QObject *parent = nullptr);

    static QString format(double value);
    // A plain decimal (white space around it and the exponent form allowed) from 0 to
    // AppState::kLargestThreshold; "inf", NaN, group separators, letters and an empty text are refused. A
    // typed minus zero reads as 0.
    static std::optional<double> parse(const QString &text);

    Q_INVOKABLE QString text(double value) const { return format(value); }
    // The number, or undefined when the text is refused.
    Q_INVOKABLE QVariant read(const QString &text) const;
};
