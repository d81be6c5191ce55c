# What `cmake --install` puts where, and the Debian package that CPack makes
# of it (scripts/package.sh). Included from the top-level CMakeLists.txt
# after the subdirectories, so that the programs' targets exist.
#
#   bin/                              EditQRB, Kaboomer, qrb, editqrb-open,
#                                     kaboomer-open
#   share/man/man1/                   their manual pages, compressed
#   share/applications/               editqrb.desktop, kaboomer.desktop
#   share/icons/hicolor/*/apps/       editqrb and kaboomer, PNG in five sizes
#                                     and SVG
#   share/mime/packages/              editqrb.xml, the *.qrb file type
#   share/thumbnailers/               qrb.thumbnailer: file managers' thumbnails
#                                     of *.qrb files by qrb thumbnail
#   share/metainfo/                   editqrb.metainfo.xml,
#                                     kaboomer.metainfo.xml: what software
#                                     centres show of the programs
#   share/doc/qrb-pictures/           copyright (the licence), changelog.gz,
#                                     README.md and the guides in docs/
include(GNUInstallDirs)
find_program(QRB_GZIP gzip REQUIRED)
set(QRB_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/qrb-pictures)

install(TARGETS EditQRB Kaboomer qrb RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The desktop entries' starter: the programs take a directory, a desktop
# hands over a file (docs/install.md says why). One script under two names.
install(PROGRAMS ${CMAKE_SOURCE_DIR}/data/editqrb-open DESTINATION ${CMAKE_INSTALL_BINDIR})
install(PROGRAMS ${CMAKE_SOURCE_DIR}/data/editqrb-open DESTINATION ${CMAKE_INSTALL_BINDIR}
        RENAME kaboomer-open)

# Manual pages and the changelog are installed compressed, as Debian wants
# them; gzip -n leaves out the time, so every build gives the same bytes.
set(QRB_COMPRESSED ${CMAKE_BINARY_DIR}/compressed)
set(QRB_COMPRESSED_FILES "")
foreach(source docs/man/EditQRB.1 docs/man/Kaboomer.1 docs/man/qrb.1 docs/man/editqrb-open.1
               data/changelog)
  get_filename_component(name ${source} NAME)
  add_custom_command(OUTPUT ${QRB_COMPRESSED}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QRB_COMPRESSED}
    COMMAND ${QRB_GZIP} -9nc ${CMAKE_SOURCE_DIR}/${source} > ${QRB_COMPRESSED}/${name}.gz
    DEPENDS ${CMAKE_SOURCE_DIR}/${source}
    VERBATIM)
  list(APPEND QRB_COMPRESSED_FILES ${QRB_COMPRESSED}/${name}.gz)
endforeach()
add_custom_target(compressed_documents ALL DEPENDS ${QRB_COMPRESSED_FILES})
# kaboomer-open is editqrb-open under another name, and so is its page.
file(MAKE_DIRECTORY ${QRB_COMPRESSED})
file(CREATE_LINK editqrb-open.1.gz ${QRB_COMPRESSED}/kaboomer-open.1.gz SYMBOLIC)
install(FILES
  ${QRB_COMPRESSED}/EditQRB.1.gz
  ${QRB_COMPRESSED}/Kaboomer.1.gz
  ${QRB_COMPRESSED}/qrb.1.gz
  ${QRB_COMPRESSED}/editqrb-open.1.gz
  ${QRB_COMPRESSED}/kaboomer-open.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES ${CMAKE_SOURCE_DIR}/data/editqrb.desktop ${CMAKE_SOURCE_DIR}/data/kaboomer.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/icons/hicolor
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${CMAKE_SOURCE_DIR}/data/editqrb.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${CMAKE_SOURCE_DIR}/data/qrb.thumbnailer
        DESTINATION ${CMAKE_INSTALL_DATADIR}/thumbnailers)

