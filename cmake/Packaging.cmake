# The Debian package: `cpack -G DEB` in any build folder (`make package` for the release
# build). The libraries' packages are found by dpkg-shlibdeps; what the program loads at run
# time without linking it (Qt's QML modules and plug-ins) is listed by hand.
# The maintainer and homepage are set in Distribution.cmake.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantor)
set(CPACK_PACKAGE_VENDOR "Vantor")
set(CPACK_PACKAGE_CONTACT "${VANTOR_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "clipboard history for the Linux desktop")
# Lines under 80 columns, as Debian's package descriptions want them.
set(CPACK_PACKAGE_DESCRIPTION
  "Vantor runs in the background and records the texts, web addresses, colour
codes, code snippets, images and files you copy in any application. Alt+V
(on Wayland a shortcut bound to `vantor toggle`) opens a compact panel at the
pointer; the clip picked there is pasted into the application you were working
in. X11 sessions and Wayland compositors that let a clipboard manager in
(wlroots-based ones such as sway, and KWin) are supported.")
set(CPACK_PACKAGE_HOMEPAGE_URL "${VANTOR_HOMEPAGE}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Folders as Debian wants them whatever the umask of whoever builds the package.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "qml6-module-qtqml, qml6-module-qtqml-models, qml6-module-qtqml-workerscript, qml6-module-qtquick, qml6-module-qtquick-window, qml6-module-qtquick-layouts, qml6-module-qtquick-shapes, qml6-module-qtquick-controls, qml6-module-qtquick-templates, libqt6svg6, qt6-image-formats-plugins")
# The single-instance guard and the command line talk over the session bus; event sounds
# fall back to the freedesktop sound theme.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "default-dbus-session-bus | dbus-session-bus, sound-theme-freedesktop")

include(CPack)
