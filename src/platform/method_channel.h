#pragma once

#include "result.h"

#include <QObject>
#include <QVariant>
#include <functional>

namespace nimbrel {

// A named channel to native code. No native side is registered on this desktop
// platform, so a call fails with a "missing" error unless a handler was set (tests).
class MethodChannel
{
public:
    // What the native side answers: a value, or an error with its message.
    struct NativeError
    {
        QString code;
        QString message;
    };
    using Answer = std::variant<QVariant, NativeError>;
    using Handler = std::function<Answer(const QString &method, const QVariant &arguments)>;

    explicit MethodChannel(QString name) : m_name(std::move(name)) {}

    // Calls the method; the callback runs later on the event loop of `context`, never
    // inside this call. Errors carry the code "native" or "missing".
    void invoke(const QString &method, const QVariant &arguments, QObject *context,
                std::function<void(Result<QVariant>)> callback) const;

    static void setHandler(const QString &channel, Handler handler);

private:
    QString m_name;
};

} // namespace nimbrel
