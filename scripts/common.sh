# Shared by scripts/run and scripts/test: packages and the build.
# shellcheck shell=bash

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build"

# Everything a fresh Debian 12 machine needs to build and run the program.
packages=(
    cmake ninja-build g++ dpkg-dev
    qt6-base-dev qt6-webengine-dev zlib1g-dev qt6-translations-l10n
    fonts-noto-cjk fonts-arphic-uming fonts-dejavu-core
    xvfb xauth xdotool x11-utils imagemagick
)
# And to run every test: a real input method, window manager, Wayland
# compositor, accessibility bus, session bus (and dbus-x11, with which a
# program that finds no session bus would start one), packaging tools.
test_packages=(
    binutils-mingw-w64-i686 g++-mingw-w64-x86-64-posix desktop-file-utils appstream lintian
    python3 x11-xserver-utils dbus-daemon dbus-x11
    ibus ibus-libpinyin openbox weston qt6-wayland sway cage mutter kwin-wayland
    at-spi2-core python3-pyatspi orca
)

# Installs only what is missing: no root and no sudo needed when everything
# is there already.
install_packages() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f '${Status}\n' "$package" 2>/dev/null | grep -q '^install ok installed$' \
            || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return
    local as_root=()
    if [ "$(id -u)" != 0 ]; then
        if command -v sudo >/dev/null; then
            as_root=(sudo)
        else
            echo "These Debian packages are missing: ${missing[*]}" >&2
            echo "Install them as root (apt-get install ${missing[*]}), then run this again." >&2
            exit 1
        fi
    fi
    echo "== Installing Debian packages: ${missing[*]}"
    "${as_root[@]}" apt-get update -qq
    # apt's own progress, a line at every tenth of the download and of the
    # installation, instead of a line for each of some hundred packages.
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends -o APT::Status-Fd=3 "${missing[@]}" \
        3>&1 >/dev/null | awk -F: '
            $1 == "dlstatus" || $1 == "pmstatus" {
                step = int($3 / 10) * 10
                if (!((($1) step) in shown)) {
                    shown[($1) step] = 1
                    printf "   %s %3d%%\n", $1 == "dlstatus" ? "downloaded" : "installed ", step
                    fflush()
                }
            }'
    [ "${PIPESTATUS[0]}" = 0 ] || { echo "apt-get could not install: ${missing[*]}" >&2; exit 1; }
}

# The build's tools (Qt's moc, uic and rcc) need characters in UTF-8, and
# say so in an environment without a locale (a bare login, CI): C.UTF-8,
# which every Debian has, where nothing else is set.
if [ "$(LC_ALL=${LC_ALL:-} locale charmap 2>/dev/null)" != UTF-8 ]; then
    if [ -n "${LC_ALL:-}" ]; then export LC_ALL=C.UTF-8; else export LC_CTYPE=C.UTF-8; fi
fi

# Both scripts configure the build alike, through a preset of
# CMakePresets.json, so that neither undoes the other's build; each then
# builds what it needs.
configure() {
    local preset=${1:-default}
    echo "== Configuring with the preset '$preset'"
    (cd "$root" && cmake --preset "$preset" >/dev/null)
}
