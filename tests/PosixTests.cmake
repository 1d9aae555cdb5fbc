# The Linux build's own tests (included from CMakeLists.txt).

# End to end through the program, beside cksfv and rhash.
target_sources(cli_tests PRIVATE cli/CommandLineTest.cpp cli/ForeignInputTest.cpp cli/ProgressTest.cpp
  cli/ReadersTest.cpp
  cli/TreeTest.cpp)
target_link_libraries(cli_tests PRIVATE util)  # openpty
target_compile_definitions(cli_tests PRIVATE CRC32CHECK_PATH="$<TARGET_FILE:crc32sum>")
add_dependencies(cli_tests crc32sum version_fixtures)
# Reads of one file that fail part way, preloaded into the program.
add_library(failing_reads SHARED cli/FailingReads.c)
target_link_libraries(failing_reads PRIVATE dl)
target_compile_definitions(cli_tests PRIVATE FAILING_READS_PATH="$<TARGET_FILE:failing_reads>")
add_dependencies(cli_tests failing_reads)
crc32_add_test(dialogs_tests SOURCES dialogs/FilterListTest.cpp LIBRARIES dialogs_text)
# The README's recipe for several machines, with local job slots.
crc32_add_script_test(parallel_recipe cli/parallel-recipe-test.sh $<TARGET_FILE:crc32sum>)
# The Debian package of crc32sum, checked by lintian, unpacked into a
# scratch root and run.
crc32_add_script_test(package_deb package/deb-test.sh "${CMAKE_BINARY_DIR}" "${PROJECT_SOURCE_DIR}")
# crc32sum's manual page and bash completion, against the program's
# options and each other.
crc32_add_script_test(crc32sum_man cli/man-page-test.sh "${CRC32SUM_MAN_PAGE}"
  $<TARGET_FILE:crc32sum>)
crc32_add_script_test(crc32sum_completion cli/completion-test.sh
  "${PROJECT_SOURCE_DIR}/cli/crc32sum.bash-completion" "${CRC32SUM_MAN_PAGE}")
