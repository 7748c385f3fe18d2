# The browser build, configured through Emscripten (tools/web.sh). The game's surfaces
# are our own, in the wasm's memory (web/surfaces/, added in web_targets.cmake);
# Emscripten's SDL 1.2 emulation stands in for the rest of SDL, SDL_mixer and SDL_ttf,
# and what it gets wrong for this game is mended in web/sdl_mends.js.

# The mends are written against one Emscripten's emulation: another is refused here,
# before anything is built (the page also checks at start-up what each mend relies on).
set(HOLLOW_EMSCRIPTEN_VERSION 3.1.6)
if(NOT EMSCRIPTEN_VERSION VERSION_EQUAL HOLLOW_EMSCRIPTEN_VERSION)
  # The leading space keeps CMake from wrapping the line; tools/web.sh shows it alone.
  message(FATAL_ERROR " The browser build is made for Emscripten ${HOLLOW_EMSCRIPTEN_VERSION}, "
    "not ${EMSCRIPTEN_VERSION}: install Debian 12's emscripten package "
    "(apt-get install emscripten) and put its emcc first on the PATH.")
endif()

set(HOLLOW_WEB_DIR ${CMAKE_CURRENT_LIST_DIR})
set(CMAKE_EXECUTABLE_SUFFIX ".html")
option(HOLLOW_WEB_TESTS "Build the test page that plays replays frame by frame" OFF)

add_library(PkgConfig::SDL1 INTERFACE IMPORTED)
target_link_options(PkgConfig::SDL1 INTERFACE
  # The game's own loop sleeps between frames: Asyncify lets SDL_Delay yield to the page.
  -sASYNCIFY=1
  -sALLOW_MEMORY_GROWTH=1
  # IMG_Load decodes PNGs in the wasm, synchronously, as SDL_image does.
  -sSTB_IMAGE=1
  # The decoder never sleeps: left as compiled, without Asyncify's pause points, it
  # decodes the clock's hands at start-up faster.
  "-sASYNCIFY_REMOVE=@${CMAKE_CURRENT_LIST_DIR}/asyncify_never_sleeps.json"
  "-sEXPORTED_FUNCTIONS=_main,_malloc,_free"
  "-sEXPORTED_RUNTIME_METHODS=FS,callMain"
  # The page notices the game's end and offers a new one.
  -sEXIT_RUNTIME=1
  # emcc's HTML minifier crashes on Debian's emscripten.
  -sMINIFY_HTML=0
  "SHELL:--js-library ${HOLLOW_WEB_DIR}/sdl_mends.js")
set_property(TARGET PkgConfig::SDL1 APPEND PROPERTY INTERFACE_LINK_DEPENDS
  ${HOLLOW_WEB_DIR}/sdl_mends.js)

# Declared after src/ has made the game's targets.
cmake_language(DEFER CALL include ${HOLLOW_WEB_DIR}/web_targets.cmake)
