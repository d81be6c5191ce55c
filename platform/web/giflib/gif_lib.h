// The part of giflib's writing interface the machine's recordings use,
// for the web build, which has no giflib: the same names and the same
// bytes out (GIF89a, LZW-coded images in blocks of up to 255 bytes), with
// its own coder.
#pragma once

#include <cstddef>
#include <cstdint>

// Calls that return a status give 1 for success, while an error code of 0 means no error.
#define GIF_ERROR 0
#define GIF_OK 1

#define GRAPHICS_EXT_FUNC_CODE 0xf9
#define APPLICATION_EXT_FUNC_CODE 0xff

#define DISPOSE_DO_NOT 1
// Lies outside the colour indices 0 to 255, so it cannot be taken for one.
#define NO_TRANSPARENT_COLOR -1

#define E_GIF_ERR_WRITE_FAILED 2
#define E_GIF_ERR_HAS_SCRN_DSCR 3
#define E_GIF_ERR_NO_COLOR_MAP 5
#define E_GIF_ERR_DATA_TOO_BIG 6
#define E_GIF_ERR_NOT_ENOUGH_MEM 7
#define D_GIF_ERR_NOT_ENOUGH_MEM 109

using GifPixelType = unsigned char;
using GifByteType = unsigned char;

struct GifColorType {
  GifByteType Red;
  GifByteType Green;
  GifByteType Blue;
};

// Owns Colors, an array of ColorCount entries. GifMakeMapObject keeps ColorCount equal to 1 <<
// BitsPerPixel, and GifFreeMapObject frees both.
struct ColorMapObject {
  int ColorCount;
  int BitsPerPixel;
  bool SortFlag;
  GifColorType* Colors;
};

// A null ColorMap means the image uses the global table.
struct GifImageDesc {
  int Left;
  int Top;
  int Width;
  int Height;
  bool Interlace;
  ColorMapObject* ColorMap;
};

struct GifEncoderState;

// Error keeps the last failure; a later call that succeeds does not reset it.
struct GifFileType {
  GifImageDesc Image;
  int Error;
  void* UserData;
  GifEncoderState* Private;
};

using OutputFunc = int (*)(GifFileType*, const GifByteType*, int);

// DelayTime counts hundredths of a second, of which the file holds 16 bits.
struct GraphicsControlBlock {
  int DisposalMode;
  bool UserInputFlag;
  int DelayTime;
  int TransparentColor;
};

// The calls write in file order: screen description first, then for each image its extensions,
// description and pixels, and the close last.
GifFileType* EGifOpen(void* userData, OutputFunc writeFunc, int* error);
void EGifSetGifVersion(GifFileType* gif, bool gif89);
int EGifPutScreenDesc(GifFileType* gif, int width, int height, int colorResolution,
                      int backgroundColour, const ColorMapObject* colorMap);
int EGifPutImageDesc(GifFileType* gif, int left, int top, int width, int height, bool interlace,
                     const ColorMapObject* colorMap);
int EGifPutLine(GifFileType* gif, GifPixelType* line, int length);
int EGifPutExtension(GifFileType* gif, int code, int length, const void* extension);
int EGifPutExtensionLeader(GifFileType* gif, int code);
int EGifPutExtensionBlock(GifFileType* gif, int length, const void* extension);
int EGifPutExtensionTrailer(GifFileType* gif);
// extension must have room for 4 bytes, the count returned.
size_t EGifGCBToExtension(const GraphicsControlBlock* block, GifByteType* extension);
int EGifCloseFile(GifFileType* gif, int* error);

ColorMapObject* GifMakeMapObject(int colorCount, const GifColorType* colorMap);
void GifFreeMapObject(ColorMapObject* object);
const char* GifErrorString(int error);
