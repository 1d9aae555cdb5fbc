# What the builds hand on.
#
# Component "development": a CMake package for other C++ projects. After
# `cmake --install`, find_package(CRC32Check CONFIG REQUIRED) gives
# CRC32Check::engine (cCRC32, cBinaryFileStream), CRC32Check::timing
# (cHiResTimer) and, on Windows, CRC32Check::dialogs (cCommonDialog); each
# brings the runtime library it needs and nothing more.
#
# Component "programs": what users get from CPack: on Windows a ZIP with
# both programs in their 32- and 64-bit builds, the README and the licence;
# elsewhere a Debian package of crc32sum.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(package_targets platform engine timing)
install(FILES engine/cCRC32.h engine/cBinaryFileStream.h engine/PieceSource.h
        DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}/engine" COMPONENT development)
install(FILES timing/cHiResTimer.h
        DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}/timing" COMPONENT development)
# The error type every class raises, so that callers catch it by number.
install(FILES platform/Currency.h platform/RuntimeError.h
        DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}/platform" COMPONENT development)
if(WIN32)
  list(APPEND package_targets dialogs_text dialogs)
  install(FILES dialogs/cCommonDialog.h dialogs/FontObject.h dialogs/PrinterObject.h
          DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}/dialogs" COMPONENT development)
endif()
install(TARGETS ${package_targets} EXPORT CRC32CheckTargets
        ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT development)

set(config_dir "${CMAKE_INSTALL_LIBDIR}/cmake/CRC32Check")
install(EXPORT CRC32CheckTargets NAMESPACE CRC32Check:: DESTINATION "${config_dir}"
        COMPONENT development)
configure_package_config_file(cmake/CRC32CheckConfig.cmake.in
  "${CMAKE_CURRENT_BINARY_DIR}/CRC32CheckConfig.cmake" INSTALL_DESTINATION "${config_dir}")
write_basic_package_version_file("${CMAKE_CURRENT_BINARY_DIR}/CRC32CheckConfigVersion.cmake"
  COMPATIBILITY SameMajorVersion)
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/CRC32CheckConfig.cmake"
              "${CMAKE_CURRENT_BINARY_DIR}/CRC32CheckConfigVersion.cmake"
        DESTINATION "${config_dir}" COMPONENT development)

if(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 4)
  # The ZIP is made by the 32-bit build, the product. It holds its programs
  # at its top, beside their documents, and the 64-bit build's programs
  # beside them with "64" in their names. CPack fails when the 64-bit build
  # (preset win64) has not been built: a ZIP without them is not made.
  set(CRC32_WIN64_BUILD_DIR "${PROJECT_SOURCE_DIR}/build/win64" CACHE PATH
      "The 64-bit Windows build whose programs go into the ZIP")
  install(TARGETS CRC32Check crc32sum RUNTIME DESTINATION . COMPONENT programs)
  install(PROGRAMS "${CRC32_WIN64_BUILD_DIR}/window/CRC32Check.exe" DESTINATION .
          RENAME CRC32Check64.exe COMPONENT programs)
  install(PROGRAMS "${CRC32_WIN64_BUILD_DIR}/cli/crc32sum.exe" DESTINATION .
          RENAME crc32sum64.exe COMPONENT programs)
  install(FILES README.md LICENSE DESTINATION . COMPONENT programs)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
  set(CPACK_PACKAGE_FILE_NAME "CRC32Check-${PROJECT_VERSION}-windows")
  set(CPACK_ARCHIVE_PROGRAMS_FILE_NAME "${CPACK_PACKAGE_FILE_NAME}")
