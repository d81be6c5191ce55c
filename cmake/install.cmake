# What `cmake --install` puts where, and the Debian package that CPack makes
# of it (./package.sh). Included from the top-level CMakeLists.txt after the
# subdirectories, so that the programs' targets exist.
#
#   bin/                              EditQRB, Kaboomer, qrb, editqrb-open
#   share/man/man1/                   their manual pages
#   share/applications/               editqrb.desktop
#   share/icons/hicolor/*/apps/       editqrb.png in five sizes, editqrb.svg
#   share/mime/packages/              editqrb.xml, the *.qrb file type
include(GNUInstallDirs)

install(TARGETS EditQRB Kaboomer qrb RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The desktop entry's starter: EditQRB takes a directory, a desktop hands
# over a file (docs/install.md says why).
install(PROGRAMS ${CMAKE_SOURCE_DIR}/data/editqrb-open DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES
  ${CMAKE_SOURCE_DIR}/docs/man/EditQRB.1
  ${CMAKE_SOURCE_DIR}/docs/man/Kaboomer.1
  ${CMAKE_SOURCE_DIR}/docs/man/qrb.1
  ${CMAKE_SOURCE_DIR}/docs/man/editqrb-open.1
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES ${CMAKE_SOURCE_DIR}/data/editqrb.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/icons/hicolor
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${CMAKE_SOURCE_DIR}/data/editqrb.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)

# The Debian package. Its installed files are the rules above, under /usr.
set(CPACK_PACKAGE_NAME "qrb-pictures")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "QRB pictures")
set(CPACK_PACKAGE_CONTACT "QRB pictures maintainers <maintainers@qrb-pictures.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "picture editor and explosion viewer for Resource.qrb files")
# The Debian description is the summary, then this text, one line each.
set(CPACK_PACKAGE_DESCRIPTION
    "EditQRB paints the 112 x 93, 16-colour pictures of a Resource.qrb file\n\
with the mouse. Kaboomer shows each picture enlarged and blows it up in an\n\
explosion. qrb checks, exports, imports and makes such files. The two\n\
programs were DOS programs for a 320 x 200 VGA screen and run here in an\n\
SDL window.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "graphics")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# The run-time libraries: worked out from the binaries where dpkg-shlibdeps
# is at hand, else named here.
find_program(QRB_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(QRB_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libgcc-s1, libstdc++6, libsdl2-2.0-0, libpng16-16")
endif()
include(CPack)
