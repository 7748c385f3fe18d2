# The page and the test page, once src/ has made the game's targets.

# The game as shipped: its page, and its assets fetched as one file while the wasm compiles.
target_link_options(hollow-orchard PRIVATE
  "SHELL:--shell-file ${HOLLOW_WEB_DIR}/page/page.html"
  "SHELL:--pre-js ${HOLLOW_WEB_DIR}/page/crc32.js"
  "SHELL:--pre-js ${HOLLOW_WEB_DIR}/page/page_loader.js"
  "SHELL:--pre-js ${HOLLOW_WEB_DIR}/page/page_lives.js"
  "SHELL:--pre-js ${HOLLOW_WEB_DIR}/page/page_wake.js")
set_property(TARGET hollow-orchard APPEND PROPERTY LINK_DEPENDS
  ${HOLLOW_WEB_DIR}/page/page.html ${HOLLOW_WEB_DIR}/page/crc32.js
  ${HOLLOW_WEB_DIR}/page/page_loader.js ${HOLLOW_WEB_DIR}/page/page_lives.js
  ${HOLLOW_WEB_DIR}/page/page_wake.js)

# The page's --video: the browser's encoders (web/platform/game/video_encoders.js) and the
# WebM muxer from npm, which tools/web.sh installs as web/page/package-lock.json pins it and
# the site ships beside the game, with its licence.
target_sources(hollow-orchard PRIVATE ${HOLLOW_WEB_DIR}/platform/game/page_video.cpp)
target_include_directories(hollow-orchard PRIVATE ${HOLLOW_WEB_DIR}/platform/sdl)
# Its calls that wait on the browser yield through Asyncify, named here for 3.1.6, which
# knows only its own list (SDL_Delay is on it) and not a library's __async. A wait from
# within the whole of a demo's run keeps more of the game's locals than Asyncify's 4 KiB
# by default hold: the run's setting up, inlined, overran it and broke the wasm's memory.
target_link_options(hollow-orchard PRIVATE
  "SHELL:--js-library ${HOLLOW_WEB_DIR}/platform/game/video_encoders.js"
  -sASYNCIFY_STACK_SIZE=65536
  "-sASYNCIFY_IMPORTS=[hollow_video_begin,hollow_video_picture,hollow_video_repeat,hollow_video_finish]")
set_property(TARGET hollow-orchard APPEND PROPERTY LINK_DEPENDS
  ${HOLLOW_WEB_DIR}/platform/game/video_encoders.js)
set(HOLLOW_WEB_PAGE_MODULES ${CMAKE_BINARY_DIR}/page-node/node_modules CACHE PATH
  "The page's npm packages (bash tools/web.sh installs them)")
set(muxer ${HOLLOW_WEB_PAGE_MODULES}/webm-muxer)

# The pack's first line, which its writer (web/page/pack_assets.py) and its readers (the
# page's loader and the tests, through the game's facts below) take from here.
set(HOLLOW_PACK_FIRST_LINE "HOLLOW ORCHARD ASSETS 1")

# The game's facts for the page and its tests (web/page/game_facts.cpp): its own
# definitions, compiled by this build's compiler and run by its node, so the facts are
# those the wasm is built with. The page's go into the site; the tests' stay beside it.
add_executable(write_game_facts ${HOLLOW_WEB_DIR}/page/game_facts.cpp)
set_target_properties(write_game_facts PROPERTIES SUFFIX ".js")
target_include_directories(write_game_facts PRIVATE
  $<TARGET_PROPERTY:hollow_orchard,INCLUDE_DIRECTORIES> ${HOLLOW_WEB_DIR}/platform/sdl
  ${PROJECT_SOURCE_DIR}/tests)
target_compile_options(write_game_facts PRIVATE -sUSE_SDL=1)
target_compile_definitions(write_game_facts PRIVATE
  HOLLOW_PACK_FIRST_LINE="${HOLLOW_PACK_FIRST_LINE}")
# The files are written where node runs it, not into Emscripten's file system in memory;
# the wasm is inside the script, since 3.1.6's runtime would fetch it, and a node with
# fetch (18 on) cannot fetch a path.
target_link_options(write_game_facts PRIVATE -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sSINGLE_FILE=1)
# The node emcmake names to run programs with, without the flags it adds (3.1.6's adds
# --experimental-wasm-threads, which a newer node refuses).
if(CMAKE_CROSSCOMPILING_EMULATOR)
  list(GET CMAKE_CROSSCOMPILING_EMULATOR 0 HOLLOW_NODE)
else()
  find_program(HOLLOW_NODE NAMES nodejs node REQUIRED)
