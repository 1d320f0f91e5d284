// Tests of the input-method queue's result codes and of the handler driven by a supplied back end.
#include "framework/core/ImeHandler.h"

#include <gtest/gtest.h>

#include "framework/core/DialogItemServices.h"
#include "framework/core/Geometry.h"
#include "framework/core/InputMethod.h"

#include <memory>

namespace {

// A text field held in memory. The handler reads and writes it through GetText and SetText, and
// the tests look at text directly. No dialog member is behind it, so GetDialogMember answers null
// and the offsets are zero.
class FakeItem : public DialogItemServices {
 public:
  WString GetText() override { return text; }
  void SetText(const WString& t) override { text = t; }
  CastMember* GetDialogMember() override { return nullptr; }
  int GetItemOffsetX() override { return 0; }
  int GetItemOffsetY() override { return 0; }
  WString text;
};

// The back end's callbacks are plain functions without a context argument, so their calls are
// counted in globals.
int g_removes = 0, g_cancels = 0;
int Yes() { return 1; }
int No() { return 0; }
int InstallOk() { return 0; }
// An install callback answers 0 for success. Any other value is a failure code; 6 is chosen so the
// test can recognise it when it comes back.
int InstallFails() { return 6; }
void Remove() { ++g_removes; }
void Cancel() { ++g_cancels; }

class ImeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The input-method state outlives a single test, so each one begins by ending whatever is
    // installed. Quit can call Remove, which is why the counters are cleared after it and not
    // before.
    InputMethod_Quit();
    g_removes = g_cancels = 0;
  }
  void TearDown() override { InputMethod_Quit(); }
};

TEST_F(ImeTest, TheLinuxBackEndReportsNoInputMethod) {
  EXPECT_EQ(InputMethod_Init(), kImeNoBackend);
  EXPECT_EQ(InputMethod_GetInputMethodName(), nullptr);
  ImeHandler ime;
  EXPECT_FALSE(ime.IsAvailable());
  FakeItem item;
  EXPECT_EQ(ime.StartInput(&item, nullptr), 0);
  EXPECT_EQ(ime.EndInput(&item), 0);
  // A result of 1 leaves the key to the caller, and 0 means that the handler has used it up.
  // Without a back end every key must pass, or typing would stop working.
  EXPECT_EQ(ime.OnKeyDown(SDLK_a, KMOD_NONE, 'a'), 1);
  EXPECT_EQ(ime.OnKeyUp(SDLK_a, KMOD_NONE, 'a'), 1);
  ime.ImeCheck();
  // With no input going on the caret colour is left as the caller set it, so red stays 1.
  Color c(1, 2, 3, 4);
  ime.GetCaretColor(c);
  EXPECT_EQ(c.GetR(), 1);
}

TEST_F(ImeTest, QueueResultCodes) {
  EXPECT_EQ(InputMethod_InitFromOther("t", &No, &InstallOk, &Remove, &Cancel), kImeNoBackend);
  // A failed install hands its own code back to the caller. The two failed starts together run
  // Remove once, and neither keeps the next start from succeeding.
  EXPECT_EQ(InputMethod_InitFromOther("t", &Yes, &InstallFails, &Remove, &Cancel), 6);
  EXPECT_EQ(g_removes, 1);
  ASSERT_EQ(InputMethod_InitFromOther("test", &Yes, &InstallOk, &Remove, &Cancel), kImeOk);
  EXPECT_STREQ(InputMethod_GetInputMethodName(), "test");
  // While one back end is installed both ways of starting are refused, and the first one stays in
  // place.
  EXPECT_EQ(InputMethod_InitFromOther("x", &Yes, &InstallOk, &Remove, &Cancel),
            kImeAlreadyInitialised);
  EXPECT_EQ(InputMethod_Init(), kImeAlreadyInitialised);

  EXPECT_EQ(InputMethod_GetCurrentMessage(), kImeEmpty);
  EXPECT_EQ(InputMethod_GetCurrentEditingString(), nullptr);
  // Kinds run from 0 to 3. Kinds 1 and 2 carry text and are refused without it; kind 0 needs none.
  // A refused event must not enter the queue, which the count of 0 below confirms.
  EXPECT_EQ(InputMethod_PostEvent(5, u"x", 0), kImeBadKind);
  EXPECT_EQ(InputMethod_PostEvent(-1, u"x", 0), kImeBadKind);
  EXPECT_EQ(InputMethod_PostEvent(1, nullptr, 0), kImeNoText);
  EXPECT_EQ(InputMethod_PostEvent(2, nullptr, 0), kImeNoText);
  EXPECT_EQ(InputMethod_GetEventNumber(), 0);
  // The cursor is kept within the text, and this event has no text, so the 3 given here is read
  // back as 0. In the same way 99 becomes 2 for "ab".
  EXPECT_EQ(InputMethod_PostEvent(0, nullptr, 3), kImeOk);
  EXPECT_EQ(InputMethod_PostEvent(1, u"\u65e5\u672c", 1), kImeOk);
  EXPECT_EQ(InputMethod_PostEvent(2, u"ab", 99), kImeOk);
  EXPECT_EQ(InputMethod_GetEventNumber(), 3);
  EXPECT_EQ(InputMethod_GetCurrentMessage(), 0);
  EXPECT_EQ(InputMethod_GetCurrentCursorPosition(), 0);
  InputMethod_MoveNextEvent();
  EXPECT_EQ(InputMethod_GetCurrentMessage(), 1);
  EXPECT_EQ(*InputMethod_GetCurrentEditingString(), u"\u65e5\u672c");
  EXPECT_EQ(InputMethod_GetCurrentCursorPosition(), 1);  // characters, not bytes
  InputMethod_MoveNextEvent();
  EXPECT_EQ(InputMethod_GetCurrentCursorPosition(), 2);  // kept within the text
  // Clearing the queue also tells the back end to cancel, once.
  InputMethod_ClearQueue();
  EXPECT_EQ(InputMethod_GetEventNumber(), 0);
  EXPECT_EQ(g_cancels, 1);
  InputMethod_MoveNextEvent();  // harmless on an empty queue
  // Quit runs the second Remove, the first having come from the failed starts, and drops the name.
  InputMethod_Quit();
  EXPECT_EQ(g_removes, 2);
  EXPECT_EQ(InputMethod_GetInputMethodName(), nullptr);
}

