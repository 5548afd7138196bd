# Debian packages the build, the program and its tests need; sourced by scripts/run and scripts/test.
VONTREL_PACKAGES=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-qpa-plugins libgl-dev
    # the plot saved as SVG
    qt6-svg-dev
    fonts-liberation fonts-dejavu-core
    desktop-file-utils
    clang libclang-rt-14-dev
    clang-format clang-tidy
    # the end-to-end accessibility test: a virtual display, D-Bus, the AT-SPI bus, pyatspi
    xvfb dbus at-spi2-core python3-pyatspi
    # Solve: units (UDUNITS-2, with its database) and root finding (Boost.Math, header-only)
    libudunits2-dev libboost-dev
    # Solve's test under a decimal comma: the German and French locales (made below)
    locales
)

# Locales the tests run under, generated when missing.
VONTREL_LOCALES=(de_DE.UTF-8 fr_FR.UTF-8)

make_missing_locales() {
    local missing=()
    for l in "${VONTREL_LOCALES[@]}"; do
        locale -a 2>/dev/null | grep -qix "${l/UTF-8/utf8}" || missing+=("$l")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Generating locales: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    for l in "${missing[@]}"; do
        "${sudo[@]}" sed -i "s/^# *\(${l} UTF-8\)/\1/" /etc/locale.gen
        grep -q "^${l} UTF-8" /etc/locale.gen || echo "${l} UTF-8" | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
    done
    "${sudo[@]}" locale-gen >/dev/null
}

install_missing_packages() {
    local missing=()
    for p in "${VONTREL_PACKAGES[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
    done
    if [ ${#missing[@]} -eq 0 ]; then
        make_missing_locales
        return 0
    fi
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
    make_missing_locales
}
