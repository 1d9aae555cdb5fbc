# The Windows builds' own tests, run under Wine (included from
# CMakeLists.txt).
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(CRC32_WINDOWS_PRESET win64)
else()
  set(CRC32_WINDOWS_PRESET win32)
endif()

# The Windows program under Wine: a sum and the details of a fixture.
crc32_add_script_test(crc32sum_under_wine cli/under-wine.sh "${CMAKE_BINARY_DIR}/wine-run"
  $<TARGET_FILE:crc32sum> "${CMAKE_BINARY_DIR}/tests/us_english.dll" USUAL 25)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  # The 32-bit programs in this build's 64-bit prefix, against this build's
  # crc32sum.exe: files under system32 as 64-bit programs see them.
  set(CRC32_WIN32_BUILD_DIR "${PROJECT_SOURCE_DIR}/build/win32" CACHE PATH
      "The 32-bit Windows build whose programs the 64-bit prefix runs")
  crc32_add_script_test(native_view wow64/native-view-test.sh "${CMAKE_BINARY_DIR}/wine-run"
    "${WINE_PREFIX}" "${CRC32_WIN32_BUILD_DIR}" $<TARGET_FILE:crc32sum>
    "${CMAKE_BINARY_DIR}/tests" USUAL 5)
  set_tests_properties(native_view PROPERTIES RUN_SERIAL TRUE)
endif()
# crc32sum.exe -r over names Windows' rules would rewrite, and loops.
crc32_add_script_test(crc32sum_windows_trees cli/windows-trees-test.sh
  "${CMAKE_BINARY_DIR}/wine-run" $<TARGET_FILE:crc32sum> USUAL 3)
# The programs' protections: ASLR, DEP, the stack protector, single files.
crc32_add_script_test(package_hardening package/hardening-test.sh windows "${CMAKE_OBJDUMP}"
  $<TARGET_FILE:CRC32Check> $<TARGET_FILE:crc32sum> USUAL 3)
# The packages of a second build of the same sources, in another folder.
set(rebuild_test_args "${PROJECT_SOURCE_DIR}" "${CMAKE_BINARY_DIR}" ${CRC32_WINDOWS_PRESET}
  ${CRC32_SOURCE_DATE_EPOCH})
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  # The ZIP's 64-bit programs (as cmake/Package.cmake says).
  set(CRC32_WIN64_BUILD_DIR "${PROJECT_SOURCE_DIR}/build/win64" CACHE PATH
      "The 64-bit Windows build whose programs go into the ZIP")
  list(APPEND rebuild_test_args "${CRC32_WIN64_BUILD_DIR}")
endif()
crc32_add_script_test(package_rebuild package/rebuild-test.sh ${rebuild_test_args} USUAL 80)
# The console program pulls in no GUI library.
crc32_add_script_test(crc32sum_imports cli/imports-test.sh "${CMAKE_OBJDUMP}"
  $<TARGET_FILE:crc32sum> USUAL 1)
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  # The ZIP for users: both programs in both builds, the README and the licence.
  crc32_add_script_test(package_zip package/zip-test.sh "${CMAKE_BINARY_DIR}"
    "${CMAKE_BINARY_DIR}/wine-run" USUAL 3)
endif()

# Windows: the window and the dialogs for real, in-process, one at a time.
add_library(test_support_win32 STATIC
  support/win32/DialogDriver.cpp
  support/win32/ScriptedCommonDialogs.cpp
  support/win32/StartedProgram.cpp
)
target_link_libraries(test_support_win32 PUBLIC test_support dialogs)

set(WITH_PRINTER_TESTS "RealPrintDialogs.WithAPrinter*")
crc32_add_test(dialogs_tests SERIAL USUAL 3
  SOURCES dialogs/FilterListTest.cpp dialogs/cCommonDialogTest.cpp dialogs/ColourFontDialogTest.cpp
          dialogs/PrintDialogTest.cpp dialogs/RealDialogTest.cpp
          $<TARGET_OBJECTS:window_resources>
  LIBRARIES test_support_win32 dialogs
  ARGS "--gtest_filter=-${WITH_PRINTER_TESTS}")
