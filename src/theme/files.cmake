list(APPEND NIMBREL_CORE_SOURCES
    theme/app_theme.h theme/app_theme.cpp
    theme/attitude_ball_palette.h
    theme/type_scale.h
)
