/*
 * Reads the route's argument when the binding runs, not when the controller is first made, and
 * registers the controller to be made lazily.
 */
#include "flight_playback_binding.h"

#include "flight_playback_controller.h"
#include "flight_record_service.h"
#include "registry.h"
#include "router.h"

void FlightPlaybackBinding::dependencies()
{
    const QVariant argument = nimbrel::Router::instance()->argument();
    nimbrel::Registry::lazyPut<FlightPlaybackController>(
        [argument] {
            return new FlightPlaybackController(argument, nimbrel::Registry::find<FlightRecordService>());
        });
}
