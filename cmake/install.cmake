# What `cmake --install` puts where, and the Debian package CPack makes of the
# same (`cpack -G DEB` in a build directory):
#   bin/travero
#   bin/travero-export
#   share/man/man1/travero.1
#   share/man/man1/travero-export.1
#   share/doc/travero/  the manual, the field guide, README.md, copyright,
#                       and TRAVERO1.DOC, the manual's name in the H notice
install(TARGETS travero travero-export RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/docs/man/travero.1 ${PROJECT_SOURCE_DIR}/docs/man/travero-export.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

file(GLOB TRAVERO_FIELD_GUIDE CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/FELDGID*.TXT)
install(FILES ${PROJECT_SOURCE_DIR}/docs/TRAVERO1.TXT ${TRAVERO_FIELD_GUIDE}
              ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The link is made in the build tree and installed as a link.
file(CREATE_LINK TRAVERO1.TXT ${PROJECT_BINARY_DIR}/TRAVERO1.DOC SYMBOLIC)
install(FILES ${PROJECT_BINARY_DIR}/TRAVERO1.DOC DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME travero)
set(CPACK_PACKAGE_VENDOR "The TRAVERO project")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "reduces compass, tape and clinometer land surveys")
# The package's long description; CPack puts the summary above it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "TRAVERO is an interactive console program for preliminary land surveys. The
surveyor types every shot of a traverse as it stands in the field book, in
the notation of the instrument (azimuths, quadrant bearings or gradians;
feet, feet and inches, meters, poles, chains or paces; clinometer degrees,
gradians or protractor readings), and every station gets north and east
coordinates at once. It closes loops and spreads their error, computes the
acreage a loop encloses, lists the coordinates, saves and reads survey
files, and draws the plan on the terminal and on a dot-matrix printer.")
# The project has no address of its own yet; the placeholder says so.
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The TRAVERO project <travero@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The Depends line from the libraries the program links (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
include(CPack)
