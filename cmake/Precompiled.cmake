# Precompiled headers. Nine in ten units include the same standard library headers through the
# engine's core (about 100,000 preprocessed lines: most of a small component's compile time), and
# every test also parses GoogleTest and the JSON library. Each set is compiled once per build and
# reused by every target of its kind, so a unit pays for its own code only.
#
# The sets hold outside headers only: what a unit of ours includes is still up to the unit, and
# tools/check_headers.py compiles every header alone without them. The product's set leaves the
# JSON library out, so components keep seeing its forward declarations only.
# RW_PCH=OFF builds without them (to see a unit's true weight).
option(RW_PCH "Precompile the outside headers every unit includes" ON)

set(RW_PCH_PRODUCT_HEADERS
  <algorithm> <array> <atomic> <chrono> <cmath> <coroutine> <cstddef> <cstdint> <cstring>
  <exception> <filesystem> <fstream> <functional> <limits> <map> <memory> <mutex> <optional>
  <random> <set> <stdexcept> <string> <string_view> <system_error> <typeindex> <unordered_map>
  <unordered_set> <utility> <variant> <vector>)

# rw_test_options(TARGET): a test program's own code is glue around the code it tests, which keeps
# the build's optimisation in its libraries; -O1 compiles it in about 70% of the time -O3 takes
# (and is what AddressSanitizer advises for the sanitizer build). A Debug build stays at -O0.
function(rw_test_options target)
  target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O1>)
endfunction()

if(RW_PCH)
  # A set is only used by a unit whose command line defines the same system macros (every unit
  # has -pthread, see the root CMakeLists.txt); the tests' set gets the definitions rw_test gives.
  file(WRITE ${PROJECT_BINARY_DIR}/pch/empty.cpp "")
  add_library(rw_pch_product OBJECT ${PROJECT_BINARY_DIR}/pch/empty.cpp)
  target_precompile_headers(rw_pch_product PRIVATE ${RW_PCH_PRODUCT_HEADERS})
endif()
# The web page builds no tests.
if(RW_PCH AND NOT RW_WEB)
  add_library(rw_pch_test OBJECT ${PROJECT_BINARY_DIR}/pch/empty.cpp)
  target_link_libraries(rw_pch_test PRIVATE GTest::gtest nlohmann_json::nlohmann_json)
  target_compile_definitions(rw_pch_test PRIVATE RW_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                                 RW_BINARY_DIR="${PROJECT_BINARY_DIR}")
  rw_test_options(rw_pch_test)
  target_precompile_headers(rw_pch_test PRIVATE ${RW_PCH_PRODUCT_HEADERS} <gtest/gtest.h>
                                                <nlohmann/json.hpp>)
endif()

# rw_use_pch(TARGET KIND): TARGET's units start from the KIND set (product or test).
function(rw_use_pch target kind)
  if(RW_PCH)
    target_precompile_headers(${target} REUSE_FROM rw_pch_${kind})
  endif()
endfunction()
