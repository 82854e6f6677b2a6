# Each library of src/ shows its users its own folder and nothing else of src/: a folder of the
# build that holds one link, named as the folder, to src/<folder>. A target sees the folders of
# the libraries it links, so that including a header of one it does not link fails to compile.
include(${PROJECT_SOURCE_DIR}/cmake/include_table.cmake)

function(zanto_show_folder target folder)
  set(shown ${CMAKE_BINARY_DIR}/include/${folder})
  file(MAKE_DIRECTORY ${shown})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${shown}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${shown})
endfunction()

foreach(row IN LISTS zanto_include_table)
  string(REGEX MATCH "^[a-z_0-9]+" folder "${row}")
  if(TARGET zanto_${folder})
    zanto_show_folder(zanto_${folder} ${folder})
  endif()
endforeach()
# The OS layer's halves are the platform's, below zanto_platform.
zanto_show_folder(zanto_os platform)
