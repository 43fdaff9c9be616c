#pragma once

#include "result.h"

#include <functional>

namespace nimbrel {

// The crash-report service. There is none on this platform: the guard only runs the
// program body, and initialisation reports that it is not supported.
class CrashReporter
{
public:
    CrashReporter() = delete;
    static int runGuarded(const std::function<int()> &body) { return body(); }
    static Result<void> init() { return Error{QStringLiteral("当前平台不支持")}; }
};

} // namespace nimbrel
