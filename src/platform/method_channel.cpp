/*
 * Keeps one process-wide table of handlers keyed by channel name. invoke looks up the handler for
 * its own name at call time, turns the handler's answer into a Result and defers the callback
 * through a zero-delay timer on the context's event loop.
 */
#include "method_channel.h"

#include <QHash>
#include <QTimer>

namespace nimbrel {

namespace {
QHash<QString, MethodChannel::Handler> &handlers()
{
    // Built on first use and shared by every channel object with the same name.
    static QHash<QString, MethodChannel::Handler> table;
    return table;
}
} // namespace

void MethodChannel::setHandler(const QString &channel, Handler handler)
{
    // An empty handler removes the channel's entry; a second non-empty one replaces the first.
    if (handler)
        handlers().insert(channel, std::move(handler));
    else
        handlers().remove(channel);
}

void MethodChannel::invoke(const QString &method, const QVariant &arguments, QObject *context,
                           std::function<void(Result<QVariant>)> callback) const
{
    Result<QVariant> result = Error{QStringLiteral("No implementation found for method %1 on channel %2")
                                        .arg(method, m_name),
                                    QStringLiteral("missing")};
    if (const auto handler = handlers().value(m_name)) {
        const Answer answer = handler(method, arguments);
        // Only the native message is carried over; the NativeError's code is replaced by "native".
        if (const auto *error = std::get_if<NativeError>(&answer))
            result = Error{error->message, QStringLiteral("native")};
        else
            result = std::get<QVariant>(answer);
    }
    // A single-shot timer bound to `context` does not fire once that object is destroyed, so the
    // callback is then never run.
    QTimer::singleShot(0, context, [callback = std::move(callback), result = std::move(result)] { callback(result); });
}

} // namespace nimbrel
