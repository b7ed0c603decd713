# Installs the build into a fresh prefix, puts the installed-program test
# beside the installed program and runs it from there.
#   -DBUILD_DIR=<build tree> -DPREFIX=<prefix> -DPROBE=<test program>
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install into ${PREFIX} failed: ${result}")
endif()

# The menu entry: where the desktop looks for it, accepted by
# desktop-file-validate, and naming an installed program and icon.
set(entry ${PREFIX}/share/applications/hvx-config.desktop)
set(icon ${PREFIX}/share/icons/hicolor/scalable/apps/hvx-config.svg)
foreach(file IN ITEMS ${entry} ${icon} ${PREFIX}/bin/hvx-config)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(NOT DESKTOP_FILE_VALIDATE)
  message(FATAL_ERROR "desktop-file-validate is missing (bash scripts/install-deps.sh test installs it)")
endif()
execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${entry}
                RESULT_VARIABLE result OUTPUT_VARIABLE told ERROR_VARIABLE told)
if(NOT result EQUAL 0 OR NOT told STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate ${entry}: ${told}")
endif()
file(STRINGS ${entry} exec REGEX "^Exec=")
file(STRINGS ${entry} icon_name REGEX "^Icon=")
if(NOT exec MATCHES "^Exec=hvx-config( |$)" OR NOT icon_name STREQUAL "Icon=hvx-config")
  message(FATAL_ERROR "the menu entry names another program or icon: ${exec} ${icon_name}")
endif()

file(COPY ${PROBE} DESTINATION ${PREFIX}/bin)
get_filename_component(probe_name ${PROBE} NAME)
execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
                        ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
                        ${PREFIX}/bin/${probe_name}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the installed program's test failed: ${result}")
endif()
