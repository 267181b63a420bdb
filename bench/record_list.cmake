add_executable(record_list_bench ${CMAKE_CURRENT_LIST_DIR}/record_list_bench.cpp)
target_link_libraries(record_list_bench PRIVATE varnel_ui benchmark::benchmark)
