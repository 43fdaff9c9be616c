/*
 * Each controller takes a fresh view key when it is built and looks the view state up by that key
 * on every call, so each call is skipped while no view is registered under the key.
 */
#include "openipc_video_controller.h"

#include "openipc_view_state.h"

#include <QTimer>

OpenipcVideoController::OpenipcVideoController(QObject *parent)
    : QObject(parent), m_viewKey(OpenipcViewState::newKey())
{
}

OpenipcVideoController::Timing &OpenipcVideoController::timing()
{
    static Timing table;
    return table;
}

OpenipcViewState *OpenipcVideoController::viewState() const
{
    return OpenipcViewState::forKey(m_viewKey);
}

void OpenipcVideoController::checkUsbDevicesSoon()
{
    // The timer is tied to this controller, so the check never fires once the controller is gone.
    QTimer::singleShot(timing().usbCheckDelayMs, this, &OpenipcVideoController::checkUsbDevices);
}

void OpenipcVideoController::checkUsbDevices()
{
    if (auto *state = viewState())
        state->checkUsbDevices();
}

void OpenipcVideoController::stopVideo()
{
    if (auto *state = viewState())
        state->stopVideo();
    // The flag is cleared even when no view was found.
    setIsPlaying(false);
}
