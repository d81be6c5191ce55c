/*
 * Changes a control's state on activation and passes the result to the variable, control or
 * handler it is tied to. ActivateControl picks one routine by kind, and a kind outside the seven
 * does nothing. Icons, cycling captions and sliders first work out the new value in the record,
 * then copy it out through StoreWord. The event loop draws the activated control afterwards, while
 * a control stepped through ActOnTarget is drawn here.
 */
#include "toolkit/activation.h"

#include "toolkit/control_drawing.h"
#include "toolkit/text_field.h"

namespace toolkit {

namespace {

// Writes the 16 bits of `value` into the variable a target names, if it
// names a 16-bit variable.
void StoreWord(const ControlTarget& target, uint16_t value) {
  if (auto* const* word = std::get_if<uint16_t*>(&target); word != nullptr && *word != nullptr) {
    **word = value;
  } else if (auto* const* signedWord = std::get_if<int16_t*>(&target);
             signedWord != nullptr && *signedWord != nullptr) {
    **signedWord = static_cast<int16_t>(value);
  }
}

// The control whose value a step changes: the control itself, or with
// ActOnTarget the one its target names (null when it names none).
Control* SteppedControl(Control& control) {
  if ((control.flags & ActOnTarget) == 0) return &control;
  auto* const* other = std::get_if<Control*>(&control.target);
  return other != nullptr ? *other : nullptr;
}

// The direction comes from the activated control, but the limit and the wrapping come from the
// stepped one. With limit 3, a step up from 3 gives 0 under Cycle and stays at 3 without it. With
// both step flags set the up step runs first, so 3 without Cycle ends at 2.
void Step(const Control& control, Control& stepped) {
  const bool cycles = (stepped.flags & Cycle) != 0;
  if ((control.flags & StepUp) != 0) {
    if (stepped.value < stepped.limit) {
      ++stepped.value;
    } else if (cycles) {
      stepped.value = 0;
    }
  }
  if ((control.flags & StepDown) != 0) {
    if (stepped.value == 0) {
      if (cycles) stepped.value = stepped.limit;
    } else {
      --stepped.value;
    }
  }
}

void ActivateIcon(Control& control) {
  Control* const stepped = SteppedControl(control);
  if (stepped != nullptr) Step(control, *stepped);
  if (control.kind == ControlKind::IconToggle) {
    // Flips the on-bit and keeps the colour byte: 0x0004 becomes 0x0104 and back. The on state is
    // read by comparison, so the bits above 0x0100 must stay clear.
    control.span ^= ToggleOnBit;
    if (auto* const* on = std::get_if<bool*>(&control.target); on != nullptr && *on != nullptr) {
      **on = control.span >= ToggleOnBit;
    }
    return;
  }
  if (stepped == nullptr) return;
  StoreWord(stepped->target, stepped->value);
  if ((control.flags & ActOnTarget) != 0) DrawControl(stepped, false);
}

void ActivateCaption(Control& control) {
  if ((control.flags & Cycle) == 0) return;
  ++control.value;
  // The limit is the last caption index, so limit 2 runs through 0, 1, 2 and back to 0.
  if (control.value > control.limit) control.value = 0;
  StoreWord(control.target, control.value);
}

// A slider without a target writes, from now on, the variable in its data.
void AdoptDataAsTarget(Control& control) {
  // Only the empty alternative counts as having no target; a typed null pointer is left as it is.
  if (!std::holds_alternative<std::nullptr_t>(control.target)) return;
  if (auto* const* word = std::get_if<uint16_t*>(&control.data)) {
    control.target = *word;
  } else if (auto* const* signedWord = std::get_if<int16_t*>(&control.data)) {
    control.target = *signedWord;
  }
}

void ActivateSlider(Control& control, uint16_t x, uint16_t y) {
  AdoptDataAsTarget(control);
  const uint16_t d = control.kind == ControlKind::HSlider
                         ? static_cast<uint16_t>(x - control.x)
                         : static_cast<uint16_t>(y - control.y);
  if (control.span == 0) {
    control.value = 0;
  } else {
    const uint16_t scaled = static_cast<uint16_t>(d * control.limit);
    // Adding half the span before dividing rounds to the nearest step: with span 50, limit 10 and
    // d 23, (230 + 25) / 50 gives 5.
    const uint16_t rounded = static_cast<uint16_t>(scaled + control.span / 2);
    control.value = rounded / control.span;
  }
  StoreWord(control.target, control.value);
}

void ActivateCustom(Control& control, uint16_t x, uint16_t y) {
  const uint16_t relX = static_cast<uint16_t>(x - control.x);
  const uint16_t relY = static_cast<uint16_t>(y - control.y);
  const auto* handlers = std::get_if<const CustomHandlers*>(&control.data);
  if (handlers != nullptr && *handlers != nullptr && (*handlers)->onPointer != nullptr) {
    (*handlers)->onPointer(x, y, relX, relY, &control);
    return;
  }
  if (auto* const* report = std::get_if<PointerReport*>(&control.target);
      report != nullptr && *report != nullptr) {
    **report = PointerReport{x, y, relX, relY, &control};
  }
}

}  // namespace

void ActivateControl(Control& control, uint16_t x, uint16_t y) {
  switch (control.kind) {
    case ControlKind::Icon:
    case ControlKind::IconToggle:
      ActivateIcon(control);
      break;
    case ControlKind::TextField:
      EditTextField(control);
      break;
    case ControlKind::CaptionButton:
      ActivateCaption(control);
      break;
    case ControlKind::HSlider:
    case ControlKind::VSlider:
      ActivateSlider(control, x, y);
      break;
    case ControlKind::Custom:
      ActivateCustom(control, x, y);
      break;
  }
}

}  // namespace toolkit
