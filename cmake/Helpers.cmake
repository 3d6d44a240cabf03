# rw_library(NAME SOURCES ... DEPS ...): one library per module, include root at the repository;
# a module of headers only gives no SOURCES.
function(rw_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_SOURCES)
    # Headers only: an interface library that carries the include root and what it links.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  rw_use_pch(${name} product)
endfunction()

# rw_test(NAME SOURCES ... DEPS ...): a GoogleTest program registered with CTest.
# Tests run with the repository as working directory so fixture paths are stable, started by
# CTest or by hand from anywhere (rw_test_in_source, tests/support/RunFromSource.cpp).
function(rw_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} rw_test_in_source GTest::gtest GTest::gtest_main
                                        Threads::Threads)
  target_compile_definitions(${name} PRIVATE RW_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             RW_BINARY_DIR="${PROJECT_BINARY_DIR}")
  rw_test_options(${name})
  rw_use_pch(${name} test)
  include(GoogleTest)
  # NO_PRETTY_VALUES: names come from the suites' own name generators, never from printed
  # parameter bytes, so they read as the case and stay the same from build to build.
  gtest_discover_tests(${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} NO_PRETTY_VALUES
                       PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy"
                       DISCOVERY_TIMEOUT 60)
endfunction()

# rw_bench(NAME SOURCES ... DEPS ...): a Google Benchmark program; built, never run by ctest.
function(rw_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE RW_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  rw_use_pch(${name} product)
endfunction()
