# The heats of the race-day fixture drawn with a given seed: the Linux program and the Windows one
# (under wine) must both write the programma.csv kept in expected/.
#   cmake -DZANTO=program [-DEMULATOR=wine] -DFIXTURE=folder -DSCRATCH=folder -P same_plan.cmake
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
# Without the archive: every runner drawn from the seed, the part a platform could change.
foreach(name iscritti.csv titolo.txt)
  file(COPY ${FIXTURE}/${name} DESTINATION ${SCRATCH})
endforeach()
execute_process(COMMAND ${EMULATOR} ${ZANTO} --batterie --per-batteria 4 --seme 20260514
                WORKING_DIRECTORY ${SCRATCH} RESULT_VARIABLE status OUTPUT_VARIABLE said
                ERROR_VARIABLE complained)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "zanto --batterie ended with ${status}: ${complained}")
endif()
if(NOT "${said}" MATCHES "Seme del sorteggio: 20260514 ")
  message(FATAL_ERROR "the seed is not printed: ${said}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SCRATCH}/programma.csv
                        ${FIXTURE}/expected/programma.csv
                RESULT_VARIABLE different)
if(different)
  message(FATAL_ERROR "programma.csv differs from ${FIXTURE}/expected/programma.csv")
endif()
message(STATUS "the draw is byte for byte the expected one")
