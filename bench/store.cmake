rw_bench(bench_store SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_store.cpp DEPS engine_platform SQLite::SQLite3)
