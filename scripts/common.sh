# Shared by scripts/run and scripts/test: packages and the build.
# shellcheck shell=bash

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build"

# Everything a fresh Debian 12 machine needs to build, run and test.
packages=(
    cmake ninja-build g++
    qt6-base-dev qt6-webengine-dev zlib1g-dev
    fonts-noto-cjk
    xvfb xauth xdotool x11-utils imagemagick
    binutils-mingw-w64-i686 desktop-file-utils appstream
)

as_root() {
    if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

install_packages() {
    echo "== Installing Debian packages: ${packages[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends "${packages[@]}" >/dev/null
}

configure_and_build() {
    echo "== Building in $build"
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    cmake --build "$build" --parallel
}