# The suite runs without a printer (whatever the system has); the print
# dialogs run once more with a private CUPS server and its PDF printer.
set_tests_properties(dialogs_tests PROPERTIES ENVIRONMENT "CUPS_SERVER=/nonexistent/cups.sock")
add_test(NAME dialogs_tests_with_printer
  COMMAND "${PROJECT_SOURCE_DIR}/scripts/with-pdf-printer" "${CMAKE_BINARY_DIR}/wine-run"
          $<TARGET_FILE:dialogs_tests> "--gtest_filter=${WITH_PRINTER_TESTS}")
set_tests_properties(dialogs_tests_with_printer PROPERTIES RUN_SERIAL TRUE)
crc32_test_timeout(dialogs_tests_with_printer 5)
# The Windows Installer package, in a fresh Wine prefix of its own: installed,
# its Explorer verb started on a file, replaced by newer packages (in the
# 64-bit build, first replacing the 32-bit build's package), refused over a
# newer one and removed without a trace. Its helpers start the verb's
# command and read the window, and ask Windows Installer about the product.
add_executable(window_shows package/WindowShows.cpp)
target_link_libraries(window_shows PRIVATE test_support_win32)
add_executable(installed_product package/InstalledProduct.cpp)
target_link_libraries(installed_product PRIVATE platform msi)
set(msi_test_args "${CRC32_MSI}" "${CRC32_MSI_MAKER}" "${CRC32_MSI_FILES}" "${PROJECT_VERSION}"
  "${CRC32_WEB_SITE}" $<TARGET_FILE:window_shows> $<TARGET_FILE:installed_product>)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  list(APPEND msi_test_args
    "${CRC32_WIN32_BUILD_DIR}/packages/CRC32Check-${PROJECT_VERSION}-windows-x86.msi")
endif()
crc32_add_script_test(package_msi package/msi-test.sh ${msi_test_args} USUAL 60)
# The package made again in the test is dated as the build's.
set_tests_properties(package_msi PROPERTIES RUN_SERIAL TRUE
  ENVIRONMENT SOURCE_DATE_EPOCH=${CRC32_SOURCE_DATE_EPOCH})
# The per-user package, beside the per-machine one, in a prefix of its own
# (in the 64-bit build, first replacing the 32-bit build's).
set(msi_user_test_args "${CRC32_USER_MSI}" "${CRC32_MSI}" "${CRC32_MSI_MAKER}" "${CRC32_MSI_FILES}"
  "${PROJECT_VERSION}" "${CRC32_WEB_SITE}" $<TARGET_FILE:window_shows>)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  list(APPEND msi_user_test_args
    "${CRC32_WIN32_BUILD_DIR}/packages/CRC32Check-${PROJECT_VERSION}-windows-x86-user.msi")
endif()
crc32_add_script_test(package_msi_user package/msi-user-test.sh ${msi_user_test_args} USUAL 30)
set_tests_properties(package_msi_user PROPERTIES RUN_SERIAL TRUE
  ENVIRONMENT SOURCE_DATE_EPOCH=${CRC32_SOURCE_DATE_EPOCH})

crc32_add_test(forms_tests SERIAL USUAL 4
  SOURCES forms/FormTest.cpp
  LIBRARIES forms)
crc32_add_test(window_tests SERIAL USUAL 20
  SOURCES window/WindowHarness.cpp window/WindowLayoutTest.cpp
          window/CheckWorkflowTest.cpp window/VersionLookupTest.cpp window/DetailsTest.cpp
          window/ProgramResourcesTest.cpp window/ResponsiveCheckTest.cpp window/StartTest.cpp
          window/NativeViewTest.cpp window/AccessibleNamesTest.cpp window/HandedNamesTest.cpp
          window/StoppedStepsTest.cpp window/OlderWindowsTest.cpp
          $<TARGET_OBJECTS:window_resources>
  LIBRARIES test_support_win32 window
  ARGS "--gtest_filter=-${NATIVE_VIEW_TESTS}")
add_dependencies(window_tests version_fixtures CRC32Check crc32sum)
target_compile_definitions(window_tests PRIVATE
  WINDOW_PROGRAM="$<PATH:RELATIVE_PATH,$<TARGET_FILE:CRC32Check>,$<TARGET_FILE_DIR:window_tests>>"
  CONSOLE_PROGRAM="$<PATH:RELATIVE_PATH,$<TARGET_FILE:crc32sum>,$<TARGET_FILE_DIR:window_tests>>")
