#pragma once

#include <QtGlobal>

namespace nimbrel {

// The application's lifecycle as observers see it.
enum class AppLifecycleState { detached, resumed, inactive, hidden, paused };

// Qt's application states in lifecycle terms: a suspended application is paused.
constexpr AppLifecycleState lifecycleStateOf(Qt::ApplicationState state)
{
    switch (state) {
    case Qt::ApplicationSuspended:
        return AppLifecycleState::paused;
    case Qt::ApplicationHidden:
        return AppLifecycleState::hidden;
    case Qt::ApplicationInactive:
        return AppLifecycleState::inactive;
    case Qt::ApplicationActive:
        return AppLifecycleState::resumed;
    }
    return AppLifecycleState::resumed;
}

} // namespace nimbrel
