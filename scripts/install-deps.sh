#!/usr/bin/env bash
# Installs the Debian 12 packages Vantor needs to build, run and test.
# Idempotent: does nothing when every package is already present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
  qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools libqt6svg6 qt6-image-formats-plugins
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
  qml6-module-qtquick-window qml6-module-qtqml-workerscript qml6-module-qtqml-models qml6-module-qtqml
  qml6-module-qtquick-templates qml6-module-qtquick-shapes
  libsqlite3-dev sqlite3
  libxcb1-dev libxcb-xfixes0-dev libxcb-record0-dev libxcb-xtest0-dev libxcb-shape0-dev
  libxcb-xkb-dev libxkbcommon-dev libxkbcommon-x11-dev libx11-dev
  libcanberra-dev libglib2.0-dev libglib2.0-bin xcompmgr
  libgtest-dev libgmock-dev libbenchmark-dev
  # the fuzz targets: clang with libFuzzer and its sanitizers
  clang-14 libclang-rt-14-dev
  xvfb openbox xclip xdotool x11-utils dbus dbus-x11 imagemagick
  # two monitors for the end-to-end tests: an X server with the dummy video driver, xrandr
  xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils
  libgl1-mesa-dri
  # the desktop entry's and software-centre description's checks, the Debian package
  desktop-file-utils appstream dpkg-dev file
  # the package's checks (lintian, the manual page) and the shells whose completions it ships
  lintian man-db bash-completion zsh fish
  adwaita-icon-theme
  # Wayland: the client library, wayland-scanner and the protocol XML (wlroots' protocols ship
  # with the Rust bindings' sources), Qt's Wayland platform; a private headless sway, wl-clipboard,
  # foot and wtype (a virtual keyboard) for the tests
  libwayland-dev libwayland-bin wayland-protocols librust-wayland-protocols-dev
  qt6-wayland sway wl-clipboard foot wtype
  # KWin's clipboard (about 180 MB without recommends): one end-to-end case on a private
  # headless KWin, skipped where it is missing
  kwin-wayland
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
