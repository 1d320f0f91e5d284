// Tests of the queued input event record.
#include "framework/core/Event.h"

#include <gtest/gtest.h>

// Each constructor fills only its own kind's fields. The other checks pin the defaults: -1 for
// position, button and pad data, SDLK_UNKNOWN for the key.
TEST(Event, ConstructorsFillTheirKindsFields) {
  Event pad(Event::kPadStick, 10, -20, 1, 203);
  EXPECT_EQ(pad.GetName(), u"EVENT JOY");
  EXPECT_EQ(pad.GetJoyData(), 1);
  EXPECT_EQ(pad.GetButtonNum(), 203);
  EXPECT_EQ(pad.GetKey(), SDLK_UNKNOWN);

  Event mouse(Event::kMouseDown, 5, 6, 1);
  EXPECT_EQ(mouse.GetName(), u"EVENT 1");
  EXPECT_EQ(mouse.GetX(), 5);
  EXPECT_EQ(mouse.GetY(), 6);
  EXPECT_EQ(mouse.GetButtonNum(), 1);

  SDLKey k = SDLK_a;
  Event key(7, k);
  // Built with 7 yet named 2, so the number in the name is not the first argument.
  EXPECT_EQ(key.GetName(), u"EVENT 2");
  EXPECT_EQ(key.GetKey(), SDLK_a);
  EXPECT_EQ(key.GetX(), -1);
  EXPECT_EQ(key.GetJoyData(), -1);

  Event bare(3);
  EXPECT_EQ(bare.GetName(), u"EVENT 3");
  EXPECT_EQ(bare.GetButtonNum(), -1);

  Event copy(mouse);
  EXPECT_EQ(copy.GetType(), Event::kMouseDown);
  EXPECT_EQ(copy.GetX(), 5);
}
