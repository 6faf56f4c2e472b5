# Shared settings for the project's own targets.

function(quendra_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    if(QUENDRA_WARNINGS_AS_ERRORS)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# A screen asks for another through navigation's ScreenRequests, never by linking it.
function(quendra_refuse_screen_links target)
    if(NOT target MATCHES "^quendra_screen_")
        return()
    endif()
    foreach(lib IN LISTS ARGN)
        if(lib MATCHES "^quendra_screen_")
            message(FATAL_ERROR "${target} links the screen library ${lib}; "
                "ask for that screen through ScreenRequests instead")
        endif()
    endforeach()
endfunction()

# quendra_library(<target> SOURCES ... [LIBS ...])
# A plain static library of our own code.
function(quendra_library target)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    quendra_refuse_screen_links(${target} ${ARG_LIBS})
    add_library(${target} STATIC ${ARG_SOURCES})
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${target} PUBLIC ${ARG_LIBS})
    quendra_warnings(${target})
endfunction()

# quendra_qml_module(<target> URI <uri> [DEPENDENCIES <uri> ...] [SOURCES ...] [QML_FILES ...] [RESOURCES ...]
#                    [LIBS ...])
# A static library that is also a QML module. Executables link <target>plugin and import it
# with Q_IMPORT_QML_PLUGIN(<uri with dots as underscores>Plugin). DEPENDENCIES names the QML
# modules whose types its C++ types use (QtQuick always), so the tools can resolve them.
function(quendra_qml_module target)
    cmake_parse_arguments(ARG "" "URI" "SOURCES;QML_FILES;RESOURCES;LIBS;DEPENDENCIES" ${ARGN})
    quendra_refuse_screen_links(${target} ${ARG_LIBS})
    qt_add_library(${target} STATIC)
    string(REPLACE "." "/" module_path "${ARG_URI}")
    qt_add_qml_module(${target}
        URI ${ARG_URI}
        VERSION 1.0
        OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/qml/${module_path}"
        RESOURCE_PREFIX /qt/qml
        DEPENDENCIES QtQuick ${ARG_DEPENDENCIES}
        SOURCES ${ARG_SOURCES}
        QML_FILES ${ARG_QML_FILES}
        RESOURCES ${ARG_RESOURCES})
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src" "${CMAKE_CURRENT_SOURCE_DIR}")
    target_link_libraries(${target} PUBLIC Qt6::Qml Qt6::Quick ${ARG_LIBS})
    quendra_warnings(${target})
    set_property(GLOBAL APPEND PROPERTY QUENDRA_QML_PLUGINS ${target}plugin)
    string(REPLACE "." "_" plugin_class "${ARG_URI}Plugin")
    set_property(GLOBAL APPEND PROPERTY QUENDRA_QML_PLUGIN_CLASSES ${plugin_class})
endfunction()

# Links every QML module defined so far into <target> and generates
# "QuendraQmlPlugins.h" with their static imports; include it once in that target.
function(quendra_import_qml_plugins target)
    get_property(plugins GLOBAL PROPERTY QUENDRA_QML_PLUGINS)
    get_property(classes GLOBAL PROPERTY QUENDRA_QML_PLUGIN_CLASSES)
    target_link_libraries(${target} PRIVATE ${plugins})
    set(content "#pragma once\n#include <QtQml/qqmlextensionplugin.h>\n")
    foreach(class IN LISTS classes)
        string(APPEND content "Q_IMPORT_QML_PLUGIN(${class})\n")
    endforeach()
    set(dir "${CMAKE_CURRENT_BINARY_DIR}/${target}_qmlplugins")
    file(GENERATE OUTPUT "${dir}/QuendraQmlPlugins.h" CONTENT "${content}")
    target_include_directories(${target} PRIVATE "${dir}")
endfunction()
