rw_bench(bench_tween SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_tween.cpp DEPS engine_tween)
