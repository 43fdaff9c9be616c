#pragma once

#include <QLoggingCategory>
#include <QString>

Q_DECLARE_LOGGING_CATEGORY(lcOrvalith)

// Leveled diagnostics. The developer log (the "Orvalith" logging category) receives the
// message alone; the console's message pattern adds the time.
class LogUtil
{
public:
    LogUtil() = delete;

    static void d(const QString &message);
    static void i(const QString &message);
    static void w(const QString &message);
    static void e(const QString &message);

private:
    static void _log(QtMsgType level, const QString &message);
};
