// A small writer of JSON text, enough for the tool's reports: objects,
// arrays, strings, numbers. Commas and indentation are its business.
#pragma once

#include <cstdint>
#include <ostream>
#include <string_view>
#include <vector>

namespace qrb {

class JsonWriter {
 public:
  explicit JsonWriter(std::ostream& out) : out_(out) {}

  void beginObject();
  void endObject();
  // A one-line array suits a short list of numbers.
  void beginArray(bool oneLine = false);
  void endArray();
  // The name of the next member of the current object.
  void key(std::string_view name);
  void string(std::string_view text);
  void number(int64_t value);

 private:
  void beforeValue();
  void open(char bracket, bool oneLine);
  void close(char bracket);
  void newLine();

  struct Level {
    bool empty = true;
    bool oneLine = false;
  };
  std::ostream& out_;
  std::vector<Level> levels_;
  bool afterKey_ = false;
};

// The text as a JSON string literal, quotes included. Bytes that are not
// UTF-8 become U+FFFD, so the result is always valid JSON.
std::string JsonQuoted(std::string_view text);

}  // namespace qrb
