# The folders of outside material the build reads but never holds (ArduPilot's parameter
# documentation, ArduPlane SITL): `var` by -D, else by the environment variable of that
# name, else ../shared/<subfolder> beside the project. The cached path follows the default
# (and the environment) until someone sets it.
function(nimbrel_shared_folder var subfolder description)
    if(DEFINED ENV{${var}})
        set(default "$ENV{${var}}")
    else()
        get_filename_component(default "${PROJECT_SOURCE_DIR}/../shared/${subfolder}" ABSOLUTE)
    endif()
    if(${var} STREQUAL ${var}_DEFAULT)
        unset(${var} CACHE)
    endif()
    set(${var} "${default}" CACHE PATH "${description}")
    set(${var}_DEFAULT "${default}" CACHE INTERNAL "")
endfunction()
