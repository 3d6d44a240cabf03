# The bare SDL2 reference of the start-up measure (bench/measure_startup.sh runs both).
add_executable(bare_first_frame ${CMAKE_CURRENT_LIST_DIR}/bare_first_frame.cpp)
target_link_libraries(bare_first_frame PRIVATE PkgConfig::SDL2 PkgConfig::SDL2_IMAGE)
target_compile_definitions(bare_first_frame PRIVATE RW_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
