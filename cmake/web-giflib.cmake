# giflib for the web build: the same library, and the same Debian source,
# that writes the desktop's recordings (Debian's libgif7), so a recording
# made in the page has the frames and delays of one made in the window.
# Debian ships giflib's sources as its source package: apt-get source
# fetches it by name, once, at configure time, from the archives the
# machine's apt uses (scripts/lib/debian_source.py), checked against the
# archive's signed indexes, and dpkg-source unpacks it with Debian's
# patches applied. QRB_GIFLIB_SOURCE names an unpacked source on disk
# instead, to build without the network.
set(QRB_GIFLIB_SOURCE "" CACHE PATH "an unpacked giflib source, to build without the network")
set(giflib_encoder egif_lib.c gif_err.c gif_hash.c gifalloc.c openbsd-reallocarray.c)

if(QRB_GIFLIB_SOURCE)
  set(giflib_source ${QRB_GIFLIB_SOURCE})
else()
  set(giflib_source ${CMAKE_BINARY_DIR}/_deps/giflib)
  if(NOT EXISTS ${giflib_source}/egif_lib.c)
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    file(REMOVE_RECURSE ${giflib_source})
    execute_process(
      COMMAND ${Python3_EXECUTABLE} -B ${CMAKE_SOURCE_DIR}/scripts/lib/debian_source.py
              giflib ${giflib_source} ${CMAKE_BINARY_DIR}/_deps/apt
      RESULT_VARIABLE giflib_fetched)
    if(NOT giflib_fetched EQUAL 0)
      message(FATAL_ERROR "giflib's Debian source could not be fetched; "
                          "set QRB_GIFLIB_SOURCE to an unpacked giflib source (docs/web.md)")
    endif()
  endif()
endif()
foreach(file ${giflib_encoder})
  if(NOT EXISTS ${giflib_source}/${file})
    message(FATAL_ERROR "${giflib_source} is not an unpacked giflib source: it has no ${file}")
  endif()
endforeach()

# Only the encoder and what it needs: the page writes GIFs and reads none.
list(TRANSFORM giflib_encoder PREPEND ${giflib_source}/)
add_library(qrb_web_giflib STATIC ${giflib_encoder})
target_include_directories(qrb_web_giflib SYSTEM PUBLIC ${giflib_source})
target_compile_options(qrb_web_giflib PRIVATE -w)
