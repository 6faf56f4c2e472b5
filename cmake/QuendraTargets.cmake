# Shared settings for the project's own targets.

function(quendra_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    if(QUENDRA_WARNINGS_AS_ERRORS)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# A screen asks for another through navigation's ScreenRequests, never by linking it. Each
# screen library is recorded here; quendra_check_screen_links() walks what each one links.
function(quendra_register_screen target)
    if(target MATCHES "^quendra_screen_")
        set_property(GLOBAL APPEND PROPERTY QUENDRA_SCREEN_TARGETS ${target})
    endif()
endfunction()

# The screen library that <name> is, or that Qt made for it (its plugin, QML cache and resource
# targets); empty when it belongs to no screen.
function(quendra_screen_owning name out)
    get_property(screens GLOBAL PROPERTY QUENDRA_SCREEN_TARGETS)
    set(owner "")
    foreach(screen IN LISTS screens)
        if(name STREQUAL screen OR name MATCHES "^${screen}(_|plugin)")
            set(owner ${screen})
        endif()
    endforeach()
    set(${out} "${owner}" PARENT_SCOPE)
endfunction()

# The targets <target> links, directly and through what they link, by any means
# (target_link_libraries anywhere, LIBS, generator expressions such as $<LINK_ONLY:...>).
function(quendra_linked_targets target out)
    set(pending ${target})
    set(seen "")
    while(pending)
        list(POP_FRONT pending current)
        foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
            get_target_property(links ${current} ${property})
            if(NOT links)
                continue()
            endif()
            string(REGEX MATCHALL "[A-Za-z0-9_.+-]+(::[A-Za-z0-9_.+-]+)?" names "${links}")
            foreach(name IN LISTS names)
                if(TARGET ${name} AND NOT name IN_LIST seen)
                    list(APPEND seen ${name})
                    list(APPEND pending ${name})
                endif()
            endforeach()
        endforeach()
    endwhile()
    set(${out} "${seen}" PARENT_SCOPE)
endfunction()

# Fails the configure step when a screen library reaches another screen's library.
function(quendra_check_screen_links)
    get_property(screens GLOBAL PROPERTY QUENDRA_SCREEN_TARGETS)
    foreach(screen IN LISTS screens)
        quendra_linked_targets(${screen} linked)
        foreach(name IN LISTS linked)
            quendra_screen_owning(${name} owner)
            if(owner AND NOT owner STREQUAL screen)
                message(FATAL_ERROR "${screen} reaches the screen library ${owner} (through ${name}); "
                    "ask for that screen through ScreenRequests instead")
            endif()
        endforeach()
    endforeach()
endfunction()

# quendra_library(<target> SOURCES ... [LIBS ...])
# A plain static library of our own code.
function(quendra_library target)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${target} STATIC ${ARG_SOURCES})
    quendra_register_screen(${target})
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
    qt_add_library(${target} STATIC)
    quendra_register_screen(${target})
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
