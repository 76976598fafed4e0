# The release this tree is: its date goes into the manual page.
set(VANTOR_RELEASE_DATE "2026-12-14")

# The session bus name the running Vantor owns, read from the header the programs use, for
# the systemd unit and the D-Bus activation file.
file(STRINGS "${PROJECT_SOURCE_DIR}/src/common/BusNames.h" bus_name_line REGEX "serviceName\\(\\)")
string(REGEX MATCH "\"([^\"]+)\"" bus_name_match "${bus_name_line}")
set(VANTOR_BUS_NAME "${CMAKE_MATCH_1}")
if(NOT VANTOR_BUS_NAME)
  message(FATAL_ERROR "cannot read the bus name from src/common/BusNames.h")
endif()
