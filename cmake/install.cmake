# install.cmake: what `cmake --install` puts where for the Linux edition, in
# GNUInstallDirs paths, all in the install component `quillon` (the viewer's
# package): the viewer, xmplay and xmrender, the desktop entry, the icon in
# the hicolor theme's sizes (drawn by tools/icon during the build), the man
# pages and the AppStream metadata.
#
#   cmake --build build/default --target quillon xmplay xmrender quillon_desktop_files
#   cmake --install build/default --component quillon --prefix /usr --strip
#
# The man pages and the metadata carry the project's version and a release
# date: the day of the configure run, or the day SOURCE_DATE_EPOCH names
# (scripts/release sets it to the last commit's time, so a release is the
# same bytes whenever it is built).
include(GNUInstallDirs)
set(QUILLON_APP_ID org.quillon.Quillon)
string(TIMESTAMP QUILLON_RELEASE_DATE "%Y-%m-%d" UTC)
set(packaging ${PROJECT_SOURCE_DIR}/packaging)
set(desktop_dir ${CMAKE_BINARY_DIR}/desktop)

foreach(page quillon.6 xmplay.1 xmrender.1)
  configure_file(${packaging}/man/${page}.in ${desktop_dir}/man/${page} @ONLY)
  string(REGEX REPLACE ".*\\." "" section ${page})
  install(FILES ${desktop_dir}/man/${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section} COMPONENT quillon)
endforeach()
configure_file(${packaging}/quillon.metainfo.xml.in ${desktop_dir}/${QUILLON_APP_ID}.metainfo.xml @ONLY)
install(FILES ${desktop_dir}/${QUILLON_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT quillon)
install(FILES ${packaging}/quillon.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
  RENAME ${QUILLON_APP_ID}.desktop COMPONENT quillon)

set(icons "")
foreach(n 16 22 24 32 48 64 128 256)
  set(png ${desktop_dir}/icons/hicolor/${n}x${n}/apps/quillon.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${desktop_dir}/icons/hicolor/${n}x${n}/apps
    COMMAND icon ${PROJECT_SOURCE_DIR}/data/assets/logo.glyphs ${png} ${n}
    DEPENDS icon ${PROJECT_SOURCE_DIR}/data/assets/logo.glyphs
    COMMENT "Drawing the ${n} x ${n} icon" VERBATIM)
  list(APPEND icons ${png})
endforeach()
add_custom_target(quillon_desktop_files ALL DEPENDS ${icons})
install(DIRECTORY ${desktop_dir}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons COMPONENT quillon)

foreach(program quillon xmplay xmrender)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT quillon)
  endif()
endforeach()
