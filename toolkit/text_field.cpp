#include "toolkit/text_field.h"

#include <algorithm>

#include "graphics/frame.h"
#include "toolkit/control_drawing.h"
#include "toolkit/keyboard_input.h"

namespace toolkit {

namespace {

constexpr uint8_t kBackspace = 8;
constexpr uint8_t kEnter = 13;
constexpr uint8_t kEsc = 27;
constexpr uint8_t kFirstCharacter = 32;
constexpr uint8_t kScanHome = 71;
constexpr uint8_t kScanLeft = 75;
constexpr uint8_t kScanRight = 77;
constexpr uint8_t kScanEnd = 79;
constexpr uint8_t kScanIns = 82;
constexpr uint8_t kScanDel = 83;

constexpr uint16_t kStringBytes = 256;  // a CountedString: length byte and 255 characters

// Copies the first `bytes` bytes of a CountedString (the length byte, then
// bytes - 1 characters); the rest of `to` stays as it was.
void CopyPrefix(platform::CountedString& to, const platform::CountedString& from, uint16_t bytes) {
  bytes = std::min(bytes, kStringBytes);
  if (bytes == 0) return;
  to.length = from.length;
  std::copy_n(from.chars.begin(), bytes - 1, to.chars.begin());
}

// The working state of one edit.
struct Edit {
  Control& field;
  platform::CountedString& shown;  // the field's data: the visible window
  platform::CountedString saved;
  platform::CountedString working;
  bool insertMode = true;
  bool extendedPending = false;  // the last byte was the 0 of an extended key
};

uint16_t ScrollOffset(const Control& field) {
  return field.value > field.span ? static_cast<uint16_t>(field.value - field.span) : 0;
}

// Puts the window that starts after `scroll` hidden characters into the
// field's data, with the working copy's full length, and draws the field.
void Show(Edit& edit) {
  Control& field = edit.field;
  const uint16_t scroll = ScrollOffset(field);
  field.value = static_cast<uint16_t>(field.value - scroll);
  const uint16_t reach = static_cast<uint16_t>(edit.working.chars.size());
  for (uint16_t i = 0; i + 1 < field.limit && scroll + i < reach; ++i) {
    edit.shown.chars[i] = edit.working.chars[scroll + i];
  }
  edit.shown.length = edit.working.length;
  graphics::WaitRetrace();
  DrawControl(&field, true);
  graphics::PresentFrame();
  field.value = static_cast<uint16_t>(field.value + scroll);
}

void TypeCharacter(Edit& edit, char c) {
  Control& field = edit.field;
  platform::CountedString& text = edit.working;
  if (edit.insertMode || field.value > text.length) {
    InsertChar(text, c, field.value);
  } else {
    text.At(static_cast<uint8_t>(field.value)) = c;
  }
  if (field.value < field.limit - 1) ++field.value;
  if (text.length >= field.limit) {
    text.length = static_cast<uint8_t>(field.limit - 1);
    text.chars[text.length] = 0;
  }
}

void ExtendedKey(Edit& edit, uint8_t scanCode) {
  Control& field = edit.field;
  const platform::CountedString& text = edit.working;
  switch (scanCode) {
    case kScanHome:
      field.value = 1;
      break;
    case kScanEnd:
      field.value = static_cast<uint16_t>(text.length + 1);
      break;
    case kScanLeft:
      if (field.value > 1) --field.value;
      break;
    case kScanRight:
      if (field.value < field.limit - 1 && field.value <= text.length) ++field.value;
      break;
    case kScanIns:
      edit.insertMode = !edit.insertMode;
      break;
    case kScanDel:
      DeleteChar(edit.working, field.value);
      break;
    default:
      break;
  }
}

void Key(Edit& edit, uint8_t key) {
  if (edit.extendedPending) {
    edit.extendedPending = false;
    ExtendedKey(edit, key);
  } else if (key == 0) {
    edit.extendedPending = true;
  } else if (key == kBackspace) {
    if (edit.field.value > 1) {
      --edit.field.value;
      DeleteChar(edit.working, edit.field.value);
    }
  } else if (key >= kFirstCharacter) {
    TypeCharacter(edit, static_cast<char>(key));
  }
}

}  // namespace

void InsertChar(platform::CountedString& s, char c, uint16_t p) {
  if (s.length >= TextFieldCapacity || p < 1 || p > s.length + 1) return;
  s.chars[s.length] = 0;
  for (uint16_t i = s.length; i >= p; --i) s.chars[i] = s.chars[i - 1];
  s.chars[p - 1] = c;
  ++s.length;
}

void DeleteChar(platform::CountedString& s, uint16_t p) {
  if (p < 1 || p > s.length) return;
  for (uint16_t i = p; i < s.length; ++i) s.chars[i - 1] = s.chars[i];
  s.chars[s.length - 1] = 0;
  --s.length;
}

void EditTextField(Control& field) {
  auto* const* data = std::get_if<platform::CountedString*>(&field.data);
  if (data == nullptr || *data == nullptr) return;
  if (std::holds_alternative<std::nullptr_t>(field.target)) field.target = *data;
  field.value = 1;
  if (field.limit == 0) field.limit = static_cast<uint16_t>((*data)->length + 1);

  Edit edit{field, **data, {}, {}};
  CopyPrefix(edit.saved, edit.shown, field.limit);
  CopyPrefix(edit.working, edit.shown, field.limit);
  // The working copy holds the text and nothing else: a text longer than the
  // field takes is cut where the copy ended, and the bytes after it are 0 so
  // the cell behind the last character shows nothing.
  edit.working.length =
      static_cast<uint8_t>(std::min<uint16_t>(edit.working.length, field.limit - 1));
  std::fill(edit.working.chars.begin() + edit.working.length, edit.working.chars.end(), 0);

  uint8_t key = 0;
  do {
    Show(edit);
    key = ReadKey();
    Key(edit, key);
  } while (key != kEnter && key != kEsc);

  field.value = 0;
  if (key == kEsc) {
    CopyPrefix(edit.shown, edit.saved, field.limit);
    return;
  }
  auto* const* target = std::get_if<platform::CountedString*>(&field.target);
  if (target != nullptr && *target != nullptr) CopyPrefix(**target, edit.working, field.limit);
}

}  // namespace toolkit
