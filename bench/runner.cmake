if(TARGET app_runtime)
  rw_bench(bench_runner SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_runner.cpp DEPS app_runtime)
  target_include_directories(bench_runner PRIVATE ${PROJECT_SOURCE_DIR})
endif()
