/*
 * Installs a Qt message handler for its lifetime that keeps one category's messages and forwards
 * the rest; one static pointer routes them to the live log.
 */
#include "message_log.h"

MessageLog::MessageLog(const char *category) : m_category(category)
{
    s_current = this;
    // The replaced handler is kept for forwarding and restoring.
    m_previous = qInstallMessageHandler(capture);
}

MessageLog::~MessageLog()
{
    qInstallMessageHandler(m_previous);
    s_current = nullptr;
}

QStringList MessageLog::startingWith(const QString &prefix) const
{
    QStringList found;
    for (const QString &message : m_messages)
        if (message.startsWith(prefix))
            found << message;
    return found;
}

void MessageLog::capture(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (s_current && context.category && s_current->m_category == context.category)
        s_current->m_messages << message;
    else if (s_current && s_current->m_previous)
        s_current->m_previous(type, context, message);
}
