#!/usr/bin/env bash
# Installs the Debian 12 packages the project builds, tests and runs with. Idempotent: only
# packages that are missing are installed.
set -euo pipefail

packages=(
  # toolchain
  g++ cmake ninja-build pkg-config make ccache
  # geometry kernel
  libcgal-dev libgmp-dev libmpfr-dev libboost-dev libpolyclipping-dev
  # JSON
  nlohmann-json3-dev
  # XML of imported SVG outlines
  libexpat1-dev
  # fonts and glyph outlines for lettering
  libfreetype-dev libharfbuzz-dev libfontconfig-dev fonts-urw-base35 fonts-dejavu-core
  # locale-aware numbers in messages
  libicu-dev
  # photographs: PNG, JPEG and EXIF orientation
  libpng-dev libjpeg62-turbo-dev libexif-dev
  # drawing sheets as PDF and bitmaps, and the tools that check the PDF
  libcairo2-dev poppler-utils qpdf
  # raw DEFLATE for the ZIP container of 3MF packages
  zlib1g-dev
  # the remote model's HTTPS requests
  libcurl4-openssl-dev
  # tests and benchmarks; python3 and openssl run the local messages service the remote model is tested against
  libgtest-dev libgmock-dev libbenchmark-dev python3 openssl
  # the tool server hands documents to the desktop; its tests talk to it through a real MCP client
  xdg-utils nodejs
  # the programs exported files are checked with: ZIP tools, xmllint, lib3mf, PrusaSlicer under Xvfb
  unzip libxml2-utils lib3mf-dev prusa-slicer xvfb xauth
  # the STL measure of a fabricated part, and gdbus, the automation service's client in its tests
  admesh libglib2.0-bin
  # the tool server's registration texts are read back by jq (its configuration)
  jq
  # the desktop application: Qt Widgets with SVG icons, OpenGL viewport, PDF view and SQLite store
  qt6-base-dev libqt6opengl6-dev qt6-svg-dev qt6-pdf-dev libqt6sql6-sqlite libgl-dev
  # the desktop's Secret Service, session bus and keyring the application's tests start their own of
  libsecret-1-dev libsecret-tools dbus dbus-x11 gnome-keyring
  # whole-application tests: file watching, synthetic input, screenshots, desktop and MIME databases
  inotify-tools xdotool imagemagick desktop-file-utils shared-mime-info
  # what a screen reader finds of a window: the AT-SPI registry and a client that reads it
  at-spi2-core python3-pyatspi
  # the 3D mouse
  libhidapi-dev
  # GNOME's interface settings, whose animations switch the application follows to reduce motion
  gsettings-desktop-schemas
  # Qt's own texts in French (shortcut names such as "Ctrl+Maj+T"), and the application icon's
  # bitmaps rendered from its SVG at build time
  qt6-translations-l10n librsvg2-bin
  # the bank card and the object's contour in a measured photo
  libopencv-dev
)
# Node distributions other than Debian's bring npm with them and conflict with Debian's package.
if ! command -v npm >/dev/null 2>&1; then
  packages+=(npm)
fi
# `setup.sh fuzz` also installs Debian 12's clang 14 and its sanitizer and libFuzzer runtimes, for
# `make fuzz`.
if [ "${1:-}" = fuzz ]; then
  packages+=(clang-14 libclang-rt-14-dev)
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