# The licence in LICENSE, as Debian's machine-readable copyright file: its
# copyright line, then its text with every line indented and every blank
# line a lone full stop.
file(READ ${CMAKE_SOURCE_DIR}/LICENSE QRB_LICENCE)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" QRB_LICENCE_COPYRIGHT "${QRB_LICENCE}")
set(QRB_LICENCE_COPYRIGHT ${CMAKE_MATCH_1})
string(FIND "${QRB_LICENCE}" "Permission" QRB_LICENCE_START)
string(SUBSTRING "${QRB_LICENCE}" ${QRB_LICENCE_START} -1 QRB_LICENCE_TEXT)
string(STRIP "${QRB_LICENCE_TEXT}" QRB_LICENCE_TEXT)
string(REPLACE "\n\n" "\n.\n" QRB_LICENCE_TEXT "${QRB_LICENCE_TEXT}")
string(REPLACE "\n" "\n " QRB_LICENCE_TEXT " ${QRB_LICENCE_TEXT}")
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/copyright @ONLY CONTENT
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: qrb-pictures

Files: *
Copyright: @QRB_LICENCE_COPYRIGHT@
License: Expat
@QRB_LICENCE_TEXT@
")
install(FILES ${CMAKE_BINARY_DIR}/copyright ${CMAKE_SOURCE_DIR}/README.md
              ${QRB_COMPRESSED}/changelog.gz
        DESTINATION ${QRB_DOC_DIR})
# The guides, their pictures and recordings, laid out as in the sources, so
# that the links between them and from README.md hold.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/ DESTINATION ${QRB_DOC_DIR}/docs
        FILES_MATCHING PATTERN "*.md" PATTERN "*.png" PATTERN "*.gif"
        PATTERN "man" EXCLUDE PATTERN "tools" EXCLUDE)

install(FILES ${CMAKE_SOURCE_DIR}/data/editqrb.metainfo.xml
              ${CMAKE_SOURCE_DIR}/data/kaboomer.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# A desktop finds file types and menu entries through databases, which a
# package's triggers rebuild under /usr/share. An install into another data
# folder the desktop reads (~/.local/share, /usr/local/share) rebuilds that
# folder's own, where the tools are installed; a staged install (DESTDIR,
# CPack's) and an install anywhere else leave them alone.
install(CODE "set(qrb_datadir \"${CMAKE_INSTALL_DATADIR}\")")
install(CODE [[
  set(qrb_home "$ENV{XDG_DATA_HOME}")
  if(NOT qrb_home AND DEFINED ENV{HOME})
    set(qrb_home "$ENV{HOME}/.local/share")
  endif()
  set(qrb_dirs "$ENV{XDG_DATA_DIRS}")
  if(NOT qrb_dirs)
    set(qrb_dirs "/usr/local/share:/usr/share")
  endif()
  string(REPLACE ":" ";" qrb_dirs "${qrb_home}:${qrb_dirs}")
  list(REMOVE_ITEM qrb_dirs /usr/share /usr/share/)
  file(REAL_PATH "${CMAKE_INSTALL_PREFIX}/${qrb_datadir}" qrb_share)
  set(qrb_read FALSE)
  foreach(dir ${qrb_dirs})
    if(EXISTS "${dir}")
      file(REAL_PATH "${dir}" dir)
      if(dir STREQUAL qrb_share)
        set(qrb_read TRUE)
      endif()
    endif()
  endforeach()
  if(qrb_read AND NOT DEFINED ENV{DESTDIR})
    foreach(tool_folder update-mime-database:mime update-desktop-database:applications)
      string(REPLACE ":" ";" tool_folder ${tool_folder})
      list(GET tool_folder 0 tool)
      list(GET tool_folder 1 folder)
      find_program(qrb_${tool} ${tool})
      if(qrb_${tool})
        message(STATUS "Updating: ${qrb_share}/${folder} (${tool})")
        execute_process(COMMAND ${qrb_${tool}} ${qrb_share}/${folder})
      endif()
    endforeach()
  endif()
]])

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
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libgcc-s1, libstdc++6, libsdl2-2.0-0, libpng16-16, libgif7, libx11-6")
endif()
include(CPack)
