// A headless machine with the toolkit started as the editor starts it, and
// every part of the editor at its program-start state.
#pragma once

#include <gtest/gtest.h>

namespace editor_test {

class EditorMachineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace editor_test
