import QtQuick

// The instruments of the home page; fill the record with --telemetry.
InstrumentsScene {}
