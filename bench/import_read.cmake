add_executable(import_read_bench ${CMAKE_CURRENT_LIST_DIR}/import_read_bench.cpp)
target_link_libraries(import_read_bench PRIVATE varnel_core benchmark::benchmark)
target_compile_definitions(import_read_bench PRIVATE VARNEL32_PROGRAM="$<TARGET_FILE:varnel32>")
add_dependencies(import_read_bench varnel32)

# An earlier version's list reader beside today's, when its source tree is named:
#   cmake -B build -DVARNEL_EARLIER_SOURCE=$(dirname $(dirname $(dirname $(tools/build-earlier 9d9daa5))))/src
set(VARNEL_EARLIER_SOURCE "" CACHE PATH "an earlier source tree whose list reader the import benchmark runs beside")
if(VARNEL_EARLIER_SOURCE AND EXISTS "${VARNEL_EARLIER_SOURCE}/src/data/address_file.cpp")
    set(earlier ${VARNEL_EARLIER_SOURCE}/src)
    add_library(earlier_reader STATIC ${CMAKE_CURRENT_LIST_DIR}/earlier_reader.cpp ${earlier}/data/address_file.cpp
                ${earlier}/data/address_book.cpp ${earlier}/data/file_io.cpp ${earlier}/data/quoted_items.cpp
                ${earlier}/text/codec.cpp ${earlier}/text/conversion.cpp ${earlier}/text/number_text.cpp)
    target_include_directories(earlier_reader PRIVATE ${earlier})
    # Its own namespace, so its functions never meet today's of the same names.
    target_compile_definitions(earlier_reader PRIVATE varnel=varnel_earlier)
    target_link_libraries(import_read_bench PRIVATE earlier_reader)
    target_compile_definitions(import_read_bench PRIVATE VARNEL_EARLIER_READER)
endif()
