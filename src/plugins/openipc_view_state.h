#pragma once

#include "method_channel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

// The state of one OpenIPC video view, found by its view key (the view's global key), so
// that a controller reaches the view it shows. A native video view names its method
// channel when it is created; this desktop platform has none, so the channel stays
// closed and every call is skipped.
class OpenipcViewState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString viewKey READ viewKey WRITE setViewKey NOTIFY viewKeyChanged)

public:
    explicit OpenipcViewState(QObject *parent = nullptr);
    // Stops the video, as the view's disposal does.
    ~OpenipcViewState() override;

    // A key no view holds yet.
    static QString newKey();
    // The state of the view built with `key`; null while no such view is built.
    static OpenipcViewState *forKey(const QString &key);

    const QString &viewKey() const { return m_viewKey; }
    void setViewKey(const QString &key);

    void openMethodChannel(const QString &name);
    bool hasMethodChannel() const { return m_methodChannel.has_value(); }

    // Each failure of the native side is printed after its own prefix, never raised.
    void checkUsbDevices();
    void startVideo();
    void stopVideo();
    // `done` runs once the native side has answered (at once without a channel).
    void startWfbWithSettings(int channel, int bandwidth, std::function<void()> done = nullptr);

signals:
    void viewKeyChanged();

private:
    void _call(const QString &method, const QVariant &arguments, const QString &failurePrefix,
               std::function<void()> done = nullptr);

    QString m_viewKey;
    std::optional<nimbrel::MethodChannel> m_methodChannel;
};
