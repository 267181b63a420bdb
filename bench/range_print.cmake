add_executable(range_print_bench ${CMAKE_CURRENT_LIST_DIR}/range_print_bench.cpp)
target_link_libraries(range_print_bench PRIVATE varnel_ui benchmark::benchmark)
