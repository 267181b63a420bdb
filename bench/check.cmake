add_executable(list_check_bench ${CMAKE_CURRENT_LIST_DIR}/list_check_bench.cpp)
target_link_libraries(list_check_bench PRIVATE varnel_draw benchmark::benchmark)
