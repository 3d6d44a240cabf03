rw_bench(bench_shipped_scenes SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_shipped_scenes.cpp DEPS app_runtime)
target_include_directories(bench_shipped_scenes PRIVATE ${PROJECT_SOURCE_DIR})