// A handler over a supplied back end (Linux has none of its own).
class ImeEditTest : public ImeTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because it ends any installed back end; run later, it would
    // remove the one installed here.
    ImeTest::SetUp();
    ASSERT_EQ(InputMethod_InitFromOther("test", &Yes, &InstallOk, &Remove, &Cancel), kImeOk);
    ime_ = std::make_unique<ImeHandler>();
    ASSERT_TRUE(ime_->IsAvailable());
  }
  // Queues one event and lets the handler take it at once. Kind 0 switches the input on, 1
  // replaces the composition, 2 commits text and 3 switches the input off.
  void Post(int kind, const char16_t* text = nullptr, int cursor = 0) {
    ASSERT_EQ(InputMethod_PostEvent(kind, text, cursor), kImeOk);
    ime_->ImeCheck();
  }
  std::unique_ptr<ImeHandler> ime_;
  FakeItem item_;
};

TEST_F(ImeEditTest, CommitAppendsOnlyWhatFitsInTwelveCharacters) {
  // Ten of the twelve characters are used, so only the first two of the four committed below are
  // added and the rest is dropped.
  item_.text = u"abcdefghij";
  ASSERT_EQ(ime_->StartInput(&item_, nullptr), 1);
  EXPECT_EQ(ime_->StartInput(&item_, nullptr), 0);  // busy
  Post(0);
  EXPECT_TRUE(ime_->IsOn());
  Post(2, u"\u4e00\u4e8c\u4e09\u56db", 4);
  EXPECT_EQ(item_.text, u"abcdefghij\u4e00\u4e8c");
  EXPECT_EQ(ime_->GetCompositionText(), u"");
  Post(2, u"z", 1);  // full: nothing more
  EXPECT_EQ(item_.text.size(), 12u);
}

TEST_F(ImeEditTest, CompositionCursorIsInCharacters) {
  item_.text = u"ab";
  ASSERT_EQ(ime_->StartInput(&item_, nullptr), 1);
  Post(0);
  // Cursor after two characters, nothing after it.
  Post(1, u"\u3042\u3044", 2);
  EXPECT_EQ(ime_->GetCompositionText(), u"\u3042\u3044");
  EXPECT_EQ(ime_->GetCompositionLength(), 2);
  // Characters after the cursor replace what is shown.
  Post(1, u"\u3042\u3044\u3046", 1);
  EXPECT_EQ(ime_->GetCompositionText(), u"\u3044\u3046");
  // An empty text clears the composition.
  Post(1, u"", 0);
  EXPECT_EQ(ime_->GetCompositionText(), u"");
  EXPECT_EQ(ime_->GetCompositionLength(), 0);
}

TEST_F(ImeEditTest, KeysWhileComposingAndSwitchingOff) {
  item_.text = u"x";
  EXPECT_EQ(ime_->OnKeyDown(SDLK_a, KMOD_NONE, 'a'), 1);  // not editing yet
  ASSERT_EQ(ime_->StartInput(&item_, nullptr), 1);
  Post(0);
  Color c;
  ime_->GetCaretColor(c);
  EXPECT_EQ(c.GetR(), 255);
  // Return is held back only while something is being composed. With an empty composition it must
  // reach the dialog.
  EXPECT_EQ(ime_->OnKeyDown(SDLK_RETURN, KMOD_NONE, 13), 1);  // empty composition
  Post(1, u"\u3042", 1);
  EXPECT_EQ(ime_->OnKeyDown(SDLK_RETURN, KMOD_NONE, 13), 0);
  EXPECT_EQ(ime_->OnKeyDown(SDLK_a, KMOD_NONE, 'a'), 0);
  EXPECT_EQ(ime_->OnKeyUp(SDLK_a, KMOD_NONE, 'a'), 0);
  // Switching off throws the composition away: the item keeps "x". EndInput, in contrast, appends
  // it.
  Post(3);
  EXPECT_FALSE(ime_->IsOn());
  EXPECT_EQ(item_.text, u"x");
  EXPECT_EQ(ime_->OnKeyDown(SDLK_a, KMOD_NONE, 'a'), 1);
}

TEST_F(ImeEditTest, EndInputAppendsTheCompositionAndClears) {
  FakeItem other;
  item_.text = u"ab";
  ASSERT_EQ(ime_->StartInput(&item_, nullptr), 1);
  Post(0);
  Post(1, u"cd", 2);
  // Only the item that started the input can end it. For another one the call answers 0 and the
  // composition stays.
  EXPECT_EQ(ime_->EndInput(&other), 0);
  // Earlier steps may have cancelled too, so only the difference across EndInput is checked.
  int cancels = g_cancels;
  EXPECT_EQ(ime_->EndInput(&item_), 1);
  EXPECT_EQ(item_.text, u"abcd");
  EXPECT_EQ(ime_->GetItem(), nullptr);
  EXPECT_FALSE(ime_->IsOn());
  EXPECT_EQ(g_cancels, cancels + 1);
  EXPECT_EQ(ime_->EndInput(&item_), 0);
}

}  // namespace
