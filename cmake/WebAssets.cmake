# Stages the page's assets (cmake -P): the desktop build's packaged folder, with the fonts cut down to the
# game's characters (tools/web/subset_fonts.py) and the song MP3s beside the page instead of inside its data
# file (PAGE/assets/mp3, fetched when a song is first played). Run at every build; unchanged files stay.
if(NOT IS_DIRECTORY "${SOURCE}")
  message(FATAL_ERROR "web: no packaged assets at ${SOURCE}: build the desktop assets first (scripts/build-web)")
endif()
# Never in the data file: the songs (beside the page) and whole fonts (only subsets, which leave their list).
file(REMOVE_RECURSE "${DEST}/mp3")
if(NOT EXISTS "${DEST}/Font/.characters.txt")
  file(REMOVE_RECURSE "${DEST}/Font")
endif()
file(MAKE_DIRECTORY "${DEST}" "${PAGE}/assets/mp3")
file(GLOB_RECURSE files RELATIVE "${SOURCE}" "${SOURCE}/*")
foreach(file ${files})
  if(file MATCHES "^Font/")
    continue()
  endif()
  set(to "${DEST}/${file}")
  if(file MATCHES "^mp3/")
    set(to "${PAGE}/assets/${file}")
  endif()
  get_filename_component(dir "${to}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different "${SOURCE}/${file}" "${to}")
endforeach()
execute_process(COMMAND /usr/bin/python3 ${TOOLS}/subset_fonts.py "${SOURCE}/Font" "${DEST}/Font" "${TEXTS}"
                        "${SOURCE}/CSV" "${SOURCE}/Config"
                RESULT_VARIABLE subset_result)
if(NOT subset_result EQUAL 0)
  message(FATAL_ERROR "web: the fonts could not be subset (pyftsubset, Debian's fonttools)")
endif()
