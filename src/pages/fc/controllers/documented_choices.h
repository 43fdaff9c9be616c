#pragma once

#include "parameter_field.h"

#include <QHash>
#include <QStringView>

// A selector's entries as the built-in documentation lists the parameter for ArduPlane:
// every documented value, in documented order, so that the list cannot drift from the
// aircraft's. A value shows the station's own translation key where `keys` names one,
// else the documentation's label. No entries when the parameter is undocumented.
ParameterField::Choices documentedChoices(QStringView name, const QHash<int, QString> &keys);
