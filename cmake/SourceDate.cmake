# The date every package records (ZIP and .deb members, the MSI's summary
# and cabinet): that of the last commit, so that a build of one commit
# gives the same bytes wherever and whenever it is made. SOURCE_DATE_EPOCH
# in the environment wins, as the reproducible-builds convention says: a
# copy of the sources without their history (the rebuild test's) is given
# the date that way. Without either, the earliest date a ZIP can hold.

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(CRC32_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
  execute_process(COMMAND git log -1 --format=%ct
                  WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
                  OUTPUT_VARIABLE CRC32_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE git_status ERROR_QUIET)
  if(git_status EQUAL 0)
    # A commit moves HEAD's log: the build configures again and dates its
    # packages anew.
    execute_process(COMMAND git rev-parse --path-format=absolute --git-path logs/HEAD
                    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
                    OUTPUT_VARIABLE head_log OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(EXISTS "${head_log}")
      set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${head_log}")
    endif()
  else()
    set(CRC32_SOURCE_DATE_EPOCH 315532800)
    message(STATUS "No git history and no SOURCE_DATE_EPOCH: packages are dated 1980-01-01")
  endif()
endif()
if(NOT CRC32_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH is '${CRC32_SOURCE_DATE_EPOCH}', not seconds since 1970")
endif()
