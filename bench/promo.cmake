rw_bench(bench_promo SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_promo.cpp DEPS promo_panels app_runtime)
target_link_libraries(bench_promo PRIVATE PkgConfig::HTTPLIB GTest::gtest)
target_include_directories(bench_promo PRIVATE ${PROJECT_SOURCE_DIR})
# The renderer of the shipped feed's pictures (tools/promo-feed.sh --render).
add_executable(promo-art ${PROJECT_SOURCE_DIR}/tools/promo_art.cpp)
target_link_libraries(promo-art PRIVATE engine_render)
