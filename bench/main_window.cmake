add_executable(main_window_bench ${CMAKE_CURRENT_LIST_DIR}/main_window_bench.cpp)
target_link_libraries(main_window_bench PRIVATE varnel_ui benchmark::benchmark)
