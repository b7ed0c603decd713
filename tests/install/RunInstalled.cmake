# Installs the build into a fresh prefix, puts the installed-program test
# beside the installed program and runs it from there.
#   -DBUILD_DIR=<build tree> -DPREFIX=<prefix> -DPROBE=<test program>
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install into ${PREFIX} failed: ${result}")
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
