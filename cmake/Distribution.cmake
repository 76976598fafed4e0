# What a distributor may change without patching, in one place: where Vantor lives on the web,
# who maintains the package and where the update check looks, e.g.
#   cmake -DVANTOR_HOMEPAGE=https://example.org/vantor -DVANTOR_UPDATE_FEED_URL=https://... .
set(VANTOR_HOMEPAGE "https://vantor.app" CACHE STRING
  "Homepage: the package's field, the software-centre description and its screenshots' base")
set(VANTOR_PACKAGE_MAINTAINER "Vantor developers <packages@vantor.app>" CACHE STRING
  "Maintainer field of the Debian package and of its changelog")
set(VANTOR_UPDATE_FEED_URL "${VANTOR_HOMEPAGE}/releases/latest.json" CACHE STRING
  "Where the update check reads the latest release (the setting's default)")

# The release this tree is: its date goes into the manual page, the package's changelog and
# the software-centre description's release list.
set(VANTOR_RELEASE_DATE "2026-12-14")
set(VANTOR_RELEASE_DATE_RFC2822 "Mon, 14 Dec 2026 12:00:00 +0000")

# The session bus name the running Vantor owns, read from the header the programs use, for
# the systemd unit and the D-Bus activation file.
file(STRINGS "${PROJECT_SOURCE_DIR}/src/common/BusNames.h" bus_name_line REGEX "serviceName\\(\\)")
string(REGEX MATCH "\"([^\"]+)\"" bus_name_match "${bus_name_line}")
set(VANTOR_BUS_NAME "${CMAKE_MATCH_1}")
if(NOT VANTOR_BUS_NAME)
  message(FATAL_ERROR "cannot read the bus name from src/common/BusNames.h")
endif()
