# Writes the page's page_constants.js: the numbers the page's scripts share
# with the programs, read from the C++ headers that define them, so each
# has one source. A name that is not found stops the build.
#   cmake -DSOURCE=repo -DOUTPUT=file -P page_constants.cmake
set(lines "// Written by the build (web/page_constants.cmake) from the programs' headers.\n")

# NAME = the value of `constexpr ... NAME = VALUE;` in the header.
function(read_constant header name export)
  file(STRINGS ${SOURCE}/${header} found REGEX "constexpr [a-z0-9_]+ ${name} = [0-9]+;")
  if(NOT found MATCHES "${name} = ([0-9]+)")
    message(FATAL_ERROR "${header} defines no ${name}")
  endif()
  string(APPEND lines "export const ${export} = ${CMAKE_MATCH_1};  // ${header}\n")
  set(lines ${lines} PARENT_SCOPE)
endfunction()

read_constant(platform/pc/display.h kFrameWidth kFrameWidth)
read_constant(platform/pc/display.h kFrameHeight kFrameHeight)
read_constant(resource/image_record.h kImageRecordSize kRecordSize)
read_constant(resource/image_pixels.h kPictureWidth kPictureWidth)
read_constant(resource/image_pixels.h kPictureHeight kPictureHeight)
read_constant(viewer/command_line.h kLastPicture kHighestPicture)
read_constant(platform/web/page_bridge.h kPageInputFields kInputFields)

# The kinds of input the page hands the machine: PageInput's entries.
file(READ ${SOURCE}/platform/web/page_bridge.h bridge)
if(NOT bridge MATCHES "enum class PageInput[^{]*{([^}]*)}")
  message(FATAL_ERROR "platform/web/page_bridge.h defines no PageInput")
endif()
string(REGEX MATCHALL "[A-Za-z]+ = [0-9]+" kinds "${CMAKE_MATCH_1}")
list(LENGTH kinds count)
if(count LESS 2)
  message(FATAL_ERROR "platform/web/page_bridge.h: PageInput has no kinds")
endif()
string(REPLACE " = " ": " kinds "${kinds}")
string(REPLACE ";" ", " kinds "${kinds}")
string(APPEND lines "// PageInput, platform/web/page_bridge.h\n"
                    "export const kInput = Object.freeze({ ${kinds} });\n")

file(WRITE ${OUTPUT} "${lines}")
