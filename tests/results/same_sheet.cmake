# The results sheet of the race-day fixture, byte for byte: the Linux program and the Windows
# one (under wine) must both write the files kept in expected/.
#   cmake -DZANTO=program [-DEMULATOR=wine] -DFIXTURE=folder -DSCRATCH=folder -P same_sheet.cmake
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
foreach(name zanto.dat iscritti.csv titolo.txt)
  file(COPY ${FIXTURE}/${name} DESTINATION ${SCRATCH})
endforeach()
execute_process(COMMAND ${EMULATOR} ${ZANTO} --classifica zanto.dat
                WORKING_DIRECTORY ${SCRATCH} RESULT_VARIABLE status OUTPUT_VARIABLE said
                ERROR_VARIABLE complained)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "zanto --classifica ended with ${status}: ${complained}")
endif()
foreach(name classifica-2026-05-14.html classifica-2026-05-14.csv)
  if(NOT "${said}" MATCHES "${name}")
    message(FATAL_ERROR "${name} not among the paths printed: ${said}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SCRATCH}/${name}
                          ${FIXTURE}/expected/${name}
                  RESULT_VARIABLE different)
  if(different)
    message(FATAL_ERROR "${name} differs from ${FIXTURE}/expected/${name}")
  endif()
endforeach()
message(STATUS "the sheet and the CSV are byte for byte the expected ones")
