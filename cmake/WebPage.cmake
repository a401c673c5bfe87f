# The page: pawbeat.html, .js, .wasm and .data (the packaged assets). Fonts are cut down at build
# time to the characters the game's texts use (pyftsubset); the song MP3s stay outside the data file, beside the
# page, and are read from there when a song is first played.
set(WEB_PAGE_ASSETS ${PROJECT_BINARY_DIR}/page-assets)

add_custom_target(pawbeat_page_assets
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PAWBEAT_WEB_ASSETS} -DDEST=${WEB_PAGE_ASSETS} -DPAGE=${PROJECT_BINARY_DIR}
          -DTEXTS=${PROJECT_SOURCE_DIR}/assets -DTOOLS=${PROJECT_SOURCE_DIR}/tools/web
          -P ${PROJECT_SOURCE_DIR}/cmake/WebAssets.cmake
  COMMENT "Staging the page's assets from ${PAWBEAT_WEB_ASSETS}"
  VERBATIM)
add_dependencies(pawbeat pawbeat_page_assets)

target_link_options(pawbeat PRIVATE
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sFETCH=1 -lidbfs.js -sFORCE_FILESYSTEM=1
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sTOTAL_STACK=8388608
  -sENVIRONMENT=web -sEXIT_RUNTIME=0
  "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency']"
  --preload-file ${WEB_PAGE_ASSETS}@/assets)
# The page itself is ours, beside emscripten's output (Debian's emcc cannot minify a shell file).
add_custom_command(TARGET pawbeat POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/src/app/web/pawbeat.html
          ${PROJECT_BINARY_DIR}/pawbeat.html
  VERBATIM)
