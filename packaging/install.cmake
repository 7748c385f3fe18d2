# Install rules and the .deb: the game, its assets, a launcher, desktop entry,
# icons and AppStream metainfo. Every path follows GNUInstallDirs, so e.g.
# -DCMAKE_INSTALL_BINDIR=games -DCMAKE_INSTALL_DATADIR=share/games works.
# Desktop entry, icons and metainfo go under DATAROOTDIR: desktops only look
# in share/, even when the game's own data lives in share/games.
include(GNUInstallDirs)

set(HOLLOW_APP_ID "org.hollow_orchard.HollowOrchard")
set(HOLLOW_HOMEPAGE "https://example.org/hollow-orchard")
set(HOLLOW_PACKAGE "hollow-orchard")

# Distributions name the doc folder after the package, not the CMake project.
if("$CACHE{CMAKE_INSTALL_DOCDIR}" STREQUAL "")
  set(CMAKE_INSTALL_DOCDIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/${HOLLOW_PACKAGE}")
endif()

set(HOLLOW_GAME_DIR "${CMAKE_INSTALL_LIBEXECDIR}/${HOLLOW_PACKAGE}")
set(HOLLOW_ASSETS_DIR "${CMAKE_INSTALL_DATADIR}/${HOLLOW_PACKAGE}/assets")
set(_pkg "${CMAKE_CURRENT_LIST_DIR}")

install(TARGETS hollow-orchard RUNTIME DESTINATION "${HOLLOW_GAME_DIR}")

# The NOTES.md files and OFL.txt carry the licences, so they go along;
# the top README only talks about the repository's generators.
install(DIRECTORY "${PROJECT_SOURCE_DIR}/assets/" DESTINATION "${HOLLOW_ASSETS_DIR}"
        PATTERN "README.md" EXCLUDE)

# The launcher finds the game relative to itself, so a staged (DESTDIR) or
# relocated tree, and CPack's own prefix, all work without reconfiguring.
function(_hollow_relative out from to)
  foreach(dir from to)
    if(NOT IS_ABSOLUTE "${${dir}}")
      set(${dir} "${CMAKE_INSTALL_PREFIX}/${${dir}}")
    endif()
  endforeach()
  file(RELATIVE_PATH rel "${from}" "${to}")
  set(${out} "${rel}" PARENT_SCOPE)
endfunction()
_hollow_relative(HOLLOW_REL_GAME "${CMAKE_INSTALL_BINDIR}" "${HOLLOW_GAME_DIR}/hollow-orchard")
_hollow_relative(HOLLOW_REL_ASSETS "${CMAKE_INSTALL_BINDIR}" "${HOLLOW_ASSETS_DIR}")
configure_file("${_pkg}/hollow-orchard.sh.in" "${PROJECT_BINARY_DIR}/packaging/hollow-orchard" @ONLY)
install(PROGRAMS "${PROJECT_BINARY_DIR}/packaging/hollow-orchard" DESTINATION "${CMAKE_INSTALL_BINDIR}")

configure_file("${_pkg}/hollow-orchard.desktop.in"
               "${PROJECT_BINARY_DIR}/packaging/${HOLLOW_APP_ID}.desktop" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/packaging/${HOLLOW_APP_ID}.desktop"
        DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/applications")

configure_file("${_pkg}/hollow-orchard.metainfo.xml.in"
               "${PROJECT_BINARY_DIR}/packaging/${HOLLOW_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/packaging/${HOLLOW_APP_ID}.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/metainfo")

foreach(size 48 128)
  install(FILES "${_pkg}/icons/hollow-orchard-${size}.png"
          DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps"
          RENAME "${HOLLOW_APP_ID}.png")
endforeach()
install(FILES "${_pkg}/icons/hollow-orchard.svg"
        DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps"
        RENAME "${HOLLOW_APP_ID}.svg")

install(FILES "${_pkg}/LICENSE" "${_pkg}/copyright" DESTINATION "${CMAKE_INSTALL_DOCDIR}")

# Debian wants manual pages compressed; -n keeps the .gz the same on every build.
find_program(GZIP_PROGRAM gzip REQUIRED)
add_custom_command(OUTPUT "${PROJECT_BINARY_DIR}/packaging/hollow-orchard.6.gz"
  COMMAND "${GZIP_PROGRAM}" -n -9 -c "${_pkg}/hollow-orchard.6"
          > "${PROJECT_BINARY_DIR}/packaging/hollow-orchard.6.gz"
  DEPENDS "${_pkg}/hollow-orchard.6" VERBATIM)
add_custom_target(hollow-orchard-manual ALL DEPENDS "${PROJECT_BINARY_DIR}/packaging/hollow-orchard.6.gz")
install(FILES "${PROJECT_BINARY_DIR}/packaging/hollow-orchard.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")

# cpack -G DEB in the build folder makes the package.
set(CPACK_PACKAGE_NAME "${HOLLOW_PACKAGE}")
set(CPACK_PACKAGE_VENDOR "The Hollow Orchard developers")
set(CPACK_PACKAGE_CONTACT "Hollow Orchard maintainers <maintainers@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "one-button arcade game about the course of one life")
set(CPACK_PACKAGE_HOMEPAGE_URL "${HOLLOW_HOMEPAGE}")
set(CPACK_RESOURCE_FILE_LICENSE "${_pkg}/LICENSE")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# CPack puts the summary above this as the package's first line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "A clock is the menu: its hand steps round and the one button picks a stage
of life to practise, or a whole life to live. A life deals out its stages at
random - work, play, shopping, sex, kids, prayer - each a tiny game of at most
thirty seconds, until five minutes are up and you die.")
include(CPack)
