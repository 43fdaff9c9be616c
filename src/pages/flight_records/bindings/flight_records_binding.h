#pragma once

// The binding of "/flight_records": the page's controller, made when the page first asks
// for it and released with the page.
class FlightRecordsBinding
{
public:
    FlightRecordsBinding() = delete;

    static void dependencies();
};
