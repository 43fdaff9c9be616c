#pragma once

#include "app_state.h"
#include "flood_peer.h"
#include "more_data_controller.h"
#include "station.h"
#include "status_bar_controller.h"
#include "status_messages_controller.h"

// The station with its read-outs open, as the flood tests and benchmark flood it: the
// status bar, the status-messages dialog and the more-data dialog, all following the record.
struct FloodedStation
{
    Station station{{.detection = std::chrono::seconds(3)}};
    AppState settings;
    StatusBarController bar;
    StatusMessagesController messages;
    MoreDataController more;

    FloodedStation();

    // Links the station to `peer` over its transport and waits until the link is up.
    bool connectTo(FloodPeer &peer, FloodPeer::Transport transport);
};
