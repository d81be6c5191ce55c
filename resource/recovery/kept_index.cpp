/*
 * Converts kept pictures to the tab-separated lines of the index and back, and computes the
 * fingerprints that tie a line to its record. Reading is strict about a line's shape but does not
 * stop at a bad one: it counts it and leaves the verdict to the caller. Writing depends only on
 * its arguments, which lets the folder writer rebuild the text and compare it with what is stored.
 */
#include "resource/recovery/kept_index.h"

#include <charconv>
#include <cstdio>

namespace resource {

namespace {

constexpr char kUnknown[] = "-";

// Paths may hold any byte but NUL; the fields are separated by tabs and
// the lines by line ends, so those and the backslash are escaped.
std::string Escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

std::string Unescaped(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // A backslash that ends the text stays as it is. Going left to right, two backslashes and a t
    // give a backslash and a t, not a tab.
    if (text[i] != '\\' || i + 1 == text.size()) {
      out.push_back(text[i]);
      continue;
    }
    const char next = text[++i];
    out.push_back(next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next);
  }
  return out;
}

// Cuts the text at each separator, giving up past `most` parts.
std::vector<std::string_view> Split(std::string_view text, char separator, size_t most) {
  std::vector<std::string_view> parts;
  for (;;) {
    const size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    // Stopping one part past the limit lets the caller tell a line with too many fields: with a
    // limit of 6, any longer line comes back as 7 parts.
    if (at == std::string_view::npos || parts.size() > most) return parts;
    text.remove_prefix(at + 1);
  }
}

std::optional<uint16_t> PictureNumber(std::string_view text) {
  uint16_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole field must be digits that fit 16 bits, so 65535 passes while 65536, 12x and an empty
  // field do not.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool IsFingerprint(std::string_view text) {
  if (text.size() != 8) return false;
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// A line of five fields (the first version) or six; nothing for another.
std::optional<KeptIndexLine> ParseLine(std::string_view line) {
  const std::vector<std::string_view> fields = Split(line, '\t', 6);
  if (fields.size() != 5 && fields.size() != 6) return std::nullopt;
  if (!IsFingerprint(fields[4])) return std::nullopt;
  // A picture field is either the dash or a valid number; anything else rejects the line, so an
  // empty number below can only mean the dash.
  if (fields[2] != kUnknown && !PictureNumber(fields[2])) return std::nullopt;
  KeptIndexLine parsed;
  parsed.time = Unescaped(fields[0]);
  parsed.source = Unescaped(fields[1]);
  parsed.picture = PictureNumber(fields[2]);
  parsed.cause = Unescaped(fields[3]);
  parsed.fingerprint = std::string(fields[4]);
  if (fields.size() == 6 && fields[5] != kUnknown) parsed.run = Unescaped(fields[5]);
  // The time field alone decides this: a dash there marks a line written for a picture without
  // index details.
  parsed.known = parsed.time != kUnknown;
  return parsed;
}

}  // namespace

KeptIndex ParseKeptIndex(std::string_view text) {
  KeptIndex index;
  bool first = true;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // The marker counts only as the very first line; further down it has too few fields and is
    // counted as unreadable.
    if (first && line == kKeptIndexMarker) {
      index.marked = true;
    } else if (auto parsed = ParseLine(line)) {
      index.lines.push_back(std::move(*parsed));
    } else if (!line.empty()) {
      ++index.unreadable;
    }
    first = false;
  }
  return index;
}

std::string KeptIndexLineText(const KeptPicture& picture, const std::string& fingerprint) {
  if (!picture.indexed) {
    // The fingerprint is still written, since it is what pairs the line with its record on the
    // next read.
    return std::string(kUnknown) + '\t' + kUnknown + '\t' + kUnknown + '\t' + kUnknown + '\t' +
           fingerprint + '\t' + kUnknown + '\n';
  }
  const std::string number = picture.picture ? std::to_string(*picture.picture) : kUnknown;
  const std::string run = picture.run.empty() ? kUnknown : Escaped(picture.run);
  return Escaped(picture.time) + '\t' + Escaped(picture.source) + '\t' + number + '\t' +
         Escaped(picture.cause) + '\t' + fingerprint + '\t' + run + '\n';
}

std::string KeptIndexText(const std::vector<KeptPicture>& kept,
                          const std::vector<std::string>& fingerprints) {
  std::string text = std::string(kKeptIndexMarker) + '\n';
  for (size_t i = 0; i < kept.size(); ++i) text += KeptIndexLineText(kept[i], fingerprints[i]);
  return text;
}

namespace {

constexpr uint32_t kFnvStart = 2166136261u;
constexpr uint32_t kFnvPrime = 16777619u;

std::string FingerprintText(uint32_t hash) {
  char text[9];
  // Zero-padded lower-case hex gives exactly the eight characters IsFingerprint accepts; the ninth
  // byte is the terminating NUL.
  std::snprintf(text, sizeof text, "%08x", hash);
  return text;
}

// FNV-1a of `lanes` records side by side: each step of one record's hash
// waits for the one before, so several records at once keep the
// multiplier busy.
template <size_t lanes>
void FingerprintLanes(const KeptPicture* first, std::vector<std::string>& out) {
  uint32_t hash[lanes];
  const uint8_t* bytes[lanes];
  for (size_t lane = 0; lane < lanes; ++lane) {
    hash[lane] = kFnvStart;
    bytes[lane] = first[lane].record.bytes.data();
  }
  for (size_t i = 0; i < kImageRecordSize; ++i) {
    // The lanes share no state, so each ends with the same value RecordFingerprint gives for that
    // record; the two must stay in step.
    for (size_t lane = 0; lane < lanes; ++lane) {
      hash[lane] = (hash[lane] ^ bytes[lane][i]) * kFnvPrime;
    }
  }
  for (const uint32_t lane : hash) out.push_back(FingerprintText(lane));
}

}  // namespace

std::string RecordFingerprint(const ImageRecord& record) {
  uint32_t hash = kFnvStart;
  for (const uint8_t byte : record.bytes) hash = (hash ^ byte) * kFnvPrime;
  return FingerprintText(hash);
}

std::vector<std::string> RecordFingerprints(const std::vector<KeptPicture>& kept) {
  constexpr size_t kLanes = 8;
  std::vector<std::string> out;
  out.reserve(kept.size());
  size_t n = 0;
  // For 19 records this runs twice, for 0 to 7 and 8 to 15, and the loop after it takes 16 to 18
  // singly, so results keep the order of the pictures.
  for (; n + kLanes <= kept.size(); n += kLanes) FingerprintLanes<kLanes>(&kept[n], out);
  for (; n < kept.size(); ++n) FingerprintLanes<1>(&kept[n], out);
  return out;
}

}  // namespace resource
