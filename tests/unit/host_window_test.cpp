// Key mapping, pen scaling and the move filter of the main window.
#include <gtest/gtest.h>

#include "host/window.h"
#include "test_support.h"

namespace yorv {
namespace {

using namespace platform;

// F1 gives 1 and Shift+F12 still gives 12. The arrows and Tab take other codes with Shift (Left 20
// or 27, Tab 30 or 29). Return, a letter and the key after F12 all give 0.
TEST(MapVirtualKey, Table) {
  struct Case {
    uintptr_t vk;
    bool shift;
    int code;
  } cases[] = {
      {kVkF1, false, 1},       {kVkF12, true, 12},      {kVkPrior, false, 16}, {kVkNext, false, 17},
      {kVkHome, false, 18},    {kVkEnd, true, 19},      {kVkLeft, false, 20},  {kVkLeft, true, 27},
      {kVkRight, false, 21},   {kVkRight, true, 28},    {kVkUp, false, 23},    {kVkUp, true, 25},
      {kVkDown, false, 24},    {kVkDown, true, 26},     {kVkDelete, false, 22}, {kVkTab, false, 30},
      {kVkTab, true, 29},      {kVkReturn, false, 0},   {kVkBack, false, 0},   {'A', false, 0},
      {kVkF12 + 1, false, 0},
  };
  for (const Case& k : cases) EXPECT_EQ(MapVirtualKey(k.vk, k.shift), k.code) << k.vk << " shift " << k.shift;
}

class PenTest : public test::ContextTest {};

// The physical screen is twice the logical one each way, so the last physical pixel (479, 535)
// must land on the last logical pixel (239, 267), not past it.
TEST_F(PenTest, ScalesPhysicalToLogical) {
  c->display.width = 240;
  c->display.height = 268;
  c->display.physWidth = 480;
  c->display.physHeight = 536;
  int x, y;
  ScaleToLogical(*c, PackPoint(479, 535), x, y);
  EXPECT_EQ(x, 239);
  EXPECT_EQ(y, 267);
}

// With the pen down at (100, 100), a move of up to 2 pixels on each axis is dropped, while 3
// pixels on either axis counts.
TEST_F(PenTest, MovesWithinTwoPixelsOfDownPointAreDropped) {
  EXPECT_FALSE(PenMoveCounts(*c, PackPoint(50, 50))) << "no pen down: a hover is no move";
  c->pen = {100, 100, true};
  EXPECT_FALSE(PenMoveCounts(*c, PackPoint(102, 98)));
  EXPECT_TRUE(PenMoveCounts(*c, PackPoint(103, 100)));
  EXPECT_TRUE(PenMoveCounts(*c, PackPoint(100, 97)));
}

} // namespace
} // namespace yorv
