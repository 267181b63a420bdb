add_executable(pdf_writer_bench ${CMAKE_CURRENT_LIST_DIR}/pdf_writer_bench.cpp)
target_link_libraries(pdf_writer_bench PRIVATE varnel_draw varnel_pdf benchmark::benchmark)
