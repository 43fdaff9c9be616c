list(APPEND NIMBREL_CORE_SOURCES
    platform/animation_clock.h platform/animation_clock.cpp
    platform/animation_driver.h platform/animation_driver.cpp
    platform/app_lifecycle.h
    platform/bluetooth_le.h platform/bluetooth_le.cpp
    platform/app_info.h platform/app_info.cpp
    platform/clock.h platform/clock.cpp
    platform/console.h platform/console.cpp
    platform/crash_reporter.h
    platform/device_locale.h platform/device_locale.cpp
    platform/display_mode.h
    platform/foreground_task.h platform/foreground_task.cpp
    platform/method_channel.h platform/method_channel.cpp
    platform/number_input.h platform/number_input.cpp
    platform/number_text.h platform/number_text.cpp
    platform/observable.h
    platform/outside_setting.h platform/outside_setting.cpp
    platform/property_watch.h platform/property_watch.cpp
    platform/render_pacer.h platform/render_pacer.cpp
    platform/registry.h platform/registry.cpp
    platform/result.h
    platform/router.h platform/router.cpp
    platform/system_chrome.h
    platform/translator.h platform/translator.cpp
    platform/url_launcher.h platform/url_launcher.cpp
    platform/wake_lock.h
    platform/worker.h
    platform/write_property.h platform/write_property.cpp
)
include(${CMAKE_CURRENT_LIST_DIR}/mavlink/files.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/map/files.cmake)
