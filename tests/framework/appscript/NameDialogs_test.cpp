// Tests of the enter-name and delete-name dialogs: the name rules, the info line and its 2000 ms, the limit clamp, the delete question and dialogs made one after another from one reader.
#include "framework/appscript/NameDialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/appscript/ConfigFilePlayers.h"
#include "framework/appscript/PlayerDialogsTestEnv.h"
#include "framework/core/Format.h"

namespace {

class NameDialogsTest : public PlayerDialogsTest {
 protected:
  // An enter-name dialog of the script's reader with the names taken,
  // shown on the menu as the play-as dialog shows it, and active.
  EnterNameDialog* ShowEnterName(const std::vector<WString>& names, bool location) {
    ConfigFileEnterNameDialog* cfg = Script().GetEnterNameConfig();
    auto* dialog = location ? new EnterNameDialog(cfg, MenuCast(), 2, u"", names, u"", nullptr)
                            : new EnterNameDialog(cfg, MenuCast(), 2, u"", names, nullptr);
    Script().SetChildDialog(AppScript::kChildEnterName, dialog);
    EXPECT_TRUE(dialog->Init(cfg, u"dialog"));
    dialog->CastMemberDialogImage::Show(0, 0, -1, -1, false, 200);
    Settle();
    EXPECT_EQ(dialog, ActiveDialog());
    return dialog;
  }
};

std::string U8(const WString& s) { return wstr::ToUtf8(s); }

TEST_F(NameDialogsTest, TheNameRulesRefuseEmptyAndTakenNamesAndTrimAcceptedOnes) {
  StartMenu();
  ConfigFileEnterNameDialog* cfg = Script().GetEnterNameConfig();
  ASSERT_NE(nullptr, cfg);
  const std::vector<WString> taken = {u"New player", u"Ann", u"Zoe"};
  struct Case {
    const char16_t* typed;
    bool accepted;
    const char16_t* info;  // what the info line shows afterwards
    const char16_t* name;  // the name handed on
  } const cases[] = {
      {u"", false, u"Empty!", u""},
      {u"    ", false, u"Empty!", u""},
      {u"ann", false, u"Taken!", u"ann"},
      {u"ANN", false, u"Taken!", u"ANN"},
      {u"new PLAYER", false, u"Taken!", u"new PLAYER"},
      // The ends of the letters: A and Z fold as the others do.
      {u"aNN", false, u"Taken!", u"aNN"},
      {u"ZOE", false, u"Taken!", u"ZOE"},
      {u"zoe", false, u"Taken!", u"zoe"},
      {u"  Bob  ", true, u"Up to 12 letters", u"Bob"},
      {u"Anna", true, u"Up to 12 letters", u"Anna"},
  };
  for (const Case& c : cases) {
    EnterNameDialog dialog(cfg, nullptr, 2, u"", taken, nullptr);
    ASSERT_NE(nullptr, dialog.GetInfoItem());
    EXPECT_EQ(u"Up to 12 letters", dialog.GetInfoItem()->GetText())
        << "the info line shows the rule from the start";
    dialog.SetTextInputString(c.typed);
    EXPECT_EQ(c.accepted, dialog.ValidateCloseDialog(1)) << U8(c.typed);
    EXPECT_EQ(c.info, dialog.GetInfoItem()->GetText()) << U8(c.typed);
    EXPECT_EQ(c.name, dialog.GetTextInputString()) << U8(c.typed);
    EXPECT_EQ(c.typed, dialog.GetNameInput()->GetText()) << "the typed text stays for correction";
  }
}

TEST_F(NameDialogsTest, TheLocationFormNeedsALocationButTakesBlanks) {
  StartMenu();
  ConfigFileEnterNameDialog* cfg = Script().GetEnterNameConfig();
  struct Case {
    const char16_t* location;
    bool accepted;
  } const cases[] = {{u"", false}, {u"   ", true}, {u"Oslo", true}};
  for (const Case& c : cases) {
    EnterNameDialog dialog(cfg, nullptr, 2, u"", {}, u"unused", nullptr);
    EXPECT_EQ(2, dialog.GetType());
    ASSERT_NE(nullptr, dialog.GetLocationInput());
    dialog.SetTextInputString(u"Cy");
    dialog.GetLocationInput()->SetText(c.location);
    EXPECT_EQ(c.accepted, dialog.ValidateCloseDialog(1)) << U8(c.location);
    const WString expected = c.accepted ? WString() : ConfigFile::GetString(u"CannotBeEmpty2");
    EXPECT_EQ(expected, dialog.GetInfoItem()->GetText()) << U8(c.location);
  }
}

TEST_F(NameDialogsTest, TheLimitIsClampedAndNamesTheInfoText) {
  struct Case {
    const char* limit;
    int clamped;
  } const cases[] = {{"-3", 1}, {"0", 1}, {"1", 1}, {"7.9", 7}, {"12", 12}, {"13", 12}, {"99", 12}};
  for (const Case& c : cases) {
    WriteProgramFile("cfg/dn.cfg", std::string("[textinput]\nlimit=") + c.limit +
                                       "\n[text]\nenter1=Up to\nenter2=letters\n");
    ConfigFileEnterNameDialog cfg(u"cfg/dn.cfg", nullptr);
    EXPECT_EQ(c.clamped, cfg.input.limit) << c.limit;
  }
  StartMenu();
  EnterNameDialog dialog(Script().GetEnterNameConfig(), nullptr, 2, u"", {}, nullptr);
  EXPECT_EQ(u"Up to 12 letters", dialog.GetInfoText());
  EXPECT_EQ(12, dialog.GetNameInput()->GetMaxChars());
}

TEST_F(NameDialogsTest, ARefusalShowsItsReasonFor2000MsThenTheInfoTextReturns) {
  for (bool location : {false, true}) {
    StartMenu();
    EnterNameDialog* dialog = ShowEnterName({u"Ann"}, location);
    Type("ann");
    EXPECT_EQ(u"ann", dialog->GetNameInput()->GetText()) << "typing reaches the name input";
    Key(SDLK_RETURN, 13);
    EXPECT_EQ(dialog, ActiveDialog()) << "a taken name keeps the dialog open";
    EXPECT_EQ(u"Taken!", dialog->GetInfoItem()->GetText());
    const uint32_t refused = Now();
    RunUntil([&] { return Now() >= refused + 1980; });
    EXPECT_EQ(u"Taken!", dialog->GetInfoItem()->GetText()) << "still within the 2000 ms";
    RunUntil([&] { return Now() >= refused + 2030; });
    EXPECT_EQ(location ? u" " : u"Up to 12 letters", dialog->GetInfoItem()->GetText());
    script.reset();
  }
}

TEST_F(NameDialogsTest, ATypedCharacterOutsideTheRuleIsRefusedWithAWord) {
  struct Case {
    const char* notAllowed;  // the file's "notallowed" line ("" none)
    unsigned short typed;
    const char16_t* info;    // what the info line says right after
  } const cases[] = {
      {"notallowed=Not allowed!\n", 0xE9, u"Not allowed!"},  // é
      {"notallowed=Not allowed!\n", 0xDF, u"Not allowed!"},  // ß
      {"notallowed=Not allowed!\n", '-', u"Not allowed!"},
      {"notallowed=Not allowed!\n", '_', u"Up to 12 letters"},  // the rule takes it
      {"notallowed=Not allowed!\n", '7', u"Up to 12 letters"},
      {"", 0xFC, u"Up to 12 letters"},  // ü, without a text of its own: the rule
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    WriteLayouts("", "");
    // The layout's [text] section ends the file: the line joins it.
    WriteProgramFile("cfg/dentername.cfg",
                     ReadAt(program_ / "cfg/dentername.cfg") + c.notAllowed);
    StartMenu();
    EnterNameDialog* dialog = ShowEnterName({}, false);
    Type("An");
    // The info line says the rule; a refusal would show it a second time.
    dialog->GetInfoItem()->SetText(u"");
    Key(c.typed < 128 ? static_cast<SDLKey>(c.typed) : SDLK_WORLD_0, c.typed);
    const bool allowed = ConfigFilePlayers::IsTypedNameCharacter(c.typed);
    EXPECT_EQ(allowed ? u"" : c.info, dialog->GetInfoItem()->GetText());
    EXPECT_EQ(allowed ? u"An" + WString(1, static_cast<char16_t>(c.typed)) : WString(u"An"),
              dialog->GetNameInput()->GetText());
    if (!allowed) {
      const uint32_t refused = Now();
      RunUntil([&] { return Now() >= refused + 2030; });
      EXPECT_EQ(u"Up to 12 letters", dialog->GetInfoItem()->GetText()) << "the rule comes back";
    }
    script.reset();
  }
}

TEST_F(NameDialogsTest, TheDeleteQuestionUsesTheDefaultTextsAroundTheName) {
  StartMenu();
  ConfigFileDeleteNameDialog* cfg = Script().GetDeleteNameConfig();
  ASSERT_NE(nullptr, cfg);
  EXPECT_EQ(u"Delete ", cfg->beforeName);
  EXPECT_EQ(u"?", cfg->afterName);
  auto* dialog = new DeleteNameDialog(cfg, MenuCast(), 3, nullptr, u"Ann", nullptr);
  ASSERT_NE(nullptr, cfg->deleteText->GetItem());
  EXPECT_EQ(u"Delete Ann?", cfg->deleteText->GetItem()->GetText());
  Script().SetChildDialog(AppScript::kChildDeleteName, dialog);
}

TEST_F(NameDialogsTest, DeleteDialogsOneAfterAnotherFromOneReaderEachHaveTheirButtons) {
  StartMenu();
  ConfigFileDeleteNameDialog* cfg = Script().GetDeleteNameConfig();
  for (const char16_t* name : {u"Ann", u"Bob", u"Cy"}) {
    auto* dialog = new DeleteNameDialog(cfg, MenuCast(), 3, nullptr, name, nullptr);
    // The slot deletes the previous dialog: the reader's controls stay.
    Script().SetChildDialog(AppScript::kChildDeleteName, dialog);
    ASSERT_TRUE(dialog->Init(cfg, u"dialog"));
    dialog->CastMemberDialogImage::Show(0, 0, -1, -1, false, 200);
    Settle();
    ASSERT_EQ(dialog, ActiveDialog()) << U8(name);
    for (int id : {1, 2}) {
      DialogItem* button = dialog->GetItemByID(id);
      ASSERT_NE(nullptr, button) << U8(name) << " " << id;
      EXPECT_EQ(id == 1 ? cfg->yesButton->image.get() : cfg->noButton->image.get(),
                button->GetImage());
    }
    ASSERT_NE(nullptr, cfg->yesButton->image) << "the reader keeps its pictures";
    // Yes (the Enter item) closes it.
    Key(SDLK_RETURN, 13);
    Settle();
    EXPECT_EQ(nullptr, ActiveDialog()) << U8(name);
  }
  // The yes button's look is drawn in the last dialog's box.
  EXPECT_NE(nullptr, cfg->yesButton->GetItem());
}

}  // namespace
