# The SITL test programs fly the station against ArduPilot's own ArduPlane, built for its
# software-in-the-loop board. The binary is ArduPilot's and never enters this tree:
# NIMBREL_SITL_DIR holds `arduplane` and `plane.parm`, by -D, else by the environment
# variable of that name, else ../shared/sitl beside the project. Without them the suite has
# no SITL tests, unless NIMBREL_REQUIRE_SITL is set, as the test command does, so that no
# test run passes without the real aircraft.
option(NIMBREL_REQUIRE_SITL "Stop when ArduPlane SITL is absent" OFF)

include(${CMAKE_CURRENT_LIST_DIR}/shared_folder.cmake)
nimbrel_shared_folder(NIMBREL_SITL_DIR sitl "ArduPlane SITL: the arduplane binary and plane.parm")

if(EXISTS "${NIMBREL_SITL_DIR}/arduplane" AND NOT IS_DIRECTORY "${NIMBREL_SITL_DIR}/arduplane"
        AND EXISTS "${NIMBREL_SITL_DIR}/plane.parm")
    set(NIMBREL_SITL_FOUND ON)
    message(STATUS "ArduPlane SITL: ${NIMBREL_SITL_DIR}")
else()
    set(NIMBREL_SITL_FOUND OFF)
    set(absent "No ArduPlane SITL at ${NIMBREL_SITL_DIR} (it needs arduplane and plane.parm). "
        "Point NIMBREL_SITL_DIR at a folder holding them with -DNIMBREL_SITL_DIR=<dir> or the "
        "environment variable of that name. The README says how to build the binary.")
    if(NIMBREL_REQUIRE_SITL)
        message(FATAL_ERROR ${absent})
    endif()
    message(WARNING ${absent} " The suite is built without its SITL tests.")
endif()
