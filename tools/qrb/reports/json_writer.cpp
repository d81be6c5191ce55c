/*
 * Writes JSON piece by piece to a stream, with no tree held in memory. Each key, value and opening
 * bracket first passes through beforeValue, which uses the stack of open levels and the afterKey_
 * flag to decide on a comma, a new line or nothing. Calls must nest properly, as close takes the
 * innermost level without checking that there is one.
 */
#include "tools/qrb/reports/json_writer.h"

#include <cstdio>
#include <string>

namespace qrb {

namespace {

// Length of the well-formed UTF-8 sequence at the start of text, or 0.
size_t Utf8SequenceLength(std::string_view text) {
  auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  // Needs at least one byte, which the loop in JsonQuoted ensures. Leads 0xC0 and 0xC1 give 0, as
  // they could only start overlong forms.
  uint8_t lead = byte(0);
  size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2
                  : lead >= 0xE0 && lead <= 0xEF                  ? 3
                  : lead >= 0xF0 && lead <= 0xF4                  ? 4
                                                                  : 0;
  if (length == 0 || length > text.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
  }
  // Overlong forms, surrogates and code points above U+10FFFF.
  if (length == 3 && lead == 0xE0 && byte(1) < 0xA0) return 0;
  // For example ED A0 80 would decode to the surrogate U+D800.
  if (length == 3 && lead == 0xED && byte(1) >= 0xA0) return 0;
  if (length == 4 && lead == 0xF0 && byte(1) < 0x90) return 0;
  if (length == 4 && lead == 0xF4 && byte(1) >= 0x90) return 0;
  return length;
}

}  // namespace

std::string JsonQuoted(std::string_view text) {
  std::string quoted = "\"";
  while (!text.empty()) {
    char c = text[0];
    size_t length = Utf8SequenceLength(text);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (c == '\n') {
      quoted += "\\n";
    } else if (c == '\t') {
      quoted += "\\t";
    } else if (static_cast<uint8_t>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
      quoted += escape;
    } else if (length == 0) {
      quoted += "\\ufffd";
      // Skips a single byte, so decoding resumes at the very next one: a text ending in the
      // cut-off pair E2 82 yields two replacement characters.
      length = 1;
    } else {
      quoted.append(text.substr(0, length));
    }
    text.remove_prefix(length == 0 ? 1 : length);
  }
  return quoted + "\"";
}

void JsonWriter::beginObject() { open('{', false); }
void JsonWriter::endObject() { close('}'); }
void JsonWriter::beginArray(bool oneLine) { open('[', oneLine); }
void JsonWriter::endArray() { close(']'); }

void JsonWriter::key(std::string_view name) {
  beforeValue();
  out_ << JsonQuoted(name) << ": ";
  afterKey_ = true;
}

void JsonWriter::string(std::string_view text) {
  beforeValue();
  out_ << JsonQuoted(text);
}

void JsonWriter::number(int64_t value) {
  beforeValue();
  out_ << value;
}

void JsonWriter::beforeValue() {
  // A value after its key stays on the key's line; the comma and indentation were already written
  // for the key.
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (levels_.empty()) return;
  Level& level = levels_.back();
  if (!level.empty) out_ << (level.oneLine ? ", " : ",");
  if (!level.oneLine) newLine();
  level.empty = false;
}

void JsonWriter::open(char bracket, bool oneLine) {
  beforeValue();
  out_ << bracket;
  // Pushed only after beforeValue has run, so that the comma and indentation before the bracket
  // are those of the enclosing level.
  levels_.push_back({true, oneLine});
}

void JsonWriter::close(char bracket) {
  bool wasEmpty = levels_.back().empty;
  bool wasInline = levels_.back().oneLine;
  // Popped before newLine, so the closing bracket is indented like the line that opened it. An
  // empty level closes on the same line, as {} or [].
  levels_.pop_back();
  if (!wasEmpty && !wasInline) newLine();
  out_ << bracket;
  if (levels_.empty()) out_ << '\n';
}

void JsonWriter::newLine() { out_ << '\n' << std::string(levels_.size() * 2, ' '); }

}  // namespace qrb
