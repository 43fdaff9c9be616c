#pragma once

#include <QByteArrayList>
#include <QObject>
#include <QPointer>
#include <functional>

namespace nimbrel {

// A change listener on several properties of one object at once: `changed` runs whenever
// any of them notifies. It lives as a child of `context` and stops with it; deleting the
// watch (or changing its source) stops it earlier. GUI thread only.
class PropertyWatch : public QObject
{
    Q_OBJECT

public:
    PropertyWatch(QObject *context, std::function<void()> changed);

    // Follows `names` of `source` from now on (the previous source is dropped); null
    // follows nothing. A name without a NOTIFY signal is a programming error.
    void watch(QObject *source, const QByteArrayList &names);
    QObject *source() const { return m_source; }

private slots:
    void fire();

private:
    std::function<void()> m_changed;
    QPointer<QObject> m_source;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace nimbrel
