# The page and the test page, once src/ has made the game's targets.

# The game as shipped: its page, and its assets fetched as one file while the wasm compiles.
target_link_options(hollow-orchard PRIVATE
  "SHELL:--shell-file ${HOLLOW_WEB_DIR}/page/page.html"
  "SHELL:--pre-js ${HOLLOW_WEB_DIR}/page/page_loader.js"
  "SHELL:--pre-js ${HOLLOW_WEB_DIR}/page/page_lives.js")
set_property(TARGET hollow-orchard APPEND PROPERTY LINK_DEPENDS
  ${HOLLOW_WEB_DIR}/page/page.html ${HOLLOW_WEB_DIR}/page/page_loader.js ${HOLLOW_WEB_DIR}/page/page_lives.js)

# The assets the manifest names, in one file (web/page/pack_assets.py says its layout): one
# request, not one a file.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(manifest ${PROJECT_SOURCE_DIR}/src/shell/asset_manifest.h
             ${PROJECT_SOURCE_DIR}/src/screens/screen_registry.h)
file(GLOB_RECURSE HOLLOW_WEB_ASSETS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/assets.pack
  COMMAND Python3::Interpreter ${HOLLOW_WEB_DIR}/page/pack_assets.py ${PROJECT_SOURCE_DIR}/assets
          ${manifest} ${CMAKE_BINARY_DIR}/assets.pack
  DEPENDS ${HOLLOW_WEB_DIR}/page/pack_assets.py ${manifest} ${HOLLOW_WEB_ASSETS}
  VERBATIM)

# The site: the page as index.html, its own script and style (files, not inline: its
# Content-Security-Policy allows none), the game's script and wasm, the assets' one
# file, what a home screen needs (web/page/site/), and last the service worker listing all
# of them by their contents (web/page/site_files.py).
set(site ${CMAKE_BINARY_DIR}/site)
set(site_extras ${HOLLOW_WEB_DIR}/page/page.js ${HOLLOW_WEB_DIR}/page/page.css
                ${HOLLOW_WEB_DIR}/page/site/manifest.webmanifest ${HOLLOW_WEB_DIR}/page/site/icon.svg)
add_custom_target(web_site ALL
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${site}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${site}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:hollow-orchard> ${site}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE_DIR:hollow-orchard>/hollow-orchard.js
          $<TARGET_FILE_DIR:hollow-orchard>/hollow-orchard.wasm ${CMAKE_BINARY_DIR}/assets.pack
          ${site_extras} ${site}/
  COMMAND Python3::Interpreter ${HOLLOW_WEB_DIR}/page/site_files.py ${site}
          ${HOLLOW_WEB_DIR}/page/site/service_worker.js
  DEPENDS hollow-orchard ${CMAKE_BINARY_DIR}/assets.pack ${site_extras}
          ${HOLLOW_WEB_DIR}/page/site_files.py ${HOLLOW_WEB_DIR}/page/site/service_worker.js
  VERBATIM)

# Test only, never in the site: the replays played on the virtual clock, frame by frame.
if(HOLLOW_WEB_TESTS)
  set(tests ${PROJECT_SOURCE_DIR}/tests)
  add_executable(frame_trace ${tests}/recordings/frame_trace.cpp ${tests}/recordings/replay.cpp
    ${tests}/recordings/trace.cpp
    ${tests}/support/game_harness.cpp ${tests}/support/text_file.cpp)
  target_include_directories(frame_trace PRIVATE ${tests})
  target_compile_definitions(frame_trace PRIVATE HOLLOW_ASSETS_DIR="/assets")
  target_link_libraries(frame_trace PRIVATE hollow_orchard hollow_demo)
  target_link_options(frame_trace PRIVATE
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${tests}/recordings/replays@/replays"
    "SHELL:--preload-file ${tests}/recordings/demos@/demos"
    "SHELL:--pre-js ${HOLLOW_WEB_DIR}/test/trace_pre.js")
endif()

# The game's own browser-only parts (web/platform/game/): the page's window, the recorded
# game that hands each life to the page, and the payload deflated in one piece; zlib's
# stream from the browser's (web/platform/zlib/); the desktop's rand, so a seed deals the
# same life in the browser (web/platform/libc/).
set(platform ${HOLLOW_WEB_DIR}/platform)
target_sources(hollow_orchard PRIVATE ${platform}/game/page_window.cpp
  ${platform}/libc/glibc_rand.cpp)
target_sources(hollow_demo PRIVATE ${platform}/game/page_recorded_game.cpp
  ${platform}/game/browser_payload_deflate.cpp ${platform}/zlib/browser_zlib.cpp)
target_include_directories(hollow_demo PUBLIC ${platform}/zlib)

# The game's SDL in the wasm: its surfaces in the wasm's memory (web/platform/surfaces/: SDL's
# surface calls made, filled, blitted and converted there; only the window reaches the
# page's canvas, once a flip), and the rest of what it calls of SDL, SDL_mixer and SDL_ttf
# (web/platform/sdl/: events, the clock, files, the mixer, fonts), with their JS libraries
# (web.cmake).
set(surfaces ${platform}/surfaces)
set(sdl ${platform}/sdl)
target_sources(hollow_orchard PRIVATE ${surfaces}/surface_store.cpp ${surfaces}/surface_draw.cpp
  ${surfaces}/window.cpp ${surfaces}/images.cpp ${surfaces}/text.cpp
  ${sdl}/core.cpp ${sdl}/events.cpp ${sdl}/files.cpp ${sdl}/mixer.cpp ${sdl}/fonts.cpp)
target_include_directories(hollow_orchard PRIVATE ${sdl})

# Test and figures only: the floor page (web/bench/floor.cpp), the least an Emscripten SDL
# 1.2 program does, on Emscripten's SDL emulation itself; it sleeps as the game does.
if(HOLLOW_WEB_TESTS)
  add_executable(web_floor ${HOLLOW_WEB_DIR}/bench/floor.cpp)
  target_compile_options(web_floor PRIVATE -sUSE_SDL=1)
  target_link_options(web_floor PRIVATE -sUSE_SDL=1 -sASYNCIFY=1 -sALLOW_MEMORY_GROWTH=1
    -sMINIFY_HTML=0 "SHELL:--js-library ${sdl}/sleep.js"
    "SHELL:--pre-js ${HOLLOW_WEB_DIR}/bench/floor_pre.js")
  set_property(TARGET web_floor APPEND PROPERTY LINK_DEPENDS ${sdl}/sleep.js)
endif()
