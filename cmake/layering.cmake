# The timer's own libraries (and the fake backend beside them) include no header of Qt, SDL,
# espeak-ng, POSIX, Windows or Boost, nor one of a backend or of the OS layer's implementations:
# the build stops when one does. Their targets link none of those libraries either.
set(timer_targets zanto_app zanto_race zanto_log zanto_results zanto_plan zanto_led zanto_audio
  zanto_splash zanto_platform zanto_platform_fake)
set(layered_files)
foreach(target IN LISTS timer_targets)
  get_target_property(folder ${target} SOURCE_DIR)
  get_target_property(sources ${target} SOURCES)
  foreach(source IN LISTS sources)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${folder})
    list(APPEND layered_files ${source})
  endforeach()
  file(GLOB headers ${folder}/*.h)
  list(APPEND layered_files ${headers})
endforeach()
# The platform layer's interfaces in its own subfolders are the timer's too.
file(GLOB interface_headers ${PROJECT_SOURCE_DIR}/src/platform/native/*.h
     ${PROJECT_SOURCE_DIR}/src/platform/os/*.h)
list(APPEND layered_files ${interface_headers})
# The live results' headers are included by the shell: Boost stays in the server's sources.
file(GLOB web_headers ${PROJECT_SOURCE_DIR}/src/web/*.h)
list(APPEND layered_files ${web_headers})
list(REMOVE_DUPLICATES layered_files)

set(layering_stamp ${CMAKE_BINARY_DIR}/layering.stamp)
string(REPLACE ";" "|" layered_list "${layered_files}")
add_custom_command(OUTPUT ${layering_stamp}
  COMMAND ${CMAKE_COMMAND} "-DFILES=${layered_list}" -DSTAMP=${layering_stamp}
          -P ${PROJECT_SOURCE_DIR}/cmake/check_layering.cmake
  DEPENDS ${layered_files} ${PROJECT_SOURCE_DIR}/cmake/check_layering.cmake
  COMMENT "Checking that the timer's folders include no platform header"
  VERBATIM)
add_custom_target(layering ALL DEPENDS ${layering_stamp})

# Which folder of src/ includes which: every file of src/ against the table of
# cmake/include_table.cmake.
file(GLOB_RECURSE table_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*.h
     ${PROJECT_SOURCE_DIR}/src/*.cpp)
set(include_table_stamp ${CMAKE_BINARY_DIR}/include_table.stamp)
string(REPLACE ";" "|" table_list "${table_files}")
add_custom_command(OUTPUT ${include_table_stamp}
  COMMAND ${CMAKE_COMMAND} "-DFILES=${table_list}" -DSOURCE=${PROJECT_SOURCE_DIR}/src
          -DSTAMP=${include_table_stamp} -P ${PROJECT_SOURCE_DIR}/cmake/check_include_table.cmake
  DEPENDS ${table_files} ${PROJECT_SOURCE_DIR}/cmake/check_include_table.cmake
          ${PROJECT_SOURCE_DIR}/cmake/include_table.cmake
  COMMENT "Checking the includes between the folders of src/ against their table"
  VERBATIM)
add_custom_target(include_table ALL DEPENDS ${include_table_stamp})
