#pragma once

#include "openipc_video_controller.h"

#include <QPointF>
#include <QSizeF>
#include <QVariant>

// The floating OpenIPC window over the home page: where it stands, how large it is
// (240 x 180 times a pinch factor within [0.5, 3]), full screen or not, and the radio
// settings handed to the native side. Its radio settings start at 140 and 20 each time
// it is made; only the settings dialog's result changes them.
class OpenipcFloatingController : public OpenipcVideoController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The home page's controller makes it")

    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, bool, isFullScreen, setIsFullScreen, false)
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, QPointF, position, setPosition, 20, 20)
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, QSizeF, normalSize, setNormalSize, 240, 180)
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, QSizeF, customSize, setCustomSize, 240, 180)
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, bool, isCustomSize, setIsCustomSize, false)
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, double, scale, setScale, 1.0)
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, double, minScale, setMinScale, 0.5)
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, double, maxScale, setMaxScale, 3.0)
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, double, baseScale, setBaseScale, 1.0)
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, int, channel, setChannel, 140)
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, int, bandwidth, setBandwidth, 20)
    // The window's video view exists from the init step to the close step.
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, bool, hasVideoView, setHasVideoView, false)
    Q_PROPERTY(QSizeF currentSize READ currentSize NOTIFY currentSizeChanged)

public:
    explicit OpenipcFloatingController(QObject *parent = nullptr);

    void onInit();
    void onClose();

    QSizeF currentSize() const { return isCustomSize() ? customSize() : normalSize(); }

    Q_INVOKABLE void startWfbWithSettings();
    // Asks the window for the settings dialog; its answer comes back through applySettings.
    Q_INVOKABLE void openSettings();
    // The dialog's result: {"channel", "bandwidth"} after Save, null otherwise.
    Q_INVOKABLE void applySettings(const QVariant &result);
    // Full screen in immersive mode, or back to the window.
    Q_INVOKABLE void toggleFullScreen();
    // The close button: asks the home page, which shows the window, to take it away.
    Q_INVOKABLE void closeWindow();
    Q_INVOKABLE void updatePosition(const QPointF &position);
    // A pinch: its start with the number of touching pointers, then each update with the
    // gesture's scale factor since its start.
    Q_INVOKABLE void startScale(int pointerCount);
    Q_INVOKABLE void updateScale(double gestureScale, int pointerCount);

signals:
    void currentSizeChanged();
    void settingsRequested();
    void closeRequested();
};
