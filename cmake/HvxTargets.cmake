# Each source folder is a library of its own, so that a folder builds and
# tests against only the folders it depends on. The libraries form a one-way
# stack: a library links only libraries made before it, below it, so that an
# arrow back up stops the configuration. Each library records the source
# folders its sources may include (its own and those of every library below
# it that it links); the include check (tests/layers) reads them.
function(hvx_folder_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;EXCLUDE;LIBS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB found CONFIGURE_DEPENDS
         ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/src/${dir}/*.h)
    list(APPEND sources ${found})
  endforeach()
  foreach(pattern IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  set(reachable ${ARG_DIRS})
  foreach(lib IN LISTS ARG_LIBS)
    if(NOT lib MATCHES "^hvx_")
      continue()
    endif()
    if(NOT TARGET ${lib})
      message(FATAL_ERROR "${name} links ${lib}, which is not below it: a folder library links only "
                          "the libraries made before it (src/CMakeLists.txt lists them lowest first).")
    endif()
    get_target_property(below ${lib} HVX_REACHABLE_DIRS)
    list(APPEND reachable ${below})
  endforeach()
  list(REMOVE_DUPLICATES reachable)
  if(sources MATCHES "\\.cpp(;|$)")
    add_library(${name} STATIC ${sources})
    set(scope PUBLIC)
  else()
    # A folder of headers only has nothing to compile: an interface library
    # hands on its include folder and links like any other.
    add_library(${name} INTERFACE ${sources})
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope} ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} ${scope} ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES HVX_DIRS "${ARG_DIRS}" HVX_REACHABLE_DIRS "${reachable}")
  set_property(GLOBAL APPEND PROPERTY HVX_FOLDER_LIBRARIES ${name})
endfunction()

# Writes the include rules of every folder library to `file`, one line a
# folder: "<folder>=<the folders it may include, comma-separated>".
function(hvx_write_include_rules file)
  get_property(libraries GLOBAL PROPERTY HVX_FOLDER_LIBRARIES)
  set(rules "")
  foreach(lib IN LISTS libraries)
    get_target_property(dirs ${lib} HVX_DIRS)
    get_target_property(reachable ${lib} HVX_REACHABLE_DIRS)
    string(REPLACE ";" "," reachable "${reachable}")
    foreach(dir IN LISTS dirs)
      string(APPEND rules "${dir}=${reachable}\n")
    endforeach()
  endforeach()
  file(WRITE ${file} "${rules}")
endfunction()

# One test program per test folder; it runs under CTest on the offscreen platform.
function(hvx_test_folder dir)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp
       ${CMAKE_SOURCE_DIR}/tests/${dir}/*.h)
  if(NOT sources)
    return()
  endif()
  string(REPLACE "/" "_" target "test_${dir}")
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE hvx_test_main ${ARG_LIBS} GTest::gtest Qt6::Test)
  # Header-only helpers of tests/support (a new project, special files) serve
  # the pure folders' tests too, without the support library's windows.
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${target} PRIVATE
      HVX_SOURCE_DIR="${CMAKE_SOURCE_DIR}" HVX_BINARY_DIR="${CMAKE_BINARY_DIR}")
  add_test(NAME ${target} COMMAND ${target})
  # LeakSanitizer on for every test program, the windows' ones included: Qt's
  # own allocations on the offscreen platform are freed or still reachable at
  # exit, so a reported leak is ours. The time limit only stops a program
  # that hangs: the link tests take over three minutes on a loaded machine.
  set_tests_properties(${target} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1"
      TIMEOUT 1200)
endfunction()
