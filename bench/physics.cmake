if(TARGET engine_physics)
  rw_bench(bench_physics SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_physics.cpp DEPS engine_physics)
endif()
