// What the page's picture field takes: the viewer's own reading of its
// command line, so the field refuses exactly what the viewer would not show
// as one picture, and takes every number the viewer does ("$96" is 150).
#include <emscripten.h>

#include "viewer/command_line.h"

// The picture the viewer shows alone when started on the directory with
// the argument, or -1 when it would show them all.
extern "C" EMSCRIPTEN_KEEPALIVE int qrb_viewer_picture(const char* directory,
                                                        const char* argument) {
  const viewer::CommandLine line = viewer::ParseCommandLine({directory, argument});
  return line.singlePicture ? line.pictureNumber : -1;
}
