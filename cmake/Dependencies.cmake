# Every outside library the project links, found once here.
if(RW_WEB)
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(box2d CONFIG QUIET)
if(NOT box2d_FOUND)
  find_library(BOX2D_LIBRARY box2d REQUIRED)
  add_library(box2d::box2d UNKNOWN IMPORTED)
  set_target_properties(box2d::box2d PROPERTIES IMPORTED_LOCATION ${BOX2D_LIBRARY})
endif()
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
# Debian's SDL2_mixer.pc passes on its plugins' C feature macros. g++ defines _GNU_SOURCE, which
# includes them, so they change nothing in our units, except that a unit defining them could no
# longer use the precompiled headers (cmake/Precompiled.cmake).
get_target_property(rw_mixer_options PkgConfig::SDL2_MIXER INTERFACE_COMPILE_OPTIONS)
list(REMOVE_ITEM rw_mixer_options -D_DEFAULT_SOURCE -D_XOPEN_SOURCE=600)
set_target_properties(PkgConfig::SDL2_MIXER PROPERTIES INTERFACE_COMPILE_OPTIONS "${rw_mixer_options}")
# PNG encoding with our own filter and deflate settings (engine/render/ImageCodec.cpp).
pkg_check_modules(LIBPNG REQUIRED IMPORTED_TARGET libpng)
find_path(HTTPLIB_INCLUDE_DIR httplib.h REQUIRED)
# Debian builds cpp-httplib as a shared library: tests' loopback servers link this target.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
