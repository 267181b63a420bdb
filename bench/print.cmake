add_executable(print_engine_bench ${CMAKE_CURRENT_LIST_DIR}/print_engine_bench.cpp)
target_link_libraries(print_engine_bench PRIVATE varnel_draw benchmark::benchmark)
