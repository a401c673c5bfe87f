# Layers see only downwards (app -> game -> engine): each library's headers are reachable as "NAME/..." through a
# folder of its own in the build tree that links to src/NAME alone, so an include of "game/..." from the engine,
# or of "app/..." from the game, is a missing file, not a silent dependency.
function(pawbeat_layer_headers target name)
  set(root ${PROJECT_BINARY_DIR}/layers/${name})
  file(MAKE_DIRECTORY ${root})
  if(NOT EXISTS ${root}/${name})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${name} ${root}/${name} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${root})
endfunction()
