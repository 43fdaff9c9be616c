#pragma once

// The binding of "/flight_playback": the page's controller, given the route's argument (the
// record id), made when the page first asks for it and released with the page.
class FlightPlaybackBinding
{
public:
    FlightPlaybackBinding() = delete;

    static void dependencies();
};
