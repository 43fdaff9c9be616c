/*
 * Sends leveled messages through the Orvalith logging category, so Qt's category rules can switch
 * each level on or off.
 */
#include "log_util.h"

Q_LOGGING_CATEGORY(lcOrvalith, "Orvalith")

void LogUtil::d(const QString &message) { _log(QtDebugMsg, message); }
void LogUtil::i(const QString &message) { _log(QtInfoMsg, message); }
void LogUtil::w(const QString &message) { _log(QtWarningMsg, message); }
void LogUtil::e(const QString &message) { _log(QtCriticalMsg, message); }

// The developer log takes the message text alone; the level picks Qt's message type.
void LogUtil::_log(QtMsgType level, const QString &message)
{
    switch (level) {
    case QtDebugMsg:
        // noquote prints the text without the quotes and escapes QDebug adds to strings.
        qCDebug(lcOrvalith).noquote() << message;
        break;
    case QtInfoMsg:
        qCInfo(lcOrvalith).noquote() << message;
        break;
    case QtWarningMsg:
        qCWarning(lcOrvalith).noquote() << message;
        break;
    // Critical and fatal levels both end here and are logged as critical.
    default:
        qCCritical(lcOrvalith).noquote() << message;
        break;
    }
}
