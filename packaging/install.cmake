# Install rules and the .deb: the game, its assets, a launcher, desktop entry,
# icons and AppStream metainfo. Every path follows GNUInstallDirs, so e.g.
# -DCMAKE_INSTALL_BINDIR=games -DCMAKE_INSTALL_DATADIR=share/games works.
# Desktop entry, icons and metainfo go under DATAROOTDIR: desktops only look
# in share/, even when the game's own data lives in share/games.
include(GNUInstallDirs)

set(HOLLOW_APP_ID "org.hollow_orchard.HollowOrchard")
set(HOLLOW_PACKAGE "hollow-orchard")

# Distributions name the doc folder after the package, not the CMake project.
if("$CACHE{CMAKE_INSTALL_DOCDIR}" STREQUAL "")
  set(CMAKE_INSTALL_DOCDIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/${HOLLOW_PACKAGE}")
endif()

set(HOLLOW_GAME_DIR "${CMAKE_INSTALL_LIBEXECDIR}/${HOLLOW_PACKAGE}")
set(HOLLOW_ASSETS_DIR "${CMAKE_INSTALL_DATADIR}/${HOLLOW_PACKAGE}/assets")
set(_pkg "${CMAKE_CURRENT_LIST_DIR}")

install(TARGETS hollow-orchard RUNTIME DESTINATION "${HOLLOW_GAME_DIR}")
# A stripped install (cpack, install/strip) also drops the compiler's notes, as
# Debian's dh_strip does.
if(IS_ABSOLUTE "${HOLLOW_GAME_DIR}")
  set(_game "${HOLLOW_GAME_DIR}/hollow-orchard")
else()
  set(_game "\${CMAKE_INSTALL_PREFIX}/${HOLLOW_GAME_DIR}/hollow-orchard")
endif()
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                          \"\$ENV{DESTDIR}${_game}\" COMMAND_ERROR_IS_FATAL ANY)
endif()")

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

# The copyright file holds the licences' full texts (Debian's machine-readable format).
install(FILES "${_pkg}/copyright" DESTINATION "${CMAKE_INSTALL_DOCDIR}")

# Debian wants manual pages and changelogs compressed; -n keeps each .gz the
# same on every build. The changelog's newest entry must be for the project's
# VERSION, which the package takes; the install stage checks that they agree.
find_program(GZIP_PROGRAM gzip REQUIRED)
foreach(doc hollow-orchard.6 changelog)
  add_custom_command(OUTPUT "${PROJECT_BINARY_DIR}/packaging/${doc}.gz"
    COMMAND "${GZIP_PROGRAM}" -n -9 -c "${_pkg}/${doc}" > "${PROJECT_BINARY_DIR}/packaging/${doc}.gz"
    DEPENDS "${_pkg}/${doc}" VERBATIM)
endforeach()
add_custom_target(hollow-orchard-docs ALL DEPENDS "${PROJECT_BINARY_DIR}/packaging/hollow-orchard.6.gz"
                                                  "${PROJECT_BINARY_DIR}/packaging/changelog.gz")
install(FILES "${PROJECT_BINARY_DIR}/packaging/hollow-orchard.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
install(FILES "${PROJECT_BINARY_DIR}/packaging/changelog.gz" DESTINATION "${CMAKE_INSTALL_DOCDIR}")

# Lintian's overrides, each with its reason; lintian reads them only under /usr.
# A package is checked by the lintian of the release it is built on, so a release
# whose lintian finds more has a file of its own (lintian-overrides.RELEASE), added
# to the common ones when the package is built there.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  cmake_host_system_information(RESULT _release QUERY DISTRIB_VERSION_CODENAME)
  set(_overrides "${_pkg}/lintian-overrides")
  if(_release AND EXISTS "${_pkg}/lintian-overrides.${_release}")
    list(APPEND _overrides "${_pkg}/lintian-overrides.${_release}")
  endif()
  set(_overrides_text "")
  foreach(file IN LISTS _overrides)
    file(READ "${file}" _text)
    string(APPEND _overrides_text "${_text}")
  endforeach()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_overrides})
  file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/packaging/lintian-overrides"
       CONTENT "${_overrides_text}" @ONLY)
  install(FILES "${PROJECT_BINARY_DIR}/packaging/lintian-overrides"
          DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides" RENAME "${HOLLOW_PACKAGE}")
endif()

# cpack -G DEB in the build folder makes the package; packaging/build-deb.sh
# makes it hardened, as it is shipped.
set(CPACK_PACKAGE_NAME "${HOLLOW_PACKAGE}")
set(CPACK_PACKAGE_VENDOR "The Hollow Orchard developers")
# A .deb must name its maintainer with an address: a placeholder, as in
# changelog, until the project has one of its own.
set(CPACK_PACKAGE_CONTACT "Hollow Orchard maintainers <maintainers@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "one-button arcade game about the course of one life")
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
