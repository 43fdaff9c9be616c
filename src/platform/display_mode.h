#pragma once

#include "result.h"

namespace nimbrel {

// The display's refresh-rate control. Desktop windows cannot pick a display mode.
class DisplayMode
{
public:
    DisplayMode() = delete;
    static Result<void> setHighRefreshRate()
    {
        return Error{QStringLiteral("此平台不支持设置显示模式")};
    }
};

} // namespace nimbrel
