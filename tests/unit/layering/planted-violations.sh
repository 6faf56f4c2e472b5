#!/usr/bin/env bash
# Plants one layering violation at a time in a copy of the sources and requires the guards to
# refuse each, and to pass the tree as it is.
set -uo pipefail
root="$1"
cmake_command="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
passed=0
failed=0

expect() {
    local what="$1" wanted="$2" status="$3"
    if [[ "$wanted" == refused && "$status" -ne 0 ]] || [[ "$wanted" == accepted && "$status" -eq 0 ]]; then
        passed=$((passed + 1))
    else
        printf 'FAILED: %s should be %s (exit %s)\n' "$what" "$wanted" "$status"
        failed=$((failed + 1))
    fi
}

# The source guard, on a fresh copy with one line added to one file.
check_planted() {
    local what="$1" file="$2" line="$3" copy="$work/copy"
    rm -rf "$copy"
    mkdir -p "$copy"
    cp -r "$root/src" "$copy/src"
    if [[ -n "$file" ]]; then printf '%s\n' "$line" >>"$copy/src/$file"; fi
    "$root/scripts/check-layers" "$copy" 2>"$work/check.log"
    local status=$?
    expect "$what" "$([[ -n "$file" ]] && echo refused || echo accepted)" "$status"
}

check_planted "the tree as it is" "" ""
check_planted "an include of another screen's header" screens/home/HomeViewModel.cpp \
    '#include "screens/history/HistoryViewModel.h"'
check_planted "an import of another screen's QML module" screens/home/HomeView.qml 'import Quendra.Screens.History'
check_planted "a screen naming another screen's type" screens/settings/SettingsViewModel.h 'class HomeViewModel;'
check_planted "a library below the screens naming a screen's type" ui/RootViewModel.h 'class HistoryViewModel;'
check_planted "a service naming a screen's type" services/API.cpp 'void open(ImagePreviewViewModel*);'

# The link guard, in a small project made of the project's own CMake functions: a screen that
# reaches another screen through a later target_link_libraries, directly or through a library.
configure_links() {
    local what="$1" wanted="$2" extra="$3" project="$work/links"
    rm -rf "$project"
    mkdir -p "$project"
    printf 'int unused() { return 0; }\n' >"$project/unused.cpp"
    cat >"$project/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(layering LANGUAGES CXX)
include("$root/cmake/QuendraTargets.cmake")
quendra_library(quendra_screen_first SOURCES unused.cpp)
quendra_library(quendra_screen_second SOURCES unused.cpp)
quendra_library(quendra_middle SOURCES unused.cpp)
$extra
quendra_check_screen_links()
CMAKE
    "$cmake_command" -S "$project" -B "$project/build" >"$work/configure.log" 2>&1
    local status=$?
    expect "$what" "$wanted" "$status"
    if [[ "$wanted" == refused ]] && ! grep -q "reaches the screen library quendra_screen_second" "$work/configure.log"; then
        printf 'FAILED: %s: the refusal does not name the screen reached\n' "$what"
        failed=$((failed + 1))
    fi
}

configure_links "screens linking libraries below them" accepted \
    'target_link_libraries(quendra_screen_first PRIVATE quendra_middle)'
configure_links "a screen linking another screen" refused \
    'target_link_libraries(quendra_screen_first PRIVATE quendra_screen_second)'
configure_links "a screen reaching another through a library" refused \
    'target_link_libraries(quendra_middle PUBLIC quendra_screen_second)
target_link_libraries(quendra_screen_first PRIVATE $<LINK_ONLY:quendra_middle>)'

echo "$passed passed, $failed failed"
((failed == 0))