endif()
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/game_facts.js ${CMAKE_BINARY_DIR}/test_facts.json
  COMMAND ${HOLLOW_NODE} $<TARGET_FILE:write_game_facts>
          ${CMAKE_BINARY_DIR}/game_facts.js ${CMAKE_BINARY_DIR}/test_facts.json
  DEPENDS write_game_facts
  VERBATIM)

# The assets the manifest names, in one file (web/page/pack_assets.py says its layout): one
# request, not one a file.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(manifest ${PROJECT_SOURCE_DIR}/src/shell/asset_manifest.h
             ${PROJECT_SOURCE_DIR}/src/screens/screen_registry.h)
file(GLOB_RECURSE HOLLOW_WEB_ASSETS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/assets.pack
  COMMAND Python3::Interpreter ${HOLLOW_WEB_DIR}/page/pack_assets.py ${HOLLOW_PACK_FIRST_LINE}
          ${PROJECT_SOURCE_DIR}/assets ${manifest} ${CMAKE_BINARY_DIR}/assets.pack
  DEPENDS ${HOLLOW_WEB_DIR}/page/pack_assets.py ${manifest} ${HOLLOW_WEB_ASSETS}
  VERBATIM)

# The site: the page as index.html, its own script and style (files, not inline: its
# Content-Security-Policy allows none), the game's script and wasm, the assets' one
# file, the game's facts its scripts read, what a home screen needs (web/page/site/), and
# last the service worker listing all of them by their contents (web/page/site_files.py).
set(site ${CMAKE_BINARY_DIR}/site)
set(site_extras ${HOLLOW_WEB_DIR}/page/page.js ${HOLLOW_WEB_DIR}/page/page_video.js
                ${HOLLOW_WEB_DIR}/page/page_sound.js
                ${HOLLOW_WEB_DIR}/page/page_pause.js
                ${HOLLOW_WEB_DIR}/page/page.css
                ${HOLLOW_WEB_DIR}/page/site/manifest.webmanifest ${HOLLOW_WEB_DIR}/page/site/icon.svg
                ${HOLLOW_WEB_DIR}/page/site/icon-192.png ${HOLLOW_WEB_DIR}/page/site/icon-512.png
                ${HOLLOW_WEB_DIR}/page/site/icon-maskable-512.png
                ${HOLLOW_WEB_DIR}/page/site/apple-touch-icon.png)
add_custom_target(web_site ALL
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${site}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${site}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:hollow-orchard> ${site}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE_DIR:hollow-orchard>/hollow-orchard.js
          $<TARGET_FILE_DIR:hollow-orchard>/hollow-orchard.wasm ${CMAKE_BINARY_DIR}/assets.pack
          ${CMAKE_BINARY_DIR}/game_facts.js ${site_extras} ${site}/
  COMMAND ${CMAKE_COMMAND} -E copy ${muxer}/build/webm-muxer.js ${site}/webm-muxer.js
  COMMAND ${CMAKE_COMMAND} -E copy ${muxer}/LICENSE ${site}/webm-muxer.LICENSE.txt
  COMMAND Python3::Interpreter ${HOLLOW_WEB_DIR}/page/site_files.py ${site}
          ${HOLLOW_WEB_DIR}/page/site/service_worker.js
  DEPENDS hollow-orchard ${CMAKE_BINARY_DIR}/assets.pack ${CMAKE_BINARY_DIR}/game_facts.js
          ${CMAKE_BINARY_DIR}/test_facts.json ${site_extras}
          ${muxer}/build/webm-muxer.js ${muxer}/LICENSE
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
    "SHELL:--pre-js ${HOLLOW_WEB_DIR}/test/canvas_hash.js"
    "SHELL:--pre-js ${HOLLOW_WEB_DIR}/test/trace_pre.js")
  set_property(TARGET frame_trace APPEND PROPERTY LINK_DEPENDS ${HOLLOW_WEB_DIR}/test/canvas_hash.js
    ${HOLLOW_WEB_DIR}/test/trace_pre.js)
endif()

# The game's own browser-only parts (web/platform/game/): the page's window, the recorded
# game that hands each life to the page, and the payload deflated in one piece; zlib's
# stream from the browser's (web/platform/zlib/); the desktop's rand, so a seed deals the
# same life in the browser (web/platform/libc/).
set(platform ${HOLLOW_WEB_DIR}/platform)
target_sources(hollow_orchard PRIVATE ${platform}/game/page_window.cpp
  ${platform}/game/page_settings.cpp
  ${platform}/libc/glibc_rand.cpp)
target_sources(hollow_orchard PRIVATE ${platform}/game/page_pads.cpp)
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
