# Shared steps of scripts/run and scripts/test. Source it; do not run it.
set -euo pipefail

QUENDRA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
QUENDRA_BUILD_DIR="${QUENDRA_BUILD_DIR:-$QUENDRA_ROOT/build}"

# What building and running the application needs (the test and benchmark libraries included:
# the default configuration builds them).
QUENDRA_RUN_PACKAGES=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-declarative-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
    qt6-svg-dev qt6-multimedia-dev qt6-shadertools-dev qt6-shader-baker libqt6sql6-sqlite libqt6svg6
    qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
    qml6-module-qtquick-window qml6-module-qtquick-templates qml6-module-qtquick-dialogs
    qml6-module-qtquick-shapes qml6-module-qtqml qml6-module-qtqml-workerscript qml6-module-qtqml-models
    qml6-module-qt-labs-platform qml6-module-qttest
    qml6-module-qtmultimedia qml6-module-qt-labs-folderlistmodel
    qcoro-qt6-dev nlohmann-json3-dev libcpp-httplib-dev libsecret-1-dev libpcre2-dev libjpeg62-turbo-dev libsqlite3-dev
    libgtest-dev libgmock-dev libbenchmark-dev libgl-dev libx11-dev libxkbcommon-dev
    xvfb xauth fonts-noto-color-emoji
)
# What the tests, the fuzzers, the format check and the benchmarks need on top.
QUENDRA_TEST_PACKAGES=(
    libsecret-tools gnome-keyring dbus dbus-x11 at-spi2-core sqlite3
    clang clang-format libclang-rt-14-dev python3-pil python3-numpy qt6-declarative-dev-tools xclip
)

quendra_say() { printf '==> %s\n' "$*"; }

