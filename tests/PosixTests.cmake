# The Linux build's own tests (included from CMakeLists.txt).

# What the end-to-end cli_tests run: the program, and reads that fail.
target_link_libraries(cli_tests PRIVATE util)  # openpty
target_compile_definitions(cli_tests PRIVATE CRC32CHECK_PATH="$<TARGET_FILE:crc32sum>")
add_dependencies(cli_tests crc32sum version_fixtures)
# Reads of one file that fail part way, preloaded into the program.
add_library(failing_reads SHARED cli/FailingReads.c)
target_link_libraries(failing_reads PRIVATE dl)
target_compile_definitions(cli_tests PRIVATE FAILING_READS_PATH="$<TARGET_FILE:failing_reads>")
add_dependencies(cli_tests failing_reads)
crc32_add_test(dialogs_tests USUAL 1
  SOURCES dialogs/FilterListTest.cpp LIBRARIES dialogs_text)
# The README's recipe for several machines, with local job slots.
crc32_add_script_test(parallel_recipe cli/parallel-recipe-test.sh $<TARGET_FILE:crc32sum>
  USUAL 1)
# The README's recipe for one large file over several machines: 5 GiB read
# four times, left to the optimised build.
if(NOT CRC32_SANITIZE AND NOT CRC32_TSAN)
  crc32_add_script_test(part_recipe cli/part-recipe-test.sh $<TARGET_FILE:crc32sum> USUAL 25)
endif()
# The Debian package of crc32sum, checked by lintian, unpacked into a
# scratch root and run.
crc32_add_script_test(package_deb package/deb-test.sh "${CMAKE_BINARY_DIR}" "${PROJECT_SOURCE_DIR}"
  USUAL 5)
# crc32sum's manual page and bash completion, against the program's
# options and each other.
crc32_add_script_test(crc32sum_man cli/man-page-test.sh "${CRC32SUM_MAN_PAGE}"
  $<TARGET_FILE:crc32sum> USUAL 1)
crc32_add_script_test(crc32sum_completion cli/completion-test.sh
  "${PROJECT_SOURCE_DIR}/cli/crc32sum.bash-completion" "${CRC32SUM_MAN_PAGE}"
  USUAL 1)
# The protections of crc32sum as the Debian package holds it, and the
# packages of a second build of the same sources (both left to the
# optimised build: the sanitizers' builds are no product).
if(NOT (CRC32_SANITIZE OR CRC32_TSAN OR CRC32_FUZZ))
  crc32_add_script_test(package_hardening package/hardening-test.sh deb "${CMAKE_BINARY_DIR}"
    USUAL 3)
  crc32_add_script_test(package_rebuild package/rebuild-test.sh "${PROJECT_SOURCE_DIR}"
    "${CMAKE_BINARY_DIR}" host ${CRC32_SOURCE_DATE_EPOCH} USUAL 80)
endif()
