import QtQuick

// The instruments with the rc dialog open.
InstrumentsScene {
    open: "rc"
}
