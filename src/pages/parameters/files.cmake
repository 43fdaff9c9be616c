list(APPEND NIMBREL_CORE_SOURCES
    pages/parameters/bitmask_selection.h pages/parameters/bitmask_selection.cpp
    pages/parameters/enum_selection.h pages/parameters/enum_selection.cpp
    pages/parameters/numeric_edit.h pages/parameters/numeric_edit.cpp
    pages/parameters/parameter_list_model.h pages/parameters/parameter_list_model.cpp
    pages/parameters/parameter_row.h pages/parameters/parameter_row.cpp
    pages/parameters/parameters_binding.h pages/parameters/parameters_binding.cpp
    pages/parameters/parameters_controller.h pages/parameters/parameters_controller.cpp
)
list(APPEND NIMBREL_VIEWS
    pages/parameters/ChoiceCell.qml
    pages/parameters/ChoiceGridDialog.qml
    pages/parameters/NumericEditSheet.qml
    pages/parameters/ParameterItem.qml
    pages/parameters/ParametersView.qml
)
