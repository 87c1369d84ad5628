# Shared by scripts/run and scripts/test: what the project needs from Debian, and the builds.
# Sourced, not run.

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
JOBS=$(nproc 2>/dev/null || echo 2)

PACKAGES=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev libgl-dev qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
    libfribidi-dev libsqlite3-dev
    libgtest-dev libbenchmark-dev zlib1g-dev liblz4-dev
    clang libclang-rt-14-dev clang-format
    culmus fonts-dejavu-core
    xvfb xdotool imagemagick xclip libreoffice-writer-nogui openbox
    scdoc librsvg2-bin file man-db bsdextrautils dpkg-dev lintian
    desktop-file-utils appstream libxml2-utils shared-mime-info libglib2.0-bin
    at-spi2-core python3-pyatspi dbus-daemon
)

# Installs the missing packages when root; otherwise prints the command and stops.
ensure_packages() {
    local missing=() p
    for p in "${PACKAGES[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [[ ${#missing[@]} -eq 0 ]] && return 0
    if [[ $(id -u) -eq 0 ]]; then
        echo "Installing: ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
    else
        echo "These packages are missing. Install them with:"
        echo "  sudo apt-get install -y ${missing[*]}"
        exit 1
    fi
}

# build_tree DIR [cmake options...]: configures once, then builds everything. A compiler cache,
# where the machine has one, makes a second tree of the same sources a matter of seconds.
build_tree() {
    local dir=$1
    shift
    if [[ ! -f $dir/build.ninja ]]; then
        local launcher=()
        command -v ccache >/dev/null &&
            launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
        cmake -S "$ROOT" -B "$dir" -G Ninja "$@" "${launcher[@]}" || return 1
    fi
    cmake --build "$dir" -j "$JOBS"
}
