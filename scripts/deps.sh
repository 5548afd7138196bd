# Debian packages the build, the program and its tests need; sourced by scripts/run and scripts/test.
VONTREL_PACKAGES=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-qpa-plugins libgl-dev
    fonts-liberation fonts-dejavu-core
    desktop-file-utils
    clang libclang-rt-14-dev
    clang-format clang-tidy
    # the end-to-end accessibility test: a virtual display, D-Bus, the AT-SPI bus, pyatspi
    xvfb dbus at-spi2-core python3-pyatspi
    # Solve: units (UDUNITS-2, with its database) and root finding (Boost.Math, header-only)
    libudunits2-dev libboost-dev
)

install_missing_packages() {
    local missing=()
    for p in "${VONTREL_PACKAGES[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
