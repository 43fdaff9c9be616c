#include "parameter_write_result.h"

#include "mavlink_enums.h"

#include <cmath>

namespace {

bool isIntegerType(int type)
{
    return type >= nimbrel::mavlink::MAV_PARAM_TYPE_UINT8 && type <= nimbrel::mavlink::MAV_PARAM_TYPE_INT64;
}

// What the aircraft keeps of `value` in a parameter of `type`, before any clamp: a clamped
// value is another value, so it reads as one.
double storedForm(double value, int type)
{
    if (isIntegerType(type))
        return std::trunc(value + (value < 0 ? -0.01 : 0.01));
    return double(float(value));
}

} // namespace

ParameterWriteResult ParameterWriteResult::answered(const QString &name, double sent, double held, int type)
{
    const bool same = double(float(held)) == storedForm(sent, type);
    return {.name = name, .sent = sent, .status = same ? Status::confirmed : Status::differs, .held = held};
}

ParameterWriteResult ParameterWriteResult::failed(const QString &name, double sent, Status status)
{
    return {.name = name, .sent = sent, .status = status, .held = std::nullopt};
}
