// The search configuration "cfg/searchscreen.cfg": the search offset, the collection pause, the hint sparkles, the clue list and its header, the heads-up fonts and the search folder.
#ifndef GAME_SEARCH_CSEARCHCONFIGFILE_H
#define GAME_SEARCH_CSEARCHCONFIGFILE_H

#include "framework/core/ConfigFile.h"
#include "framework/core/Geometry.h"
#include "framework/core/WString.h"

class Font;

// Read whole at construction; values go through the configuration lookup
// with its global fallbacks and macros, so a define may live in a global
// file. A missing file gives every default (a "NoDefault" key reads 0 and is
// logged by the configuration system).
//
// Ownership: the fonts of the sections belong to this object and go with it
// (a registered font stays alive); callers borrow them for no longer than
// the file lives. Main thread only.
class CSearchConfigFile : public ConfigFile {
 public:
  explicit CSearchConfigFile(const WString& fileName = u"cfg/searchscreen.cfg");
  ~CSearchConfigFile() override;

  // "SearchScreen".
  FrPoint searchOffset;
  int timeRestriction = 0;
  int donationsPerSecond = 0;
  // Milliseconds, 1..3000 (default 500).
  int delayBeforeCollectionCanResume = 500;

  // "Hints".
  FrPoint buttonsBasePos;
  FrPoint hintTextPos;
  int sparklesCount = 0;
  int radius = 0;
  int lifetime = 0;

  // "ClueList".
  Font* clueFont = nullptr;
  Color clueTextColor{0, 0, 0, 255};
  FrPoint clueBasePos;
  int lineSpacing = 0;
  int clueLines = 0;
  FrPoint clickCluesPos;
  WString clickCluesText;
  FrPoint cluesRemainingPos;
  WString cluesRemainingText;
  FrPoint cluesRemainingNumPos;
  int moveUpInitialDelay = 1000;
  int moveUpDeltaDelay = 50;
  int moveUpTime = 300;

  // "ClueHeader".
  Color headerTextColor{0, 0, 0, 255};
  Font* headerFont = nullptr;

  // The fonts of "TimerFont", "HintFont", "HintTextFont", "DonationsFont".
  Font* timerFont = nullptr;
  Font* hintFont = nullptr;
  Font* hintTextFont = nullptr;
  Font* donationsFont = nullptr;

  // "Defines"/"searchscreen": the folder of every location below
  // "cfg/animations/" and "images/" ("" when none).
  WString GetSearchFolder();
  // "Defines"/location: the image group of the location (the location
  // itself when the key is missing).
  WString GetImageGroup(const WString& location);
};

#endif  // GAME_SEARCH_CSEARCHCONFIGFILE_H
