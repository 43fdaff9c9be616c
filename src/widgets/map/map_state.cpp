/*
 * Sets the camera controller and emits mapControllerChanged only on a real change.
 */
#include "map_state.h"

void MapState::setMapController(MapCameraController *controller)
{
    if (m_mapController == controller)
        return;
    m_mapController = controller;
    emit mapControllerChanged();
}
