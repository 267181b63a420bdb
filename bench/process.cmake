add_executable(process_bench ${CMAKE_CURRENT_LIST_DIR}/process_bench.cpp)
target_link_libraries(process_bench PRIVATE varnel_core benchmark::benchmark)
target_compile_definitions(process_bench PRIVATE VARNEL32_PROGRAM="$<TARGET_FILE:varnel32>")
add_dependencies(process_bench varnel32)
