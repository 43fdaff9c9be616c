list(APPEND NIMBREL_CORE_SOURCES
    translations/app_translations.h translations/app_translations.cpp
)
list(APPEND NIMBREL_CORE_RESOURCES
    translations/en_US.json
    translations/zh_CN.json
)
