#include "toolkit/control.h"

#include "graphics/fonts.h"

namespace toolkit {

uint8_t LightColour = 7;
uint8_t DarkColour = 8;
uint8_t FaceColour = 1;
uint8_t TextColour = 14;
int16_t BevelWidth = 2;
uint16_t SliderThickness = 4;
graphics::FontDescriptor ControlFont = graphics::DefaultFont;

Control* ActiveControl = nullptr;
Control* CurrentList = nullptr;

void ResetControlState() {
  LightColour = 7;
  DarkColour = 8;
  FaceColour = 1;
  TextColour = 14;
  BevelWidth = 2;
  SliderThickness = 4;
  ControlFont = graphics::DefaultFont;
  ActiveControl = nullptr;
  CurrentList = nullptr;
}

}  // namespace toolkit
