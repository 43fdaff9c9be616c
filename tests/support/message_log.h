#pragma once

#include <QStringList>
#include <QtGlobal>

// Collects the messages of one logging category while it lives ("Orvalith" for LogUtil,
// "nimbrel.console" for console prints), so tests can see what was logged and what was
// not. One at a time.
class MessageLog
{
public:
    explicit MessageLog(const char *category);
    ~MessageLog();

    const QStringList &messages() const { return m_messages; }
    // The messages that start with `prefix`.
    QStringList startingWith(const QString &prefix) const;

private:
    static void capture(QtMsgType type, const QMessageLogContext &context, const QString &message);

    QByteArray m_category;
    QStringList m_messages;
    QtMessageHandler m_previous;
    static inline MessageLog *s_current = nullptr;
};
