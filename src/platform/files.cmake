list(APPEND NIMBREL_CORE_SOURCES
    platform/console.h platform/console.cpp
    platform/crash_reporter.h
    platform/device_locale.h platform/device_locale.cpp
    platform/display_mode.h
    platform/method_channel.h platform/method_channel.cpp
    platform/number_text.h platform/number_text.cpp
    platform/observable.h
    platform/outside_setting.h platform/outside_setting.cpp
    platform/registry.h platform/registry.cpp
    platform/result.h
    platform/router.h platform/router.cpp
    platform/system_chrome.h
    platform/translator.h platform/translator.cpp
    platform/wake_lock.h
)
include(platform/map/files.cmake)
