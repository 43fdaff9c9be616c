#pragma once

#include <QLoggingCategory>
#include <QString>

namespace nimbrel {

Q_DECLARE_LOGGING_CATEGORY(lcConsole)

// Plain-text diagnostics for the developer (the counterpart of a console print).
// Routed through Qt's message handler so tests can expect them with QTest::ignoreMessage.
void print(const QString &text);

} // namespace nimbrel
