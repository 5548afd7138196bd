cmake_minimum_required(VERSION 3.25)
# Installs the build into a fresh prefix and checks that the program, its menu entry and its
# icons land where the desktop looks for them.
#   cmake -DBUILD_DIR=<build> -DPREFIX=<folder> -DICON_SIZES=16,22,... -P check_install.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
    RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

foreach(path bin/vontrel share/applications/vontrel.desktop
             share/icons/hicolor/scalable/apps/vontrel.svg)
    if(NOT EXISTS "${PREFIX}/${path}")
        message(FATAL_ERROR "not installed: ${path}")
    endif()
endforeach()

# Each PNG holds the size its folder names (width and height stand at bytes 16 to 23).
string(REPLACE "," ";" ICON_SIZES "${ICON_SIZES}")
foreach(size ${ICON_SIZES})
    set(png "${PREFIX}/share/icons/hicolor/${size}x${size}/apps/vontrel.png")
    if(NOT EXISTS "${png}")
        message(FATAL_ERROR "not installed: ${png}")
    endif()
    file(READ "${png}" header OFFSET 16 LIMIT 8 HEX)
    math(EXPR expected "${size}" OUTPUT_FORMAT HEXADECIMAL)
    string(SUBSTRING "${expected}" 2 -1 digits)
    string(LENGTH "${digits}" length)
    math(EXPR pad "8 - ${length}")
    string(REPEAT "0" ${pad} zeros)
    string(TOLOWER "${zeros}${digits}${zeros}${digits}" expected)
    if(NOT header STREQUAL expected)
        message(FATAL_ERROR "${png}: header ${header}, expected ${expected}")
    endif()
endforeach()

file(STRINGS "${PREFIX}/share/applications/vontrel.desktop" entry)
foreach(line "Exec=vontrel" "Icon=vontrel" "Type=Application")
    if(NOT line IN_LIST entry)
        message(FATAL_ERROR "menu entry lacks ${line}")
    endif()
endforeach()

find_program(VALIDATE desktop-file-validate REQUIRED)
execute_process(COMMAND "${VALIDATE}" "${PREFIX}/share/applications/vontrel.desktop"
    RESULT_VARIABLE result OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(NOT result EQUAL 0 OR NOT said STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate: ${said}")
endif()
message(STATUS "installed into ${PREFIX}")
