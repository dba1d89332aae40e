# The installed application: `cmake --install` lays out a prefix, CPack makes a Debian package of
# the same rules (scripts/package.sh). One id names the application everywhere the desktop sees
# it (Support/InstallLayout.h holds the same one for the code).
include(GNUInstallDirs)

set(QUILL_APP_ID app.quillanthor.Quillanthor)
# A release changes the project's version and this date together (the AppStream release entry).
set(QUILL_RELEASE_DATE 2026-12-16)
# The program's private companions; Support/InstallLayout finds them from bin/ by this path.
set(QUILL_COMPANION_DIR lib/quillanthor)
set(QUILL_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(QUILL_PACKAGING_OUT ${PROJECT_BINARY_DIR}/packaging)

# Installing or packaging builds nothing: scripts/package.sh builds what ships first, so a
# package made from a build folder never waits on the test programs.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# Qt's project setup gives installed programs a run path relative to themselves; ours find Qt
# where the system keeps it, and the companions are found by path, not by the loader.
set_target_properties(quillanthor quillanthor-pdf-probe quillanthor_web PROPERTIES INSTALL_RPATH "")
install(TARGETS quillanthor RUNTIME DESTINATION bin)
install(TARGETS quillanthor-pdf-probe RUNTIME DESTINATION ${QUILL_COMPANION_DIR})
install(TARGETS quillanthor_web LIBRARY DESTINATION ${QUILL_COMPANION_DIR})

# The icon: the SVG as drawn, and PNGs rendered from it at build time for the desktops and
# software centres that want fixed sizes.
find_program(QUILL_RSVG_CONVERT rsvg-convert REQUIRED)
set(quill_icon_svg ${QUILL_PACKAGING_DIR}/${QUILL_APP_ID}.svg)
set(quill_icon_pngs "")
foreach(size 16 24 32 48 64 128 256 512)
  set(png ${QUILL_PACKAGING_OUT}/icons/${size}x${size}/${QUILL_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QUILL_PACKAGING_OUT}/icons/${size}x${size}
    COMMAND ${QUILL_RSVG_CONVERT} --width=${size} --height=${size} --keep-aspect-ratio --output=${png} ${quill_icon_svg}
    DEPENDS ${quill_icon_svg}
    COMMENT "Rendering the ${size} px application icon"
    VERBATIM)
  list(APPEND quill_icon_pngs ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(quillanthor_icons ALL DEPENDS ${quill_icon_pngs})
install(FILES ${quill_icon_svg} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps)

configure_file(${QUILL_PACKAGING_DIR}/${QUILL_APP_ID}.metainfo.xml.in
  ${QUILL_PACKAGING_OUT}/${QUILL_APP_ID}.metainfo.xml @ONLY)
install(FILES ${QUILL_PACKAGING_DIR}/${QUILL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES ${QUILL_PACKAGING_OUT}/${QUILL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
install(FILES ${QUILL_PACKAGING_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/quillanthor)

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillanthor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Quillanthor developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "panel around the laptop's camera notch")
set(CPACK_PACKAGE_DESCRIPTION
  "Quillanthor hangs a panel from the top centre of the screen, around the laptop's camera notch: cards drop out of it for notifications, media, meetings, devices, AI-tool usage, a coding agent's questions, a Pomodoro timer and a file tray.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Quillanthor developers")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The libraries come from the binaries themselves (dpkg-shlibdeps); what they load by name does not:
# Qt's X11 platform plugin, the QML modules the views import, the SVG icon engine, libheif (the
# tray's HEIF conversion).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libheif1, qt6-qpa-plugins, libqt6svg6, qml6-module-qtquick, qml6-module-qtquick-window, qml6-module-qtquick-controls, qml6-module-qtquick-layouts, qml6-module-qtquick-templates, qml6-module-qtqml-workerscript, qml6-module-qt5compat-graphicaleffects, qml6-module-qtwebengine, qml6-module-qtwebchannel")
# Tools and services the application uses when they are there and does without otherwise.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "ghostscript, webp, qt6-image-formats-plugins, sound-theme-freedesktop, at-spi2-core, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "evolution-data-server, elfutils, libddcutil4")
include(CPack)
