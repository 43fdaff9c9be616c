/*
 * Connects the NOTIFY signal of each named property to one private slot that runs the stored
 * callback; each watch() call first cuts the previous connections, so only the latest source is
 * followed.
 */
#include "property_watch.h"

#include <QMetaProperty>

namespace nimbrel {

PropertyWatch::PropertyWatch(QObject *context, std::function<void()> changed)
    : QObject(context), m_changed(std::move(changed))
{
}

void PropertyWatch::watch(QObject *source, const QByteArrayList &names)
{
    for (const auto &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_source = source;
    if (!source)
        return;
    // Looked up once by signature, to pair with each notify signal through the QMetaMethod form of
    // connect().
    const QMetaMethod slot = metaObject()->method(metaObject()->indexOfSlot("fire()"));
    for (const QByteArray &name : names) {
        const QMetaProperty property = source->metaObject()->property(source->metaObject()->indexOfProperty(name));
        Q_ASSERT_X(property.hasNotifySignal(), "PropertyWatch", name.constData());
        m_connections << connect(source, property.notifySignal(), this, slot);
    }
}

void PropertyWatch::fire()
{
    m_changed();
}

} // namespace nimbrel
