#!/usr/bin/env bash
# Installs every Debian 12 package the project builds, tests and runs with. Idempotent.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git mold
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
  qt6-shadertools-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools libqt6opengl6-dev
  qml6-module-qtquick qml6-module-qtquick-window qml6-module-qtquick-controls
  qml6-module-qtquick-layouts qml6-module-qtquick-templates qml6-module-qtqml qml6-module-qtqml-workerscript
  qml6-module-qtqml-models qml6-module-qttest qml6-module-qt5compat-graphicaleffects qml-qt6
  libqt6svg6 adwaita-icon-theme
  libplist-dev libsqlite3-dev sqlite3
  libpulse-dev pulseaudio pulseaudio-utils xdg-utils
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth libgl1-mesa-dri libegl-mesa0 libglx-mesa0 mesa-utils
  fonts-inter fonts-noto-color-emoji
  python3
  qtkeychain-qt6-dev libsecret-1-0 dbus-daemon python3-dbus python3-gi
  libddcutil-dev python3-dbusmock
  xfconf
  libimobiledevice-dev
  libudev-dev
  libdbus-1-dev libxcb1-dev libx11-dev
  qt6-webengine-dev qt6-webchannel-dev qml6-module-qtwebengine qml6-module-qtwebchannel
  libarchive-dev libqpdf-dev libheif-dev qt6-pdf-dev qt6-image-formats-plugins ghostscript webp
  libcanberra-dev sound-theme-freedesktop
  libopus-dev qt6-multimedia-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  libsodium-dev minisign openssl
  libxcb-xfixes0-dev libxcb-xtest0-dev libxcb-shape0-dev
  xdotool
  elfutils
  evolution-data-server libecal2.0-dev libedataserver1.2-dev
  libxcb-xinput-dev libxcb-shape0-dev libxcb-xfixes0-dev libxcb-xtest0-dev
  libglib2.0-dev libnotify-bin mpv mpv-mpris
  openbox python3-xlib xcompmgr
  libglib2.0-bin gsettings-desktop-schemas dconf-service dconf-gsettings-backend libxcb-xkb-dev
  at-spi2-core
  librsvg2-bin desktop-file-utils appstream dpkg-dev file xz-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
