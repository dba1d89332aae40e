# Fails when a catalogue is behind the sources or not finished: lupdate runs over a copy of each
# catalogue, so a marked text missing from it shows up as a new unfinished entry and a text gone
# from the sources as a vanished one; the catalogues themselves are never written.
#
# Variables: LUPDATE (the program), PROJECT (the lupdate project file CMake writes for the
# application's library), GENERATOR (Qt's script that turns it into lupdate's JSON), CATALOGUES
# (the .ts files) and OPTIONS (lupdate's options, as the build uses them), both joined by "|",
# WORK_DIR (scratch folder).

# Lists come joined by "|" (a command line of ctest keeps no ";").
string(REPLACE "|" ";" CATALOGUES "${CATALOGUES}")
string(REPLACE "|" ";" OPTIONS "${OPTIONS}")

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
execute_process(COMMAND "${CMAKE_COMMAND}" "-DIN_FILE=${PROJECT}" "-DOUT_FILE=${WORK_DIR}/project.json"
                        -P "${GENERATOR}"
                RESULT_VARIABLE generated)
if(NOT generated EQUAL 0)
  message(FATAL_ERROR "cannot write the lupdate project from ${PROJECT}")
endif()

# Vanished entries must survive this run to be seen.
list(REMOVE_ITEM OPTIONS -no-obsolete)

set(problems 0)
foreach(catalogue IN LISTS CATALOGUES)
  get_filename_component(name "${catalogue}" NAME)
  file(READ "${catalogue}" before)
  string(REGEX MATCHALL "<message[ >]" entries_before "${before}")
  list(LENGTH entries_before count_before)

  configure_file("${catalogue}" "${WORK_DIR}/${name}" COPYONLY)
  execute_process(COMMAND "${LUPDATE}" -project "${WORK_DIR}/project.json" ${OPTIONS} -ts "${WORK_DIR}/${name}"
                  RESULT_VARIABLE updated OUTPUT_VARIABLE lupdate_output ERROR_VARIABLE lupdate_output)
  if(NOT updated EQUAL 0)
    message(FATAL_ERROR "lupdate failed on ${name}:\n${lupdate_output}")
  endif()
  file(READ "${WORK_DIR}/${name}" after)
  string(REGEX MATCHALL "<message[ >]" entries_after "${after}")
  list(LENGTH entries_after count_after)

  string(REGEX MATCHALL "<source>[^<]*</source>[ \n]*(<comment>[^<]*</comment>[ \n]*)?<translation type=\"unfinished\"" unfinished "${after}")
  string(REGEX MATCHALL "<source>[^<]*</source>[ \n]*(<comment>[^<]*</comment>[ \n]*)?<translation type=\"(vanished|obsolete)\"" vanished "${after}")
  list(LENGTH unfinished unfinished_count)
  list(LENGTH vanished vanished_count)
  math(EXPR new_count "${count_after} - ${count_before} + ${vanished_count}")

  if(unfinished_count GREATER 0 OR vanished_count GREATER 0)
    math(EXPR problems "${problems} + 1")
    message("${name}: ${unfinished_count} unfinished (of which about ${new_count} texts not in the catalogue yet), "
            "${vanished_count} no longer in the sources")
    set(shown 0)
    foreach(entry IN LISTS unfinished vanished)
      if(shown LESS 15)
        string(REGEX REPLACE "^<source>([^<]*)</source>.*type=\"([a-z]+)\"$" "  \\2: \\1" line "${entry}")
        message("${line}")
        math(EXPR shown "${shown} + 1")
      endif()
    endforeach()
  else()
    message("${name}: up to date, every entry finished (${count_after} entries)")
  endif()
endforeach()

if(problems GREATER 0)
  message(FATAL_ERROR "${problems} catalogue(s) behind the sources or unfinished: run the target "
                      "quillanthor_core_lupdate, then translate the unfinished entries")
endif()
