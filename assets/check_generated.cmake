# Runs the asset generator into a scratch folder and fails if anything it
# draws differs from, or is missing in, the committed assets/ folder.
#
#   cmake -DGENERATOR=<exe> -DCOMMITTED=<assets dir> -DSCRATCH=<dir> -P check_generated.cmake

file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
execute_process(COMMAND "${GENERATOR}" "${SCRATCH}"
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "generator failed (${result}): ${errors}")
endif()

file(GLOB_RECURSE drawn RELATIVE "${SCRATCH}" "${SCRATCH}/*")
if(NOT drawn)
  message(FATAL_ERROR "generator wrote nothing into ${SCRATCH}")
endif()

set(stale)
foreach(file IN LISTS drawn)
  if(NOT EXISTS "${COMMITTED}/${file}")
    list(APPEND stale "${file} (not committed)")
    continue()
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${SCRATCH}/${file}" "${COMMITTED}/${file}"
                  RESULT_VARIABLE different)
  if(different)
    list(APPEND stale "${file}")
  endif()
endforeach()

if(stale)
  list(JOIN stale "\n  " stale)
  message(FATAL_ERROR "assets/ is out of date with the generator; build the "
                      "regenerate_assets target and commit:\n  ${stale}")
endif()
