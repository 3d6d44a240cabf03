rw_bench(bench_render SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_render.cpp DEPS engine_render)