# Installs those of the named Debian packages that are missing; one apt-get update first, only
# when something is missing.
quendra_install_packages() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    if ((${#missing[@]} == 0)); then
        return
    fi
    quendra_say "Installing ${#missing[@]} missing packages: ${missing[*]}"
    local sudo=()
    if [[ $(id -u) -ne 0 ]]; then sudo=(sudo); fi
    # sudo resets the environment: the variable goes through env.
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# The fonts come from the npm registry. An npm already on the machine is used as it is (a Node.js
# from elsewhere brings its own); otherwise Debian's Node.js and npm are installed.
quendra_install_npm() {
    if ! command -v npm >/dev/null; then
        quendra_install_packages nodejs npm
    fi
}

# The value of a variable in the build's CMake cache; empty when the build is not configured.
quendra_cache_value() {
    local build="$1" name="$2"
    sed -n "s/^$name:[A-Z]*=//p" "$build/CMakeCache.txt" 2>/dev/null
}

# Configures a build folder when it is not configured yet or when its build type or the
# warnings-as-errors switch (on under CI) changed since. Extra arguments go to cmake.
quendra_configure() {
    local build="$1" build_type="$2"
    shift 2
    local werror=OFF
    if [[ "${CI:-}" == "true" ]]; then werror=ON; fi
    if [[ -f "$build/build.ninja" ]] \
        && [[ "$(quendra_cache_value "$build" CMAKE_BUILD_TYPE)" == "$build_type" ]] \
        && [[ "$(quendra_cache_value "$build" QUENDRA_WARNINGS_AS_ERRORS)" == "$werror" ]]; then
        return
    fi
    quendra_say "Configuring $build ($build_type, warnings as errors $werror)"
    quendra_install_npm
    cmake -S "$QUENDRA_ROOT" -B "$build" -G Ninja \
        -DCMAKE_BUILD_TYPE="$build_type" -DQUENDRA_WARNINGS_AS_ERRORS="$werror" "$@" >/dev/null
}

# Configures and builds the project, or only the given targets.
quendra_build() {
    quendra_configure "$QUENDRA_BUILD_DIR" Release
    quendra_say "Building"
    local targets=()
    if (($# > 0)); then targets=(--target "$@"); fi
    cmake --build "$QUENDRA_BUILD_DIR" --parallel "$(nproc)" "${targets[@]}"
}

# Copies the fonts the main build fetched into another build folder, so that its configure step
# need not fetch them again.
quendra_reuse_fonts() {
    local other_build="$1" tarball
    for tarball in "$QUENDRA_BUILD_DIR"/fonts/*.tgz; do
        [[ -f "$tarball" ]] || continue
        if [[ ! -f "$other_build/fonts/$(basename "$tarball")" ]]; then
            mkdir -p "$other_build/fonts"
            cp "$tarball" "$other_build/fonts/"
        fi
    done
}

# Fails when a tracked C++ file does not match the checked-in .clang-format.
quendra_check_format() {
    local files=()
    if git -C "$QUENDRA_ROOT" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        mapfile -t files < <(git -C "$QUENDRA_ROOT" ls-files '*.cpp' '*.h')
    else
        mapfile -t files < <(cd "$QUENDRA_ROOT" && find src tests tools bench fuzz -name '*.cpp' -o -name '*.h')
    fi
    (cd "$QUENDRA_ROOT" && clang-format --dry-run --Werror "${files[@]}")
}

# Lints the QML of every module (the build's all_qmllint target) and fails on any warning.
# qmllint exits non-zero on a warning; its messages are shown, without the build's own lines.
quendra_check_qml() {
    local log status=0
    log="$(mktemp)"
    cmake --build "$QUENDRA_BUILD_DIR" --target all_qmllint -- -k 0 >"$log" 2>&1 || status=$?
    if ((status != 0)) || grep -q '^Warning' "$log"; then
        grep -vE '^\[[0-9]+/[0-9]+\] |^ninja: ' "$log" || true
        quendra_say "qmllint: $(grep -c '^Warning' "$log" || true) warnings"
        status=1
    fi
    rm -f "$log"
    return "$status"
}

# Fails when a GoogleTest source under tests/ uses a Qt Test assertion: inside a GoogleTest
# program those return from the calling function without failing the test. Qt Test programs
# (those with a QTEST_MAIN-style or Qt Quick Test main) and QML files may use them.
quendra_check_test_assertions() (
    local files=() file offenders=()
    if git -C "$QUENDRA_ROOT" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        mapfile -t files < <(git -C "$QUENDRA_ROOT" ls-files 'tests/*.cpp' 'tests/*.h')
    else
        mapfile -t files < <(cd "$QUENDRA_ROOT" && find tests -name '*.cpp' -o -name '*.h')
    fi
    cd "$QUENDRA_ROOT" || return
    for file in "${files[@]}"; do
        if grep -qE '\b(QTEST_(APPLESS_|GUILESS_)?MAIN|QUICK_TEST_(MAIN|MAIN_WITH_SETUP))\b' "$file"; then
            continue
        fi
        if grep -nHE '\b(QVERIFY[A-Z0-9_]*|QCOMPARE[A-Z0-9_]*|QTRY_[A-Z0-9_]+|QFAIL|QSKIP|QEXPECT_FAIL)[[:space:]]*\(' \
            "$file"; then
            offenders+=("$file")
        fi
    done
    ((${#offenders[@]} == 0))
)

# Runs ctest in a build folder inside a private D-Bus session with an unlocked keyring whose files
# live in a throw-away folder, so the secure-store tests talk to a real Secret Service. Tests that
# look at pixels start their own virtual X display (see tests/CMakeLists.txt). Extra arguments
# go to ctest.
quendra_ctest_in_session() {
    local build="$1"
    shift
    local session_dir status=0
    session_dir="$(mktemp -d)"
    chmod 700 "$session_dir"
    mkdir -p "$session_dir/runtime" "$session_dir/data"
    chmod 700 "$session_dir/runtime"
    XDG_RUNTIME_DIR="$session_dir/runtime" XDG_DATA_HOME="$session_dir/data" QT_QPA_PLATFORM=offscreen \
        QUENDRA_REQUIRE_SECRET_SERVICE=1 \
        dbus-run-session -- bash -c '
            printf "quendra-test-keyring" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
            build="$1"; shift
            cd "$build" && ctest --output-on-failure --parallel "$(nproc)" "$@"
        ' bash "$build" "$@" || status=$?
    rm -rf "$session_dir"
    return "$status"
}
