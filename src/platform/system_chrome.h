#pragma once

#include "result.h"

namespace nimbrel {

// Orientation, immersive mode and system bars. On the desktop a landscape-only,
// immersive request means a full-screen window, which the application shows.
class SystemChrome
{
public:
    SystemChrome() = delete;
    static Result<void> setLandscapeOnly() { return success(); }
    static Result<void> setImmersiveSticky()
    {
        s_fullScreen = true;
        return success();
    }
    static void setTransparentBars() {}
    static bool fullScreen() { return s_fullScreen; }

private:
    static inline bool s_fullScreen = false;
};

} // namespace nimbrel
