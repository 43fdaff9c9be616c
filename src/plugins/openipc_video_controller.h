#pragma once

#include "observable.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class OpenipcViewState;

// What the OpenIPC page and the floating window share: the key of the video view they
// show, the playing flag, and the calls that reach the view (skipped while the view is
// not built).
class OpenipcVideoController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The page or the window makes its own controller")

    Q_PROPERTY(QString viewKey READ viewKey CONSTANT)
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, bool, isPlaying, setIsPlaying, false)

public:
    struct Timing
    {
        int usbCheckDelayMs = 500; // after the init step, so that the view is built
    };
    static Timing &timing();

    const QString &viewKey() const { return m_viewKey; }

    Q_INVOKABLE void checkUsbDevices();
    Q_INVOKABLE void stopVideo();

protected:
    explicit OpenipcVideoController(QObject *parent);

    OpenipcViewState *viewState() const;
    void checkUsbDevicesSoon();

private:
    const QString m_viewKey;
};
