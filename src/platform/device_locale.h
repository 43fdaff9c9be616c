#pragma once

#include <QLocale>

namespace nimbrel {

// The device's own locale (the operating system's), independent of the interface locale.
QLocale deviceLocale();
// Replaces the device locale (tests and screenshots); an invalid locale restores the system's.
void overrideDeviceLocale(const QLocale &locale);

} // namespace nimbrel
