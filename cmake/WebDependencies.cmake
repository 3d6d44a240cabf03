# The web build's libraries: static WebAssembly archives that tools/web-deps.sh made from Debian's
# source packages, under RW_WEB_PREFIX. They are named here by the same targets the native build
# finds, so no module's CMakeLists needs to know which build it is in. Archives are linked by path:
# a bare -lSDL2 would quietly switch on emscripten's downloading SDL port.
set(RW_WEB_PREFIX "" CACHE PATH "Prefix of the web libraries (tools/web-deps.sh prints it)")
if(NOT EXISTS "${RW_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "RW_WEB_PREFIX=\"${RW_WEB_PREFIX}\" holds no web libraries; run tools/web-deps.sh")
endif()

# The engine's HTTP and scene loading use worker threads; C++ exceptions carry load errors.
add_compile_options(-pthread -fexceptions)
# Standard headers that emscripten's libc++ 13 names differently (web/compat/).
# clang 14 finds the coroutine templates there and warns that it will stop looking in 15.
include_directories(SYSTEM ${PROJECT_SOURCE_DIR}/web/compat)
add_compile_options(-Wno-deprecated-experimental-coroutine)
# A routine hands over to the next by symmetric transfer, which clang compiles to a tail call;
# browsers run WebAssembly tail calls (Chrome 112, Firefox 121, Safari 18.2).
add_compile_options(-mtail-call)
add_link_options(-mtail-call)
add_link_options(-pthread -fexceptions)

function(rw_web_library target)
  cmake_parse_arguments(ARG "" "" "ARCHIVES;INCLUDES" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(paths)
  foreach(a IN LISTS ARG_ARCHIVES)
    list(APPEND paths "${RW_WEB_PREFIX}/lib/${a}")
  endforeach()
  set(includes "${RW_WEB_PREFIX}/include")
  foreach(i IN LISTS ARG_INCLUDES)
    list(APPEND includes "${RW_WEB_PREFIX}/include/${i}")
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${paths}"
                                             INTERFACE_INCLUDE_DIRECTORIES "${includes}")
endfunction()

add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
rw_web_library(SQLite::SQLite3 ARCHIVES libsqlite3.a)
rw_web_library(nlohmann_json::nlohmann_json)
rw_web_library(CLI11::CLI11)
rw_web_library(box2d::box2d ARCHIVES libbox2d.a)
rw_web_library(PkgConfig::SDL2 ARCHIVES libSDL2.a INCLUDES SDL2)
rw_web_library(PkgConfig::SDL2_IMAGE ARCHIVES libSDL2_image.a INCLUDES SDL2)
rw_web_library(PkgConfig::SDL2_TTF ARCHIVES libSDL2_ttf.a libfreetype.a INCLUDES SDL2 freetype2)
rw_web_library(PkgConfig::SDL2_MIXER ARCHIVES libSDL2_mixer.a INCLUDES SDL2)
rw_web_library(PkgConfig::LIBPNG ARCHIVES libpng16.a libz.a)
# HTTP goes through the browser's fetch; no libcurl headers are needed.
add_library(CURL::libcurl INTERFACE IMPORTED GLOBAL)
