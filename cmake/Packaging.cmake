# Installing the game as a Linux program: `cmake --install build` (or --prefix ~/.local for one
# user), and `cpack -G DEB` in a build configured by tools/package.sh for a Debian package.
include(GNUInstallDirs)
set(RW_DESKTOP_ID com.tarnwick.robotworkshop)
set(RW_DESKTOP ${PROJECT_SOURCE_DIR}/tools/desktop)
set(RW_SHARE ${PROJECT_BINARY_DIR}/share)

# The manual page is the program's own --help, so the two never disagree.
find_program(HELP2MAN help2man)
if(HELP2MAN)
  add_custom_command(
    OUTPUT ${RW_SHARE}/man/robot-workshop.6.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${RW_SHARE}/man
    COMMAND ${HELP2MAN} --no-info --no-discard-stderr --section=6
            "--name=build a robot, paint it and fly it through an obstacle course"
            --include=${RW_DESKTOP}/robot-workshop.h2m --output=${RW_SHARE}/man/robot-workshop.6
            $<TARGET_FILE:robot-workshop>
    COMMAND gzip -9nf ${RW_SHARE}/man/robot-workshop.6
    DEPENDS robot-workshop ${RW_DESKTOP}/robot-workshop.h2m
    COMMENT "Writing the manual page from --help"
    VERBATIM)
  add_custom_target(manual-page ALL DEPENDS ${RW_SHARE}/man/robot-workshop.6.gz)
  install(FILES ${RW_SHARE}/man/robot-workshop.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()
add_custom_command(
  OUTPUT ${RW_SHARE}/doc/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${RW_SHARE}/doc
  COMMAND sh -c "gzip -9n < '${RW_DESKTOP}/changelog' > '${RW_SHARE}/doc/changelog.gz'"
  DEPENDS ${RW_DESKTOP}/changelog
  VERBATIM)
add_custom_target(package-docs ALL DEPENDS ${RW_SHARE}/doc/changelog.gz)

install(TARGETS robot-workshop RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets ${PROJECT_SOURCE_DIR}/config
        DESTINATION ${CMAKE_INSTALL_DATADIR}/robot-workshop
        PATTERN LICENSE EXCLUDE)
install(DIRECTORY ${RW_SHARE}/raster DESTINATION ${CMAKE_INSTALL_DATADIR}/robot-workshop)
install(FILES ${RW_DESKTOP}/${RW_DESKTOP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${RW_DESKTOP}/${RW_DESKTOP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${RW_SHARE}/icons DESTINATION ${CMAKE_INSTALL_DATADIR})
install(FILES ${PROJECT_SOURCE_DIR}/assets/art/app_icon.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME robot-workshop.svg)
install(FILES ${RW_DESKTOP}/copyright ${RW_SHARE}/doc/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/robot-workshop)
install(FILES ${RW_DESKTOP}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME robot-workshop)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME robot-workshop)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tarnwick")
set(CPACK_PACKAGE_CONTACT "Robot Workshop maintainers <maintainers@tarnwick.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "children's game: build a robot, paint it and fly it")
# CPack writes the summary as the synopsis and indents these lines; "." separates paragraphs.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Robot Workshop is a casual game for young children. They drag a robot's
parts onto its outline, dress it in armour, paint it and fly it through an
obstacle course that earns coins for the locked games.
.
The game shows advertisements (banners, interstitials and opt-in reward
videos) and promotes the publisher's other games; links out of the game wait
behind a grown-up's check.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# dpkg-shlibdeps sees what the program links; these two it opens at run time (sound, HTTP).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-mixer-2.0-0, libcurl4")
# Links out of the game open in the browser through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
include(CPack)
