// qrb info: what a file holds, record by record.
#include <ostream>

#include "tools/qrb/commands/command_line.h"
#include "tools/qrb/commands/commands.h"
#include "tools/qrb/files/resource_contents.h"
#include "tools/qrb/reports/json_writer.h"
#include "tools/qrb/reports/record_summary.h"
#include "tools/qrb/tool_failure.h"

namespace qrb {

namespace {

// Describes a resource file as text or as JSON, for all its records or for one. RunInfo chooses
// what to read and works out the range of record numbers, and WriteText or WriteJson then walks
// that range, summarising each record as it comes to it. Record numbers are those of the file
// throughout, even when only one record is in memory. A file that is plainly not a resource is
// refused before any report is written.
constexpr const char* kHelp =
    "Usage: qrb info FILE [N] [--json]\n"
    "Shows how many whole records FILE holds and any bytes after them, and for\n"
    "every record, or only record N: its number, its type (Norm for 105, Over for\n"
    "112, any other type word as its number), its five custom colours as the\n"
    "levels stored (red green blue, 0 to 63; a larger level shows as its low six\n"
    "bits) and how many pixels it has of each of the 16 colours.\n"
    "  --json   the same as JSON, for scripts\n";

// Prints the levels as stored and adds the shown ones only where they differ: a red of 70 is
// printed as 70, and the part in brackets gives its low six bits, 6.
void WriteLevels(std::ostream& out, const CustomColourLevels& colour) {
  out << int{colour.red} << ' ' << int{colour.green} << ' ' << int{colour.blue};
  if (AnyLevelAbove63(colour)) out << " (shows " << ShownLevelsText(colour) << ')';
}

// The range runs from first up to but not including last. Records are fetched with RecordNumber
// rather than by index, because after reading record 40 alone the vector holds it at position 0.
void WriteText(std::ostream& out, const std::string& path, const ResourceContents& contents,
               uint32_t first, uint32_t last) {
  // The count comes from wholeRecords, not from the size of the records vector, which is smaller
  // than the file's count when one record was read.
  out << path << ": " << contents.wholeRecords << " records, " << contents.trailingBytes
      << " trailing bytes\n";
  for (uint32_t n = first; n < last; ++n) {
    RecordSummary summary = SummariseRecord(RecordNumber(contents, n));
    out << "record " << n << ": " << TypeName(summary.typeWord) << '\n';
    out << "  custom colours (red green blue):";
    for (const CustomColourLevels& colour : summary.customColours) {
      // The address tells the first colour from the rest, to choose the separator. This works only
      // while the loop variable is a reference into the array; a copy would never match.
      out << (&colour == &summary.customColours[0] ? " " : ", ") << int{colour.slot} << " = ";
      WriteLevels(out, colour);
    }
    out << "\n  pixels of colours 0 to 15:";
    for (uint32_t count : summary.pixelCounts) out << ' ' << count;
    out << '\n';
  }
}

// Covers the same range as WriteText and fetches records the same way. Each begin call needs its
// matching end call in reverse order, or the output is not valid JSON. With no records the
// pictures array is simply empty.
void WriteJson(std::ostream& out, const std::string& path, const ResourceContents& contents,
               uint32_t first, uint32_t last) {
  JsonWriter json(out);
  json.beginObject();
  json.key("file");
  json.string(path);
  json.key("records");
  json.number(static_cast<int64_t>(contents.wholeRecords));
  json.key("trailingBytes");
  json.number(contents.trailingBytes);
  json.key("pictures");
  json.beginArray();
  for (uint32_t n = first; n < last; ++n) {
    RecordSummary summary = SummariseRecord(RecordNumber(contents, n));
    json.beginObject();
    json.key("number");
    json.number(n);
    json.key("type");
    // The type is given both as a name and as the raw word, so a script can test the number
    // without parsing the text.
    json.string(TypeName(summary.typeWord));
    json.key("typeWord");
    json.number(summary.typeWord);
    json.key("customColours");
    json.beginArray();
    // Levels go out as stored, without the shown values that the text report adds, so a reader of
    // the JSON must take the low six bits of a larger level itself.
    for (const CustomColourLevels& colour : summary.customColours) {
      json.beginObject();
      json.key("colour");
      json.number(colour.slot);
      json.key("red");
      json.number(colour.red);
      json.key("green");
      json.number(colour.green);
      json.key("blue");
      json.number(colour.blue);
      json.endObject();
    }
    json.endArray();
    json.key("pixelCounts");
    json.beginArray(true);
    for (uint32_t count : summary.pixelCounts) json.number(count);
    json.endArray();
    json.endObject();
  }
  json.endArray();
  json.endObject();
}

}  // namespace

int RunInfo(const Words& words, std::ostream& out) {
  CommandLine line(words, {.switches = {"--json"}});
  if (line.wantsHelp()) {
    out << kHelp;
    return kExitOk;
  }
  line.expectPositional(1, 2);
  // One record is read alone, whatever the file's size.
  const bool one = line.positional().size() == 2;
  const uint32_t first =
      one ? ParseNumber(line.positional()[1], 0, kMaxRecords - 1, "the record number") : 0;
  ResourceContents contents = one ? ReadOneRecord(line.positional()[0], first)
                                  : ReadResourceContents(line.positional()[0]);
  const std::string& path = contents.path;
  // Unlike check, which reports this as a finding and goes on, info stops here. It comes before
  // RequireRecord so that a wrong file is named as such rather than as one lacking the record.
  if (contents.notResource) {
    throw ToolFailure(path + " is not a resource file: " + *contents.notResource);
  }
  if (one) RequireRecord(contents, first);
  // For record 40 alone the range is 40 to 41; for a whole file of 151 records it is 0 to 151.
  const uint32_t last = first + static_cast<uint32_t>(contents.records.size());
  if (line.has("--json")) {
    WriteJson(out, path, contents, first, last);
  } else {
    WriteText(out, path, contents, first, last);
  }
  return kExitOk;
}

}  // namespace qrb
