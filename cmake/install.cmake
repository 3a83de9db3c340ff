# SPDX-License-Identifier: GPL-2.0-or-later
# What `cmake --install` puts where, and the Debian package CPack makes of the
# same (`cpack -G DEB` in a build directory):
#   bin/travero
#   bin/travero-export
#   bin/travero-import
#   share/man/man1/travero.1
#   share/man/man1/travero-export.1
#   share/man/man1/travero-import.1
#   share/doc/travero/  the manual, the field guide, README.md, copyright,
#                       and TRAVERO1.DOC, the manual's name in the H notice
install(TARGETS travero travero-export travero-import RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The manual pages say to send reports of faults to whoever provided the
# copy; a build that names an address (TRAVERO_BUG_REPORT) installs pages
# that name it instead.
set(TRAVERO_MAN_PAGE_SOURCES ${PROJECT_SOURCE_DIR}/docs/man/travero.1
                             ${PROJECT_SOURCE_DIR}/docs/man/travero-export.1
                             ${PROJECT_SOURCE_DIR}/docs/man/travero-import.1)
if(TRAVERO_BUG_REPORT STREQUAL "")
  install(FILES ${TRAVERO_MAN_PAGE_SOURCES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  include(${CMAKE_CURRENT_LIST_DIR}/bug_report_page.cmake)
  foreach(page ${TRAVERO_MAN_PAGE_SOURCES})
    get_filename_component(name ${page} NAME)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${page})
    travero_bug_report_page(${page} ${PROJECT_BINARY_DIR}/man/${name} "${TRAVERO_BUG_REPORT}")
    install(FILES ${PROJECT_BINARY_DIR}/man/${name} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endforeach()
endif()

# TRAVERO1.DOC, the help notice's name for the manual, is a link in docs/,
# so that it reads in the source tree as well, and is installed as a link.
file(GLOB TRAVERO_FIELD_GUIDE CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/FELDGID*.TXT)
install(FILES ${PROJECT_SOURCE_DIR}/docs/TRAVERO1.TXT ${PROJECT_SOURCE_DIR}/docs/TRAVERO1.DOC
              ${TRAVERO_FIELD_GUIDE} ${PROJECT_SOURCE_DIR}/README.md
              ${PROJECT_SOURCE_DIR}/docs/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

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
files, and draws the plan on the terminal and on a dot-matrix printer.
travero-export writes the survey in formats for CAD and GIS programs, and
travero-import turns a field book kept as CSV into a survey file.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TRAVERO_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The Depends line from the libraries the program links (dpkg-shlibdeps),
# the font the exporter's plat is drawn in, which no library names, and
# PROJ, which the exporter loads only when it needs it: Debian's package of
# a library libNAME.so.N is libNAMEN.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
string(REGEX REPLACE "^lib(.*)\\.so\\.([0-9]+)$" "lib\\1\\2" TRAVERO_PROJ_PACKAGE
                     "${TRAVERO_PROJ_SONAME}")
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, ${TRAVERO_PROJ_PACKAGE}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
include(CPack)
