# giflib for the web build: the same library, and the same release, that
# writes the desktop's recordings (Debian's libgif7 is giflib 5.2.1), so a
# recording made in the page has the frames and delays of one made in the
# window. Debian ships no giflib sources as a package, so its source archive
# is taken from Debian's own archive once, at configure time, and checked
# against the digest Debian signed in giflib_5.2.1-2.5.dsc before anything
# of it is built. QRB_GIFLIB_ARCHIVE names a copy already on disk instead.
set(giflib_version 5.2.1)
set(giflib_sha256 31da5562f44c5f15d63340a09a4fd62b48c45620cd302f77a6d9acf0077879bd)
set(giflib_name giflib_${giflib_version}.orig.tar.gz)
set(giflib_urls
  https://deb.debian.org/debian/pool/main/g/giflib/${giflib_name}
  https://snapshot.debian.org/archive/debian/20250520T000000Z/pool/main/g/giflib/${giflib_name})
set(QRB_GIFLIB_ARCHIVE "" CACHE FILEPATH "giflib ${giflib_version}'s source archive, to build without the network")

set(giflib_archive ${CMAKE_BINARY_DIR}/_deps/${giflib_name})
if(QRB_GIFLIB_ARCHIVE)
  set(giflib_archive ${QRB_GIFLIB_ARCHIVE})
elseif(NOT EXISTS ${giflib_archive})
  foreach(url ${giflib_urls})
    file(DOWNLOAD ${url} ${giflib_archive}.part STATUS giflib_status TLS_VERIFY ON)
    list(GET giflib_status 0 giflib_code)
    if(giflib_code EQUAL 0)
      file(RENAME ${giflib_archive}.part ${giflib_archive})
      break()
    endif()
    file(REMOVE ${giflib_archive}.part)
  endforeach()
  if(NOT EXISTS ${giflib_archive})
    message(FATAL_ERROR "giflib's sources could not be downloaded from ${giflib_urls}; "
                        "set QRB_GIFLIB_ARCHIVE to a copy of ${giflib_name}")
  endif()
endif()
file(SHA256 ${giflib_archive} giflib_actual)
if(NOT giflib_actual STREQUAL giflib_sha256)
  message(FATAL_ERROR "${giflib_archive} is not giflib ${giflib_version}: its SHA-256 is "
                      "${giflib_actual}, not ${giflib_sha256}")
endif()

set(giflib_source ${CMAKE_BINARY_DIR}/_deps/giflib-${giflib_version})
if(NOT EXISTS ${giflib_source}/egif_lib.c)
  file(ARCHIVE_EXTRACT INPUT ${giflib_archive} DESTINATION ${CMAKE_BINARY_DIR}/_deps)
endif()

# Only the encoder and what it needs: the page writes GIFs and reads none.
add_library(qrb_web_giflib STATIC
  ${giflib_source}/egif_lib.c ${giflib_source}/gif_err.c ${giflib_source}/gif_hash.c
  ${giflib_source}/gifalloc.c ${giflib_source}/openbsd-reallocarray.c)
target_include_directories(qrb_web_giflib SYSTEM PUBLIC ${giflib_source})
target_compile_options(qrb_web_giflib PRIVATE -w)
