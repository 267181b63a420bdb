add_executable(address_file_bench ${CMAKE_CURRENT_LIST_DIR}/address_file_bench.cpp)
target_link_libraries(address_file_bench PRIVATE varnel_core benchmark::benchmark)
