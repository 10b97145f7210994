# Fails when a text of src/ that a user can see has no German: lupdate reads src/ into a copy of the shipped file,
# and every message of the copy must carry a finished translation.
file(MAKE_DIRECTORY ${WORK})
file(COPY_FILE ${TS} ${WORK}/check.ts)
execute_process(COMMAND ${LUPDATE} -no-obsolete -locations none ${SRC} -ts ${WORK}/check.ts
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lupdate failed (${status})")
endif()
file(STRINGS ${WORK}/check.ts unfinished REGEX "type=\"unfinished\"|<translation></translation>")
file(STRINGS ${WORK}/check.ts sources REGEX "<source>")
list(LENGTH unfinished missing)
list(LENGTH sources total)
if(missing GREATER 0 OR total EQUAL 0)
  message(FATAL_ERROR "${missing} of ${total} texts have no German; run the update_translations target and translate "
                      "them in ${TS}")
endif()
message(STATUS "${total} texts, all translated")
