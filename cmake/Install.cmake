# The install rules (cmake --install, which honours DESTDIR and
# CMAKE_INSTALL_PREFIX) in the layout of Debian's games, and the Debian
# package made from them (cpack -G DEB in the build folder):
#   <FW_INSTALL_BINDIR>/dorsaquell      the command: a link to the launcher
#   <FW_INSTALL_LIBEXECDIR>/            the game program "engine" and the
#                                       launcher, side by side as in the game
#                                       folder (the program's file name names
#                                       its per-user folder and lock)
#   <FW_INSTALL_DATADIR>/               the game folder's data, the fonts as
#                                       links to the system's DejaVu fonts
#   share/applications/, share/icons/hicolor/128x128/apps/, share/man/man6/,
#   share/metainfo/, share/doc/dorsaquell/copyright
# The programs read the data from FW_INSTALLED_DATA_FOLDER, the data folder
# relative to their own, so an installed tree runs wherever it lies.
# Included at the end of the top CMakeLists.txt: it needs the targets.
include(GNUInstallDirs)

set(FW_INSTALL_BINDIR games CACHE STRING
    "Where the dorsaquell command is installed, relative to the prefix (games as Debian's games, or bin)")
set(FW_INSTALL_LIBEXECDIR lib/games/dorsaquell CACHE STRING
    "Where the game program and its launcher are installed, relative to the prefix")
set(FW_INSTALL_DATADIR share/games/dorsaquell CACHE STRING
    "Where the game's data is installed, relative to the prefix")
set(FW_PACKAGE_MAINTAINER "DorsaQuell developers <dorsaquell@invalid>" CACHE STRING
    "The Maintainer field of the Debian package")
foreach(dir FW_INSTALL_BINDIR FW_INSTALL_LIBEXECDIR FW_INSTALL_DATADIR)
  if(IS_ABSOLUTE "${${dir}}")
    message(FATAL_ERROR "${dir} is relative to the prefix: ${${dir}}")
  endif()
endforeach()

# The data folder as the programs find it, from their own folder (any
# prefix gives the same path: only the program depends on it).
file(RELATIVE_PATH FW_INSTALLED_DATA_FOLDER "/prefix/${FW_INSTALL_LIBEXECDIR}"
     "/prefix/${FW_INSTALL_DATADIR}")
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/platform/posix/Paths.cpp TARGET_DIRECTORY fw_platform
             APPEND PROPERTY COMPILE_DEFINITIONS FW_INSTALLED_DATA_FOLDER="${FW_INSTALLED_DATA_FOLDER}")

set(_staged ${CMAKE_BINARY_DIR}/install-files)
file(MAKE_DIRECTORY ${_staged})

# The programs and the command.
install(TARGETS engine launcher RUNTIME DESTINATION ${FW_INSTALL_LIBEXECDIR})
file(RELATIVE_PATH _to_launcher "/prefix/${FW_INSTALL_BINDIR}"
     "/prefix/${FW_INSTALL_LIBEXECDIR}/launcher")
file(CREATE_LINK ${_to_launcher} ${_staged}/dorsaquell SYMBOLIC)
install(FILES ${_staged}/dorsaquell DESTINATION ${FW_INSTALL_BINDIR})

# The data: the assembled game folder less its programs, its own desktop
# entry and icon (installed below as the system's), the marker of the
# assembly and the font copies.
# The game folder is a link to its latest whole assembly: the folder it
# names when installing is the one copied (a copied link would name a
# folder the installed tree does not have).
if(IS_ABSOLUTE "${FW_INSTALL_DATADIR}")
  set(_datadir "${FW_INSTALL_DATADIR}")
else()
  set(_datadir "\${CMAKE_INSTALL_PREFIX}/${FW_INSTALL_DATADIR}")
endif()
install(CODE "
  file(REAL_PATH \"${FW_GAME_DIR}\" _game)
  file(INSTALL DESTINATION \"${_datadir}\" TYPE DIRECTORY FILES \"\${_game}/\"
       PATTERN engine EXCLUDE
       PATTERN launcher EXCLUDE
       PATTERN fwdemo EXCLUDE
       PATTERN dorsaquell.desktop EXCLUDE
       PATTERN dorsaquell.png EXCLUDE
       PATTERN \".*\" EXCLUDE
       PATTERN fonts EXCLUDE)
")
# The fonts are the system's (fonts-dejavu-core): a link for each font of
# the game folder, made when installing.
install(CODE "
  file(GLOB _fonts RELATIVE \"${FW_GAME_DIR}/fonts\" \"${FW_GAME_DIR}/fonts/*\")
  file(MAKE_DIRECTORY \"${_staged}/fonts\")
  set(_links)
  foreach(_font \${_fonts})
    file(CREATE_LINK \"${FW_FONT_DIR}/\${_font}\" \"${_staged}/fonts/\${_font}\" SYMBOLIC)
    list(APPEND _links \"${_staged}/fonts/\${_font}\")
  endforeach()
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${FW_INSTALL_DATADIR}/fonts\" TYPE FILE
       FILES \${_links})
")

# The desktop entry starts the installed command; written when installing,
# since the prefix may be given then (cmake --install --prefix).
set(FW_APP_ID com.tarvel.dorsaquell)
install(CODE "
  execute_process(COMMAND \"${CMAKE_COMMAND}\"
                  \"-DEXEC=\${CMAKE_INSTALL_PREFIX}/${FW_INSTALL_BINDIR}/dorsaquell\"
                  \"-DENTRY=${_staged}/${FW_APP_ID}.desktop\"
                  -P \"${CMAKE_SOURCE_DIR}/cmake/DesktopEntry.cmake\" RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR \"the desktop entry could not be written\")
  endif()
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATAROOTDIR}/applications\"
       TYPE FILE FILES \"${_staged}/${FW_APP_ID}.desktop\")
")
install(FILES ${FW_GAME_DIR}/dorsaquell.png
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/128x128/apps)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${FW_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/data/demo/SOURCES.txt
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/dorsaquell RENAME copyright)

# The manual page, compressed as Debian's are (no name or time inside, so
# the same page gives the same bytes).
set(_man ${CMAKE_SOURCE_DIR}/packaging/dorsaquell.6)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_man})
execute_process(COMMAND gzip -9nc ${_man} OUTPUT_FILE ${_staged}/dorsaquell.6.gz
                RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "gzip failed on ${_man}")
endif()
install(FILES ${_staged}/dorsaquell.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# A package's changelog, which Debian's tools look for: the version alone.
file(WRITE ${_staged}/changelog
     "dorsaquell (${PROJECT_VERSION})\n\n  * Built from the game's sources; their history lists the changes.\n")
execute_process(COMMAND gzip -9nf ${_staged}/changelog RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "gzip failed on the changelog")
endif()
install(FILES ${_staged}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/dorsaquell)

# The Debian package: its dependencies are the run-time libraries the
# programs link (dpkg-shlibdeps, of dpkg-dev), SDL_mixer, which the game
# opens when it opens the audio device (src/framework/media/Mixer.cpp) and
# dpkg-shlibdeps therefore cannot see, and the fonts the data links to.
set(CPACK_PACKAGE_NAME dorsaquell)
set(CPACK_PACKAGE_VENDOR Tarvel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "hidden-object adventure game")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "You help a town find its missing pets: search cluttered places for the
things on a list, follow the clues and close the cases. The demo game has
two levels, four searches in three places, two mini-games and a case
journal.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${FW_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl-mixer1.2, fonts-dejavu-core")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_GENERATOR DEB)
include(CPack)
