rw_bench(bench_scene_load SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_scene_load.cpp DEPS engine_scene)
