# Shared steps of scripts/run and scripts/test. Source it; do not run it.
set -euo pipefail

QUENDRA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
QUENDRA_BUILD_DIR="${QUENDRA_BUILD_DIR:-$QUENDRA_ROOT/build}"

QUENDRA_PACKAGES=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-declarative-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
    qt6-svg-dev qt6-multimedia-dev qt6-5compat-dev libqt6sql6-sqlite libqt6svg6
    qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
    qml6-module-qtquick-window qml6-module-qtquick-templates qml6-module-qtquick-dialogs
    qml6-module-qtquick-shapes qml6-module-qtqml qml6-module-qtqml-workerscript qml6-module-qtqml-models
    qml6-module-qt-labs-platform qml6-module-qt5compat-graphicaleffects qml6-module-qttest
    qml6-module-qtmultimedia qml6-module-qt-labs-folderlistmodel
    qcoro-qt6-dev nlohmann-json3-dev libcpp-httplib-dev libsecret-1-dev libpcre2-dev
    libgtest-dev libgmock-dev libbenchmark-dev libgl-dev libxkbcommon-dev
    libsecret-tools gnome-keyring dbus dbus-x11 xvfb xauth sqlite3
    fonts-noto-color-emoji clang libclang-rt-14-dev python3-pil python3-numpy
)

quendra_say() { printf '==> %s\n' "$*"; }

# Installs the Debian packages that are missing; one apt-get update first, only when needed.
quendra_install_packages() {
    local missing=()
    local package
    for package in "${QUENDRA_PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    if ((${#missing[@]} == 0)); then
        return
    fi
    quendra_say "Installing ${#missing[@]} missing packages: ${missing[*]}"
    local sudo=""
    if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# The fonts come from the npm registry; the machine's own Node.js provides npm.
quendra_require_npm() {
    if ! command -v npm >/dev/null; then
        echo "npm is required to fetch the fonts; install Node.js with npm first" >&2
        exit 1
    fi
}

# Configures (once) and builds the project; the fonts are fetched by the configure step.
quendra_build() {
    quendra_require_npm
    local werror=OFF
    if [[ "${CI:-}" == "true" ]]; then werror=ON; fi
    if [[ ! -f "$QUENDRA_BUILD_DIR/build.ninja" ]]; then
        quendra_say "Configuring in $QUENDRA_BUILD_DIR"
        cmake -S "$QUENDRA_ROOT" -B "$QUENDRA_BUILD_DIR" -G Ninja \
            -DCMAKE_BUILD_TYPE=Release -DQUENDRA_WARNINGS_AS_ERRORS="$werror"
    fi
    quendra_say "Building"
    cmake --build "$QUENDRA_BUILD_DIR" --parallel "$(nproc)"
}
