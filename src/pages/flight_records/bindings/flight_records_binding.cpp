/*
 * Registers the records controller lazily, handing it the registry's flight record service when it
 * is made.
 */
#include "flight_records_binding.h"

#include "flight_record_service.h"
#include "flight_records_controller.h"
#include "registry.h"

void FlightRecordsBinding::dependencies()
{
    nimbrel::Registry::lazyPut<FlightRecordsController>([] { return new FlightRecordsController(nimbrel::Registry::find<FlightRecordService>()); });
}
