# The browser build, configured through Emscripten (tools/web.sh). Every SDL 1.2, SDL_image,
# SDL_mixer and SDL_ttf call the game makes is answered by our own code, in the wasm
# (web/platform/sdl/, web/platform/surfaces/, added in web_targets.cmake) and in our own JS libraries beside
# it. Emscripten's SDL emulation is not linked: a call it would have answered fails the
# link. What the game takes from Emscripten is its compiler, C library and file system,
# Asyncify and the JS library mechanism.

# The Emscriptens the web tests (tools/test.d/40-web.sh) have passed on, and the Debian
# release whose emscripten package each is. Another is built with a warning: the web
# tests then say whether it works, and it joins the list when they pass.
set(HOLLOW_EMSCRIPTEN_PROVEN 3.1.6 3.1.69)
set(HOLLOW_EMSCRIPTEN_RELEASES "Debian 12" "Debian 13")
if(NOT EMSCRIPTEN_VERSION IN_LIST HOLLOW_EMSCRIPTEN_PROVEN)
  set(proven "")
  foreach(version release IN ZIP_LISTS HOLLOW_EMSCRIPTEN_PROVEN HOLLOW_EMSCRIPTEN_RELEASES)
    list(APPEND proven "${version} (${release})")
  endforeach()
  list(JOIN proven " and " proven)
  # The leading space keeps CMake from wrapping the line; tools/web.sh shows it alone.
  message(WARNING " The browser build is proven on Emscripten ${proven}, not "
    "${EMSCRIPTEN_VERSION}: install your Debian release's emscripten package (apt-get install "
    "emscripten) and put its emcc first on the PATH, or prove this one with "
    "bash tools/test.d/40-web.sh and add it to web/web.cmake.")
endif()

set(HOLLOW_WEB_DIR ${CMAKE_CURRENT_LIST_DIR})
set(CMAKE_EXECUTABLE_SUFFIX ".html")
option(HOLLOW_WEB_TESTS "Build the test page that plays replays frame by frame" OFF)

# Our own JS libraries: the page's side of the browser's SDL.
set(HOLLOW_WEB_LIBRARIES ${HOLLOW_WEB_DIR}/platform/sdl/sleep.js ${HOLLOW_WEB_DIR}/platform/sdl/keys.js
  ${HOLLOW_WEB_DIR}/platform/sdl/sound.js ${HOLLOW_WEB_DIR}/platform/sdl/fonts.js
  ${HOLLOW_WEB_DIR}/platform/surfaces/surfaces.js)

add_library(PkgConfig::SDL1 INTERFACE IMPORTED)
# The SDL 1.2 headers Emscripten ships (3.1.69 hides them unless USE_SDL is set to compile).
target_compile_options(PkgConfig::SDL1 INTERFACE -sUSE_SDL=1)
target_link_options(PkgConfig::SDL1 INTERFACE
  # Nothing of Emscripten's SDL emulation: its JS library is left out.
  -sAUTO_JS_LIBRARIES=0 -sUSE_SDL=0
  # The game's own loop sleeps between frames: Asyncify lets SDL_Delay yield to the page.
  -sASYNCIFY=1
  -sALLOW_MEMORY_GROWTH=1
  # IMG_Load (web/platform/surfaces/images.cpp) decodes PNGs in the wasm with stb_image.
  -sSTB_IMAGE=1
  # The decoder never sleeps: left as compiled, without Asyncify's pause points, it
  # decodes the clock's hands at start-up faster.
  "-sASYNCIFY_REMOVE=@${CMAKE_CURRENT_LIST_DIR}/asyncify_never_sleeps.json"
  "-sEXPORTED_FUNCTIONS=_main,_malloc,_free"
  "-sEXPORTED_RUNTIME_METHODS=FS,callMain"
  # The page notices the game's end and offers a new one.
  -sEXIT_RUNTIME=1
  # emcc's HTML minifier crashes on Debian's emscripten.
  -sMINIFY_HTML=0)
foreach(library ${HOLLOW_WEB_LIBRARIES})
  target_link_options(PkgConfig::SDL1 INTERFACE "SHELL:--js-library ${library}")
endforeach()
set_property(TARGET PkgConfig::SDL1 APPEND PROPERTY INTERFACE_LINK_DEPENDS ${HOLLOW_WEB_LIBRARIES})

# Declared after src/ has made the game's targets.
cmake_language(DEFER CALL include ${HOLLOW_WEB_DIR}/web_targets.cmake)
