list(APPEND NIMBREL_CORE_SOURCES
    pages/parameters/controllers/bitmask_selection.h pages/parameters/controllers/bitmask_selection.cpp
    pages/parameters/controllers/enum_selection.h pages/parameters/controllers/enum_selection.cpp
    pages/parameters/controllers/numeric_edit.h pages/parameters/controllers/numeric_edit.cpp
    pages/parameters/controllers/parameter_list_model.h pages/parameters/controllers/parameter_list_model.cpp
    pages/parameters/controllers/parameter_row.h pages/parameters/controllers/parameter_row.cpp
    pages/parameters/bindings/parameters_binding.h pages/parameters/bindings/parameters_binding.cpp
    pages/parameters/controllers/parameters_controller.h pages/parameters/controllers/parameters_controller.cpp
)
list(APPEND NIMBREL_VIEWS
    pages/parameters/views/ChoiceCell.qml
    pages/parameters/views/ChoiceGridDialog.qml
    pages/parameters/views/NumericEditSheet.qml
    pages/parameters/views/ParameterItem.qml
    pages/parameters/views/ParametersView.qml
)
