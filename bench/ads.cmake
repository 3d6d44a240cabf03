rw_bench(bench_ads SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_ads.cpp DEPS app_runtime)
target_include_directories(bench_ads PRIVATE ${PROJECT_SOURCE_DIR})
