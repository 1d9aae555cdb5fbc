# Run by CPack after it has made the ZIP (CPACK_POST_BUILD_SCRIPTS): the
# ZIP is made again with its members in bytewise order of their names, all
# dated CRC32_SOURCE_DATE_EPOCH, programs 0755 and documents 0644, and no
# owner recorded (zip -X), so that a build of one commit gives the same
# bytes on any machine, as any user. CPack writes them in the order the
# file system lists them, with the builder's owner and the files' times.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.zip$")
    continue()
  endif()
  set(scratch "${package}.members")
  file(REMOVE_RECURSE "${scratch}")
  file(ARCHIVE_EXTRACT INPUT "${package}" DESTINATION "${scratch}")
  file(GLOB_RECURSE members LIST_DIRECTORIES false RELATIVE "${scratch}" "${scratch}/*")
  list(SORT members COMPARE STRING)
  foreach(member IN LISTS members)
    if(member MATCHES "\\.exe$")
      file(CHMOD "${scratch}/${member}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
           GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    else()
      file(CHMOD "${scratch}/${member}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    endif()
  endforeach()
  # ZIP times are local times: in UTC, whatever the machine's zone.
  execute_process(COMMAND touch -d "@${CRC32_SOURCE_DATE_EPOCH}" ${members}
                  WORKING_DIRECTORY "${scratch}" COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE "${package}")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env TZ=UTC zip -X -D -9 -q "${package}" ${members}
                  WORKING_DIRECTORY "${scratch}" COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${scratch}")
endforeach()
