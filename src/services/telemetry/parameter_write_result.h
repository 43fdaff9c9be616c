#pragma once

#include <QString>
#include <optional>

// How a parameter write ended, as the aircraft answered it. Only `confirmed` is a success:
// the aircraft's PARAM_VALUE for the name holds the value sent, as its type stores it.
struct ParameterWriteResult
{
    enum class Status {
        confirmed,    // the aircraft holds the value sent
        differs,      // the aircraft holds another value (`held`), e.g. an integer clamped to its type
        timedOut,     // no PARAM_VALUE for the name after the re-read and one retry
        noLink,       // nothing could be sent: no link, no protocol yet, or the link went away
        notSupported, // the protocol carries no parameters (CRSF)
    };

    QString name;
    double sent = 0;
    Status status = Status::timedOut;
    std::optional<double> held; // the aircraft's value, when it answered

    bool confirmed() const { return status == Status::confirmed; }

    // The outcome of an answer `held` of MAV_PARAM_TYPE `type` to a write of `sent`: an
    // integer type keeps the whole part of the value (a rounding of 0.01 away from zero
    // first, as ArduPilot stores it), a REAL32 keeps the nearest float.
    static ParameterWriteResult answered(const QString &name, double sent, double held, int type);
    static ParameterWriteResult failed(const QString &name, double sent, Status status);
};
