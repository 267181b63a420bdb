add_executable(workbook_bench ${CMAKE_CURRENT_LIST_DIR}/workbook_bench.cpp)
target_link_libraries(workbook_bench PRIVATE varnel_core benchmark::benchmark)
target_compile_definitions(workbook_bench PRIVATE VARNEL_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures")
