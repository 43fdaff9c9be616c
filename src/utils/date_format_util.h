#pragma once

#include <QDateTime>
#include <QString>

// The fixed date text of the flight-record screens.
class DateFormatUtil
{
public:
    DateFormatUtil() = delete;
    // "yyyy-MM-dd HH:mm:ss" of the time as passed (a local time stays local).
    static QString formatDateTime(const QDateTime &time)
    {
        return time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
};
