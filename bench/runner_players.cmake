# Prints its own table rather than timings, so it has its own main.
if(TARGET app_runtime)
  add_executable(bench_runner_players ${CMAKE_CURRENT_LIST_DIR}/bench_runner_players.cpp)
  target_link_libraries(bench_runner_players PRIVATE app_runtime)
  target_include_directories(bench_runner_players PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(bench_runner_players PRIVATE RW_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
