# The browser build (emcmake, the `web` preset): the same engine, game and app sources as the desktop, with the
# platform, audio, net and font backends of src/engine/**/web in place of SDL, OpenAL + mpg123, curl and FreeType.
# Libraries are header-only here (Debian's headers through a folder of links: /usr/include itself would bring
# glibc's headers in over emscripten's). The packaged assets come from a desktop build (PAWBEAT_WEB_ASSETS),
# whose content pipeline runs native tools.
set(PAWBEAT_WEB_ASSETS "${PROJECT_SOURCE_DIR}/build/release/assets" CACHE PATH "Packaged assets of a desktop build")

include(cmake/Layering.cmake)

set(WEB_INCLUDE ${PROJECT_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${WEB_INCLUDE})
foreach(lib nlohmann glm stb spdlog fmt CLI)
  if(NOT EXISTS /usr/include/${lib})
    message(FATAL_ERROR "web: /usr/include/${lib} is missing (scripts/install-deps installs it)")
  endif()
  if(NOT EXISTS ${WEB_INCLUDE}/${lib})
    file(CREATE_LINK /usr/include/${lib} ${WEB_INCLUDE}/${lib} SYMBOLIC)
  endif()
endforeach()
configure_file(cmake/PawbeatVersion.h.in ${PROJECT_BINARY_DIR}/generated/PawbeatVersion.h @ONLY)

add_library(pawbeat_web_headers INTERFACE)
# Standard headers this libc++ lacks (<source_location>), then Debian's header-only libraries.
target_include_directories(pawbeat_web_headers SYSTEM INTERFACE ${PROJECT_SOURCE_DIR}/src/engine/base/web/include
  ${WEB_INCLUDE})
# spdlog and fmt compiled into each user; exceptions on, as the desktop code catches what nlohmann and std throw.
target_compile_definitions(pawbeat_web_headers INTERFACE SPDLOG_HEADER_ONLY FMT_HEADER_ONLY)
target_compile_options(pawbeat_web_headers INTERFACE -fexceptions
  "SHELL:-include ${PROJECT_SOURCE_DIR}/src/engine/base/web/FloatCharconv.h")
target_link_options(pawbeat_web_headers INTERFACE -fexceptions)

# Desktop backends the web folders stand in for. A new file that includes SDL, libepoxy's GLX/EGL, OpenAL,
# mpg123, curl, OpenSSL or FreeType, or starts a thread, belongs here (with a web stand-in where the page needs one).
set(WEB_REPLACED
  audio/OpenAlOutput.cpp audio/Mp3Decoder.cpp audio/OpenAlBackend.cpp audio/OpenAlSource.cpp audio/OpenAlStream.cpp
  net/CurlTransfer.cpp net/DesktopHttpRequest.cpp net/FileTransfer.cpp net/HttpClient.cpp net/Md5.cpp net/NetErrors.cpp
  net/TrustStore.cpp
  platform/SpawnUrlOpener.cpp platform/SdlEventQueue.cpp platform/SdlEvents.cpp platform/SdlGamepads.cpp
  platform/GlxSurface.cpp platform/SdlWindow.cpp
  sdk/SdkWorker.cpp
  storage/AtomicFile.cpp
  ui/Font.cpp)
file(GLOB_RECURSE WEB_ENGINE_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/engine/*.cpp)
foreach(file ${WEB_REPLACED})
  list(REMOVE_ITEM WEB_ENGINE_SOURCES ${PROJECT_SOURCE_DIR}/src/engine/${file})
endforeach()
add_library(pawbeat_engine STATIC ${WEB_ENGINE_SOURCES})
pawbeat_layer_headers(pawbeat_engine engine)
target_include_directories(pawbeat_engine PUBLIC ${PROJECT_BINARY_DIR}/generated)
# GL through <GLES3/gl3.h> where the desktop includes libepoxy.
target_include_directories(pawbeat_engine PRIVATE ${PROJECT_SOURCE_DIR}/src/engine/render/web/include)
target_link_libraries(pawbeat_engine PUBLIC pawbeat_web_headers)

file(GLOB_RECURSE WEB_GAME_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/game/*.cpp)
add_library(pawbeat_game STATIC ${WEB_GAME_SOURCES})
pawbeat_layer_headers(pawbeat_game game)
target_link_libraries(pawbeat_game PUBLIC pawbeat_engine)

file(GLOB WEB_APP_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/app/*.cpp ${PROJECT_SOURCE_DIR}/src/app/web/*.cpp)
# The window loop and the chart importer (mpg123, aubio, a thread) have page versions in src/app/web.
list(REMOVE_ITEM WEB_APP_SOURCES ${PROJECT_SOURCE_DIR}/src/app/WindowRunner.cpp
  ${PROJECT_SOURCE_DIR}/src/app/SongImporterWiring.cpp)
add_executable(pawbeat ${WEB_APP_SOURCES})
pawbeat_layer_headers(pawbeat app)
target_compile_definitions(pawbeat PRIVATE PAWBEAT_DEFAULT_ASSETS="/assets" PAWBEAT_INSTALLED_ASSETS="/assets")
target_link_libraries(pawbeat PRIVATE pawbeat_game)
set_target_properties(pawbeat PROPERTIES SUFFIX ".js")

include(cmake/WebPage.cmake)
