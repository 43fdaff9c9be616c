/*
 * When the OpenIPC page initialises, a USB device check is scheduled. Starting video tells the
 * view state, when there is one, and then marks playback as on.
 */
#include "openipc_view_controller.h"

#include "openipc_view_state.h"

OpenipcViewController::OpenipcViewController(QObject *parent) : OpenipcVideoController(parent) {}

void OpenipcViewController::onInit()
{
    checkUsbDevicesSoon();
}

void OpenipcViewController::startVideo()
{
    if (auto *state = viewState())
        state->startVideo();
    setIsPlaying(true);
}
