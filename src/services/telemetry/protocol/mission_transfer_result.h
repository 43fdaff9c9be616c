#pragma once

#include <QMetaType>
#include <cstdint>

// How an upload of the mission ended, from what the aircraft sent back. Only `accepted`
// is a success: a MISSION_ACK ACCEPTED of the mission after every item was asked for
// and sent.
struct MissionUploadResult
{
    enum class Outcome {
        accepted,
        acceptedEarly,  // MISSION_ACK ACCEPTED before every item was asked for
        refused,        // MISSION_ACK with an error; `ackType` says which
        invalidRequest, // the aircraft asked for an item beyond the mission
        timedOut,       // the aircraft went silent
        notSent,        // a frame could not be written to the link
        noLink,         // no link that carries missions
        busy,           // another upload runs
        empty,          // nothing to upload
        stopped,        // the link went away while the upload ran
    };

    Outcome outcome = Outcome::stopped;
    uint8_t ackType = 0; // MAV_MISSION_RESULT of a refusal
    int itemCount = 0;     // the items of the upload, home item included
    int sentCount = 0;     // items the aircraft asked for and got
    int requestedSeq = -1; // of an invalid request

    bool succeeded() const { return outcome == Outcome::accepted; }
};

// How a download of the mission ended when it did not bring a whole mission.
struct MissionDownloadFailure
{
    enum class Reason {
        noAnswer,         // the request for the mission was never answered
        stoppedAnswering, // items stopped coming; `received` of `count` came
        tooManyItems,     // the announced count is beyond what ArduPlane can hold
        invalidPosition,  // item `seq` has a kind with a position and no valid one
        aboveTerrain,     // item `seq` has its altitude above terrain (`frame`)
        stopped,          // the link went away while the download ran
        noLink,           // no link that carries missions
    };

    Reason reason = Reason::noAnswer;
    int count = 0;
    int received = 0;
    int seq = -1;
    int frame = 0;
};

Q_DECLARE_METATYPE(MissionUploadResult)
Q_DECLARE_METATYPE(MissionDownloadFailure)
