# The game as a desktop application: `cmake --install` puts the program, its levels/ folder with
# the sample tracks, a desktop entry and icons under the prefix, and `cpack -G DEB` makes the
# Debian package rundel from the same rules (component rundel; the library is not part of it).
#
# The game finds its levels/ and rundel-render, which draws its exports, beside its executable,
# through /proc/self/exe, which names the executable with every link resolved. So the programs
# live in their own folder lib/rundel/, bin/rundel and bin/rundel-render are links to them, and
# lib/rundel/levels is a link to share/rundel/levels, where the
# sample tracks live as data that is the same on every architecture. That folder belongs to root,
# so the installed game keeps the user's canvases in ~/.local/share/rundel/levels (or under
# $XDG_DATA_HOME), with copies of the samples made on the first start.

include(GNUInstallDirs)

set(RUNDEL_PROGRAM_DIR lib/rundel)
set(RUNDEL_LEVELS_DIR ${CMAKE_INSTALL_DATAROOTDIR}/rundel/levels)

install(TARGETS rundel rundel-render RUNTIME DESTINATION ${RUNDEL_PROGRAM_DIR} COMPONENT rundel)

install(DIRECTORY DESTINATION ${RUNDEL_LEVELS_DIR} COMPONENT rundel)
file(GLOB RUNDEL_SAMPLE_LEVELS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/levels/*.rdc)
if(RUNDEL_SAMPLE_LEVELS)
  install(FILES ${RUNDEL_SAMPLE_LEVELS} DESTINATION ${RUNDEL_LEVELS_DIR} COMPONENT rundel)
endif()

# Relative links, made here and installed as links, so that the tree works under any prefix.
set(rundel_links ${PROJECT_BINARY_DIR}/package/links)
file(MAKE_DIRECTORY ${rundel_links}/bin ${rundel_links}/program)
file(RELATIVE_PATH rundel_to_program /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${RUNDEL_PROGRAM_DIR}/rundel)
file(RELATIVE_PATH rundel_to_render /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${RUNDEL_PROGRAM_DIR}/rundel-render)
file(RELATIVE_PATH rundel_to_levels /prefix/${RUNDEL_PROGRAM_DIR} /prefix/${RUNDEL_LEVELS_DIR})
file(CREATE_LINK ${rundel_to_program} ${rundel_links}/bin/rundel SYMBOLIC)
file(CREATE_LINK ${rundel_to_render} ${rundel_links}/bin/rundel-render SYMBOLIC)
file(CREATE_LINK ${rundel_to_levels} ${rundel_links}/program/levels SYMBOLIC)
install(FILES ${rundel_links}/bin/rundel ${rundel_links}/bin/rundel-render DESTINATION ${CMAKE_INSTALL_BINDIR}
        COMPONENT rundel)
install(FILES ${rundel_links}/program/levels DESTINATION ${RUNDEL_PROGRAM_DIR} COMPONENT rundel)

install(FILES ${PROJECT_SOURCE_DIR}/packaging/rundel.desktop
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications COMPONENT rundel)
# The canvas file type, which the desktop entry names, so that double-clicking a canvas opens it.
# Debian's shared-mime-info and desktop-file-utils rebuild their caches through dpkg triggers.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/rundel-canvas.xml
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/mime/packages RENAME rundel.xml COMPONENT rundel)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/packaging/icons/
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons COMPONENT rundel)

# The icons are drawn by a program, run by hand (make_icon packaging/icons), never by the build.
add_executable(make_icon EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/media/tools/make_icon.cpp)
target_link_libraries(make_icon PRIVATE kinemo_platform)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rundel)
set(CPACK_PACKAGE_VENDOR "Kinemo and Rundel developers")
set(CPACK_PACKAGE_CONTACT "Kinemo and Rundel developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "sled physics game: draw lines, a sled and its rider slide down them")
set(CPACK_PACKAGE_DESCRIPTION
    "Draw freehand lines on paper, press Play, and a sled with a rider slides down them under gravity. When the rider's head hits a line he comes loose and tumbles.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Only the game's component of this build tree goes into the package.
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};rundel;/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The run-time libraries come from the binary itself (dpkg-shlibdeps). Qt's platform plugins are
# loaded at run time, so nothing in the binary names them; without them no window can open.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
include(CPack)
