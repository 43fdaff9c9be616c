list(APPEND NIMBREL_CORE_SOURCES
    pages/privacy/controllers/privacy_controller.h pages/privacy/controllers/privacy_controller.cpp
)
list(APPEND NIMBREL_VIEWS
    pages/privacy/views/PrivacyPolicyView.qml
)
