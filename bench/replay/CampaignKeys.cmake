# Runs the campaign bot (BOT) on the demo data and keeps what it wrote: the keys it pressed (KEYS)
# and its progress lines (PROGRESS), whose "ended tick" line is where the campaign ended.
execute_process(COMMAND ${BOT} ${KEYS} ${DIGESTS} OUTPUT_FILE ${PROGRESS} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the campaign bot did not reach the campaign's end (${result})")
endif()
