add_executable(print_engine_bench ${CMAKE_CURRENT_LIST_DIR}/print_engine_bench.cpp)
target_link_libraries(print_engine_bench PRIVATE varnel_draw benchmark::benchmark)
target_compile_definitions(print_engine_bench PRIVATE VARNEL_BENCH_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures")
