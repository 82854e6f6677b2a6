# Makes the wine prefix PREFIX unless it is there already, and waits until wine has finished
# (scripts/wine-helpers.sh makes every prefix of the project).
execute_process(COMMAND ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-helpers.sh make_wine_prefix ${PREFIX}
                RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "wine could not make its prefix in ${PREFIX}")
endif()
