/*
 * Keeps a process-wide table from view key to view state, so that a controller can reach a view by
 * its key. setViewKey moves the entry from the old key to the new one. The destructor stops the
 * video and releases the key. Each native call goes through _call, which prints failures after a
 * prefix and runs the completion either once the answer comes or, when no channel is open, at
 * once.
 */
#include "openipc_view_state.h"

#include "console.h"

#include <QHash>
#include <QPointer>

namespace {

QHash<QString, QPointer<OpenipcViewState>> &views()
{
    // QPointer entries turn null when their view is destroyed, so forKey returns null for a view
    // that is gone.
    static QHash<QString, QPointer<OpenipcViewState>> table;
    return table;
}

// A key moves to a newly built view; the old view's leaving must not take it along.
void release(const QString &key, OpenipcViewState *state)
{
    // If view A holds key k and view B then takes k, the insert points k at B; when A later
    // leaves, the entry is B's, not A's, so it stays.
    if (!key.isEmpty() && views().value(key) == state)
        views().remove(key);
}

} // namespace

OpenipcViewState::OpenipcViewState(QObject *parent) : QObject(parent) {}

OpenipcViewState::~OpenipcViewState()
{
    stopVideo();
    release(m_viewKey, this);
}

QString OpenipcViewState::newKey()
{
    // Keys run "openipc-view-1", "openipc-view-2" and so on, each distinct within the process.
    static int next = 1;
    return QStringLiteral("openipc-view-%1").arg(next++);
}

OpenipcViewState *OpenipcViewState::forKey(const QString &key)
{
    return views().value(key);
}

void OpenipcViewState::setViewKey(const QString &key)
{
    if (key == m_viewKey)
        return;
    release(m_viewKey, this);
    m_viewKey = key;
    // An empty key is never registered, so forKey of an empty string finds nothing.
    if (!key.isEmpty())
        views().insert(key, this);
    emit viewKeyChanged();
}

void OpenipcViewState::openMethodChannel(const QString &name)
{
    // Opening again replaces any channel already open.
    m_methodChannel.emplace(name);
}

void OpenipcViewState::_call(const QString &method, const QVariant &arguments, const QString &failurePrefix,
                             std::function<void()> done)
{
    if (!m_methodChannel) {
        // Without a channel the completion runs before _call returns, so callers cannot rely on it
        // running later.
        if (done)
            done();
        return;
    }
    // The completion runs after both success and failure; the view is the context of the answer.
    m_methodChannel->invoke(method, arguments, this,
                            [failurePrefix, done = std::move(done)](const nimbrel::Result<QVariant> &answer) {
                                if (!answer)
                                    nimbrel::print(failurePrefix + answer.error());
                                if (done)
                                    done();
                            });
}

void OpenipcViewState::checkUsbDevices()
{
    _call(QStringLiteral("checkUsbDevices"), {}, QStringLiteral("检查USB设备失败: "));
}

void OpenipcViewState::startVideo()
{
    _call(QStringLiteral("startVideo"), {}, QStringLiteral("启动视频失败: "));
}

void OpenipcViewState::stopVideo()
{
    _call(QStringLiteral("stopVideo"), {}, QStringLiteral("停止视频失败: "));
}

void OpenipcViewState::startWfbWithSettings(int channel, int bandwidth, std::function<void()> done)
{
    // The native side receives a map with the keys "channel" and "bandwidth".
    const QVariantMap arguments{{QStringLiteral("channel"), channel}, {QStringLiteral("bandwidth"), bandwidth}};
    _call(QStringLiteral("startWfbWithSettings"), arguments, QStringLiteral("应用WFB设置失败: "), std::move(done));
}
