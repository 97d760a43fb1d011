# Installation in the standard places, and the Debian package made from it:
#   cmake --build build --target package    (writes build/duplication-semaine_*.deb)
include(GNUInstallDirs)

set(PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(GZIPPED_DIR ${CMAKE_BINARY_DIR}/packaging)

# Manual pages and the changelog go compressed, as Debian wants them.
set(GZIPPED)
foreach(source duplication-semaine.1 duplication-semaine-password.1 changelog)
  add_custom_command(OUTPUT ${GZIPPED_DIR}/${source}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${GZIPPED_DIR}
    COMMAND gzip -9n -c ${PACKAGING_DIR}/${source} > ${GZIPPED_DIR}/${source}.gz
    DEPENDS ${PACKAGING_DIR}/${source})
  list(APPEND GZIPPED ${GZIPPED_DIR}/${source}.gz)
endforeach()
add_custom_target(packaging-files ALL DEPENDS ${GZIPPED})

install(TARGETS duplication-semaine scramble-password RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PACKAGING_DIR}/fr.planning.DuplicationSemaine.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PACKAGING_DIR}/fr.planning.DuplicationSemaine.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PACKAGING_DIR}/duplication-semaine.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 32 48 64 128 256)
  install(FILES ${PACKAGING_DIR}/icons/${size}x${size}/duplication-semaine.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${GZIPPED_DIR}/duplication-semaine.1.gz ${GZIPPED_DIR}/duplication-semaine-password.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PACKAGING_DIR}/copyright ${GZIPPED_DIR}/changelog.gz ${PACKAGING_DIR}/oltrixq7.conf.exemple
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/duplication-semaine)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME duplication-semaine)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The duplication-semaine developers <duplication-semaine@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "copy planning weeks in a site's Firebird database")
# One string: several would make a list, its ";" shown by apt.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Used at each centre of a multi-site planning operation, the tool copies\n"
    "the planning entries one centre made over whole weeks to later dates, a\n"
    "chosen number of times, attributing every copy to the local centre,\n"
    "through a stored procedure it installs. Its interface is in French.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Libraries are found from the binaries; the toolkit's French texts and the
# Tahoma-compatible face are read at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n, fonts-wine")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
