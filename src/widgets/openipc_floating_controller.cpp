/*
 * Drives the floating OpenIPC video window on top of the OpenipcVideoController base. The
 * constructor forwards changes of normalSize, customSize and isCustomSize to currentSizeChanged,
 * so bindings on currentSize follow. The init step asks for a USB device check and marks the video
 * view present; the close step stops the video and clears that mark. Radio settings go from
 * openSettings to the window's dialog, come back through applySettings, and start WFB through the
 * view state.
 */
#include "openipc_floating_controller.h"

#include "openipc_view_state.h"
#include "system_chrome.h"

OpenipcFloatingController::OpenipcFloatingController(QObject *parent) : OpenipcVideoController(parent)
{
    // currentSize is derived from these three values, so any change to one of them re-announces
    // it.
    connect(this, &OpenipcFloatingController::normalSizeChanged, this, &OpenipcFloatingController::currentSizeChanged);
    connect(this, &OpenipcFloatingController::customSizeChanged, this, &OpenipcFloatingController::currentSizeChanged);
    connect(this, &OpenipcFloatingController::isCustomSizeChanged, this,
            &OpenipcFloatingController::currentSizeChanged);
}

void OpenipcFloatingController::onInit()
{
    checkUsbDevicesSoon();
    setHasVideoView(true);
}

void OpenipcFloatingController::onClose()
{
    stopVideo();
    setHasVideoView(false);
}

void OpenipcFloatingController::startWfbWithSettings()
{
    // With no view state, nothing is started.
    if (auto *state = viewState())
        state->startWfbWithSettings(channel(), bandwidth());
}

void OpenipcFloatingController::openSettings()
{
    emit settingsRequested();
}

void OpenipcFloatingController::applySettings(const QVariant &result)
{
    const QVariantMap settings = result.toMap();
    // A null or cancelled result converts to an empty map, which leaves channel and bandwidth
    // untouched.
    if (settings.isEmpty())
        return;
    setChannel(settings.value(QStringLiteral("channel")).toInt());
    setBandwidth(settings.value(QStringLiteral("bandwidth")).toInt());
    startWfbWithSettings();
}

void OpenipcFloatingController::toggleFullScreen()
{
    setIsFullScreen(!isFullScreen());
    // Leaving full screen keeps the immersive mode.
    if (isFullScreen())
        (void)nimbrel::SystemChrome::setImmersiveSticky();
}

void OpenipcFloatingController::closeWindow()
{
    emit closeRequested();
}

void OpenipcFloatingController::updatePosition(const QPointF &newPosition)
{
    setPosition(newPosition);
}

void OpenipcFloatingController::startScale(int pointerCount)
{
    setBaseScale(scale());
    // Only a pinch of two or more pointers on the normal size switches to a custom size. baseScale
    // keeps the old scale, then scale restarts at 1.
    if (!isCustomSize() && pointerCount >= 2) {
        setCustomSize(currentSize());
        setIsCustomSize(true);
        setScale(1.0);
    }
}

void OpenipcFloatingController::updateScale(double gestureScale, int pointerCount)
{
    if (pointerCount < 2)
        return;
    // Scaling is relative to normalSize. For example, baseScale 1.0 times gesture 4 clamps to 3,
    // giving 720 x 180*3.
    setScale(qBound(minScale(), baseScale() * gestureScale, maxScale()));
    setCustomSize(normalSize() * scale());
}