elseif(NOT WIN32)
  # The Debian package, as Debian policy and lintian want it: the program
  # stripped; its manual page, changelog and README gzipped with -9n (no
  # name or time stamp inside, so each build gives the same bytes); the
  # licence carried by the copyright file alone, in the fields of Debian's
  # copyright format (its Format line, an address, is left out); the
  # completion where bash-completion loads it.
  # `cmake --install` lays out the same files under its prefix.
  set(deb_files "${CMAKE_BINARY_DIR}/deb")
  file(MAKE_DIRECTORY "${deb_files}")
  function(crc32_gzip input output)
    execute_process(COMMAND gzip -9n -c INPUT_FILE "${input}" OUTPUT_FILE "${output}"
                    COMMAND_ERROR_IS_FATAL ANY)
  endfunction()

  # The maintainer's address and the home page come from the web address
  # the programs show.
  file(STRINGS "${PROJECT_SOURCE_DIR}/report/WebSite.h" web_site REGEX "kWebSiteAddress =")
  if(NOT web_site MATCHES "\"(https?://([^/\"]+)[^\"]*)\"")
    message(FATAL_ERROR "no web address in report/WebSite.h")
  endif()
  set(deb_homepage "${CMAKE_MATCH_1}")
  set(deb_maintainer "Tessivar <packages@${CMAKE_MATCH_2}>")

  # The copyright file carries LICENSE word for word: its holders, and its
  # text as a License paragraph (lines indented by one blank, empty lines
  # as " .").
  file(READ "${PROJECT_SOURCE_DIR}/LICENSE" licence)
  if(NOT licence MATCHES "^MIT License\n\nCopyright \\(c\\) ([^\n]+)\n\n(.+[^\n])\n*$")
    message(FATAL_ERROR "LICENSE is no longer the MIT (Expat) text cmake/debian/copyright.in names")
  endif()
  set(deb_copyright "${CMAKE_MATCH_1}")
  string(REPLACE "\n\n" "\n.\n" deb_license "${CMAKE_MATCH_2}")
  string(REPLACE "\n" "\n " deb_license " ${deb_license}")
  configure_file(cmake/debian/copyright.in "${deb_files}/copyright" @ONLY)

  # Gzipped as the build is configured; an edit to a source configures the
  # build again (the manual page's source already does, through
  # configure_file).
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               cmake/debian/changelog README.md)
  crc32_gzip("${PROJECT_SOURCE_DIR}/cmake/debian/changelog" "${deb_files}/changelog.gz")
  crc32_gzip("${PROJECT_SOURCE_DIR}/README.md" "${deb_files}/README.md.gz")
  crc32_gzip("${CRC32SUM_MAN_PAGE}" "${deb_files}/crc32sum.1.gz")

  install(TARGETS crc32sum RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT programs)
  install(FILES "${deb_files}/crc32sum.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1"
          COMPONENT programs)
  install(FILES cli/crc32sum.bash-completion
          DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions"
          RENAME crc32sum COMPONENT programs)
  install(FILES "${deb_files}/copyright" "${deb_files}/changelog.gz" "${deb_files}/README.md.gz"
          DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/doc/crc32sum" COMPONENT programs)

  set(CPACK_GENERATOR DEB)
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_STRIP_FILES ON)
  # Folders 0755 whatever the umask of whoever runs cpack; control files
  # 0644, as dpkg-deb makes them.
  set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
      OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME crc32sum)
  set(CPACK_DEBIAN_PROGRAMS_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${deb_maintainer}")
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${deb_homepage}")
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # Follows CPACK_PACKAGE_DESCRIPTION_SUMMARY, the synopsis line; CPack
  # indents it as the control file wants.
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[
crc32sum prints the CRC-32 checksum of files, the one ZIP, gzip and SFV
files use, in the 'CRC  NAME' lines of sha256sum or as an SFV listing,
and verifies such listings. It walks folders in an order that does not
depend on the file system, checks files that carry their checksum in
their names, and reads many files at once on all cores while keeping
its output in the order the files were named.]=])
endif()
set(CPACK_PACKAGE_VENDOR "Tessivar")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "CRC-32 checksums of files, SFV listings and their verification")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
# Only the programs go to users; the development files come from
# `cmake --install`.
set(CPACK_COMPONENTS_ALL programs)
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}/packages")
# The same bytes from every build of a commit: CPack dates the members of
# the .deb's archives SOURCE_DATE_EPOCH when it is set, and sorts them, with
# root as their owner; the ZIP is made again in order (NormaliseZip.cmake).
set(cpack_project_config "${CMAKE_BINARY_DIR}/CPackProjectConfig.cmake")
file(WRITE "${cpack_project_config}"
     "set(ENV{SOURCE_DATE_EPOCH} ${CRC32_SOURCE_DATE_EPOCH})\n"
     "set(CRC32_SOURCE_DATE_EPOCH ${CRC32_SOURCE_DATE_EPOCH})\n")
set(CPACK_PROJECT_CONFIG_FILE "${cpack_project_config}")
if(WIN32)
  set(CPACK_POST_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/NormaliseZip.cmake")
endif()
include(CPack)
