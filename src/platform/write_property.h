#pragma once

#include <QVariant>

class QObject;

namespace nimbrel {

// Writes a property by name for code that works on properties by name (stored settings,
// the screenshot tool, tests). An observable has no WRITE, so that views cannot write
// it; its setter is found through the class info its declaration adds. False when the
// property has neither, or the value does not convert to its type.
bool writeProperty(QObject *object, const char *name, const QVariant &value);
// Whether writeProperty can write the property at all.
bool canWriteProperty(const QObject *object, const char *name);

} // namespace nimbrel
