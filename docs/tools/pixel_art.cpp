// pixel_art ART.txt OUT.png --width N | pixel_art ART.txt OUT.svg --svg
// Turns pixel art kept as text (the editor's icon) into a PNG N pixels wide,
// enlarged without smoothing (a whole multiple of the art's width keeps
// every pixel square), or into an SVG of one rectangle a run of pixels.
//
// The text: lines "c #rrggbb" give character c a colour, then every other
// line that is not blank and does not start with "#" is a row of pixels,
// one character each; "." is a clear pixel. All rows are as long.
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

struct Rgba {
  uint8_t red = 0, green = 0, blue = 0, alpha = 0;
};

struct PixelArt {
  std::map<char, Rgba> colours;
  std::map<char, std::string> hex;  // as written, for the SVG
  std::vector<std::string> rows;
};

bool IsColourLine(const std::string& line) {
  return line.size() == 9 && line[1] == ' ' && line[2] == '#';
}

std::string ReadArt(const std::string& path, PixelArt& art) {
  std::ifstream in(path);
  if (!in) return path + ": cannot be read";
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line.front() == '#') continue;
    if (IsColourLine(line)) {
      const unsigned long value = std::strtoul(line.c_str() + 3, nullptr, 16);
      art.colours[line[0]] = Rgba{static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
                                  static_cast<uint8_t>(value), 255};
      art.hex[line[0]] = line.substr(2);
      continue;
    }
    for (char c : line) {
      if (c != '.' && !art.colours.contains(c)) {
        return path + ": line " + std::to_string(number) + ": no colour for '" + c + "'";
      }
    }
    if (!art.rows.empty() && line.size() != art.rows.front().size()) {
      return path + ": line " + std::to_string(number) + ": not as long as the first row";
    }
    art.rows.push_back(line);
  }
  if (art.rows.empty()) return path + ": no rows";
  return "";
}

std::string WritePng(const PixelArt& art, uint32_t width, const std::string& path) {
  const auto columns = static_cast<uint32_t>(art.rows.front().size());
  const auto rows = static_cast<uint32_t>(art.rows.size());
  const uint32_t height = width * rows / columns;
  std::vector<uint8_t> samples(4 * static_cast<size_t>(width) * height);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      const char c = art.rows[y * rows / height][x * columns / width];
      const Rgba colour = c == '.' ? Rgba{} : art.colours.at(c);
      uint8_t* pixel = &samples[4 * (static_cast<size_t>(y) * width + x)];
      pixel[0] = colour.red;
      pixel[1] = colour.green;
      pixel[2] = colour.blue;
      pixel[3] = colour.alpha;
    }
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = width;
  png.height = height;
  png.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&png, path.c_str(), 0, samples.data(), 0, nullptr)) {
    return path + ": " + png.message;
  }
  return "";
}

// One rectangle a run of equal pixels in a row, drawn with crisp edges so
// that the squares meet without seams at any size.
std::string WriteSvg(const PixelArt& art, const std::string& path) {
  std::ofstream out(path);
  if (!out) return path + ": cannot be written";
  const size_t width = art.rows.front().size();
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\""
      << art.rows.size() << "\" viewBox=\"0 0 " << width << ' ' << art.rows.size()
      << "\" shape-rendering=\"crispEdges\">\n";
  for (size_t y = 0; y < art.rows.size(); ++y) {
    const std::string& row = art.rows[y];
    for (size_t x = 0; x < width;) {
      size_t end = x;
      while (end < width && row[end] == row[x]) ++end;
      if (row[x] != '.') {
        out << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << end - x
            << "\" height=\"1\" fill=\"" << art.hex.at(row[x]) << "\"/>\n";
      }
      x = end;
    }
  }
  out << "</svg>\n";
  return out ? "" : path + ": cannot be written";
}

int Fail(const std::string& reason) {
  std::fprintf(stderr, "pixel_art: %s\n", reason.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string usage =
      "usage: pixel_art ART.txt OUT.png --width N | pixel_art ART.txt OUT.svg --svg";
  if (argc != 4 && argc != 5) return Fail(usage);
  PixelArt art;
  if (std::string reason = ReadArt(argv[1], art); !reason.empty()) return Fail(reason);
  const std::string mode = argv[3];
  if (argc == 4 && mode == "--svg") {
    if (std::string reason = WriteSvg(art, argv[2]); !reason.empty()) return Fail(reason);
    return 0;
  }
  if (argc != 5 || mode != "--width") return Fail(usage);
  const unsigned long width = std::strtoul(argv[4], nullptr, 10);
  if (width < 1 || width > 1024) return Fail("the width is 1 to 1024");
  if (std::string reason = WritePng(art, static_cast<uint32_t>(width), argv[2]); !reason.empty()) {
    return Fail(reason);
  }
  return 0;
}
