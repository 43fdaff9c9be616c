#pragma once

namespace nimbrel {

// Keeps the screen on while held. A desktop keeps its own power policy, so this only
// records the request.
class WakeLock
{
public:
    WakeLock() = delete;
    static void enable() { s_enabled = true; }
    static void disable() { s_enabled = false; }
    static bool enabled() { return s_enabled; }

private:
    static inline bool s_enabled = false;
};

} // namespace nimbrel
