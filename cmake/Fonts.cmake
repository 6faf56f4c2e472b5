# Fetches the Onest font faces from their npm package into the build tree
# and checks the tarball against the registry's integrity hash.
# Integrity: sha512-BJELCJFIZWmztzxvvzcQ5H6WXXnsdBgN/jhOQZkG4LQ+tYMqAZ6Z3Z7xe9yzbToe+Ul0RJ+hqPzAjkVJqvWVLg==
# The one place that names the version: the scripts copy whatever tarball a build fetched.
set(QUENDRA_FONT_VERSION 0.4.2)
set(QUENDRA_FONT_PACKAGE "@expo-google-fonts/onest@${QUENDRA_FONT_VERSION}")
set(QUENDRA_FONT_SHA512
    "04910b0891486569b3b73c6fbf3710e47e965d79ec74180dfe384e419906e0b43eb5832a019e99dd9ef17bdcb36d3a1ef94974449fa1a8fcc08e4549aaf5952e")
set(QUENDRA_FONT_DIR "${CMAKE_BINARY_DIR}/fonts")
set(QUENDRA_FONT_FACES 400Regular 500Medium 600SemiBold 700Bold 900Black)

set(_tarball "${QUENDRA_FONT_DIR}/expo-google-fonts-onest-${QUENDRA_FONT_VERSION}.tgz")
if(NOT EXISTS "${_tarball}")
    file(MAKE_DIRECTORY "${QUENDRA_FONT_DIR}")
    find_program(NPM_EXECUTABLE npm REQUIRED)
    execute_process(COMMAND "${NPM_EXECUTABLE}" pack "${QUENDRA_FONT_PACKAGE}" --silent
        WORKING_DIRECTORY "${QUENDRA_FONT_DIR}" RESULT_VARIABLE _npm_result OUTPUT_QUIET)
    if(NOT _npm_result EQUAL 0 OR NOT EXISTS "${_tarball}")
        message(FATAL_ERROR "Could not fetch ${QUENDRA_FONT_PACKAGE} with npm pack")
    endif()
endif()
file(SHA512 "${_tarball}" _actual_sha512)
if(NOT _actual_sha512 STREQUAL QUENDRA_FONT_SHA512)
    file(REMOVE "${_tarball}")
    message(FATAL_ERROR "${QUENDRA_FONT_PACKAGE}: integrity check failed")
endif()

set(QUENDRA_FONT_FILES "")
foreach(_face IN LISTS QUENDRA_FONT_FACES)
    set(_ttf "${QUENDRA_FONT_DIR}/package/${_face}/Onest_${_face}.ttf")
    if(NOT EXISTS "${_ttf}")
        file(ARCHIVE_EXTRACT INPUT "${_tarball}" DESTINATION "${QUENDRA_FONT_DIR}")
    endif()
    list(APPEND QUENDRA_FONT_FILES "${_ttf}")
endforeach()
set(QUENDRA_FONT_LICENSE "${QUENDRA_FONT_DIR}/package/LICENSE_FONT")
