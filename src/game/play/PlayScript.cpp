// The scripted player: reading the script, running its steps frame by frame and pushing SDL input events.
#include "game/play/PlayScript.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "framework/core/Debug.h"
#include "framework/core/WString.h"

namespace {

// Frames between the stages of a click: the press comes a frame after the
// move, the release a frame after the press, and the game gets a few frames
// to react before the next step.
constexpr int kFramesAfterClick = 4;
// A clickwhile clicks the same target again only after this many frames
// (the first click may still be taking effect).
constexpr int kSameTargetFrames = 90;
// A clickwhile's pause between two clicks.
constexpr int kClickPause = 8;

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

bool ToInt(const std::string& text, int* value) {
  if (text.empty()) return false;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0' || v < -100000 || v > 100000000) return false;
  *value = static_cast<int>(v);
  return true;
}

// The key named by a "key" line; 0 when there is none by that name.
int KeyNamed(const std::string& name, unsigned short* unicode) {
  struct Named {
    const char* name;
    int sym;
    unsigned short unicode;
  };
  static const Named kKeys[] = {{"return", SDLK_RETURN, '\r'},   {"escape", SDLK_ESCAPE, 27},
                                {"space", SDLK_SPACE, ' '},      {"tab", SDLK_TAB, '\t'},
                                {"backspace", SDLK_BACKSPACE, 8}};
  for (const Named& key : kKeys) {
    if (name == key.name) {
      *unicode = key.unicode;
      return key.sym;
    }
  }
  return 0;
}

// Pushes the pointer's move to x,y onto SDL's queue, as the player's mouse
// would.
void PushMotion(int x, int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.type = SDL_MOUSEMOTION;
  event.motion.x = static_cast<Uint16>(x);
  event.motion.y = static_cast<Uint16>(y);
  SDL_PushEvent(&event);
}

// Pushes a press (down) or a release of the left button at x,y.
void PushLeftButton(bool down, int x, int y) {
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.type = event.type;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.button.x = static_cast<Uint16>(x);
  event.button.y = static_cast<Uint16>(y);
  SDL_PushEvent(&event);
}

}  // namespace

std::unique_ptr<PlayScript> PlayScript::FromFile(const std::string& path, PlayWorld* world) {
  Debug log(u"PlayScript");
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    log.DebugVar2(LogError, u"Play script %S could not be read (%S)", path, std::strerror(errno));
    return nullptr;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  std::unique_ptr<PlayScript> script = FromText(text.str(), world, &error);
  if (!script) log.DebugVar2(LogError, u"Play script %S: %S", path, error);
  return script;
}

std::unique_ptr<PlayScript> PlayScript::FromText(const std::string& text, PlayWorld* world,
                                                 std::string* error) {
  std::vector<Step> steps;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t hash = line.find('#');
    const std::string body = hash == std::string::npos ? line : line.substr(0, hash);
    std::istringstream words(body);
    Step step;
    step.line = number;
    step.text = body;
    if (!(words >> step.verb)) continue;
    if (step.verb == "type") {
      // The rest of the line as it stands, after one blank.
      const size_t at = body.find("type") + 4;
      step.args.push_back(at < body.size() ? body.substr(at + 1) : std::string());
    } else {
      for (std::string word; words >> word;) step.args.push_back(word);
    }
    const Verb* known = VerbNamed(step.verb);
    int n = 0;
    unsigned short unicode = 0;
    std::string why;
    if (known == nullptr) {
      why = "unknown step \"" + step.verb + "\"";
    } else if (step.args.size() < known->least || step.args.size() > known->most) {
      why = "wrong number of arguments";
    } else if ((step.verb == "wait" || step.verb == "waitfor") && step.args.size() == 2 &&
               !ToInt(step.args[1], &n)) {
      why = "the frame limit is no number";
    } else if (step.verb == "waitfor" && step.args[0][0] != '@') {
      why = "waitfor takes @TARGET";
    } else if (step.verb == "click" &&
               (step.args.size() == 1 ? step.args[0][0] != '@'
                                      : !ToInt(step.args[0], &n) || !ToInt(step.args[1], &n))) {
      why = "a click takes X Y or @TARGET";
    } else if ((step.verb == "clickwhile" || step.verb == "clickuntil") &&
               step.args[1][0] != '@') {
      why = step.verb + " takes STATE @TARGET";
    } else if (step.verb == "frames" && (!ToInt(step.args[0], &n) || n < 0)) {
      why = "the frame count is no number";
    } else if (step.verb == "key" && KeyNamed(step.args[0], &unicode) == 0) {
      why = "unknown key \"" + step.args[0] + "\"";
    }
    if (!why.empty()) {
      if (error != nullptr) *error = "line " + std::to_string(number) + ": " + why;
      return nullptr;
    }
    steps.push_back(std::move(step));
  }
  return std::unique_ptr<PlayScript>(new PlayScript(std::move(steps), world));
}

PlayScript::PlayScript(std::vector<Step> steps, PlayWorld* world)
    : Debug(u"PlayScript"), steps_(std::move(steps)), world_(world) {}

void PlayScript::Report(const std::string& line) {
  std::printf("play: %s\n", line.c_str());
  std::fflush(stdout);
}

void PlayScript::SetJitter(uint32_t seed) {
  jitter_ = true;
  seed_ = seed;
  random_.seed(seed);
  clickWait_ = -1;
  Report("jitter seed " + std::to_string(seed));
}

void PlayScript::GiveUp(const Step& step, const std::string& why) {
  failed_ = true;
  std::string message = "Play script line " + std::to_string(step.line) + " (" + step.text +
                        "): " + why + "; the state is \"" + world_->State() + "\"";
  if (jitter_)
    message += "; jitter seed " + std::to_string(seed_) + " (FW_PLAY_JITTER=" +
               std::to_string(seed_) + " plays it again)";
  DebugVar2(LogError, u"%S", message);
  // On standard output too, after the lines that led there, for the one who
  // reads the run's output alone.
  Report("failed: " + message);
  next_ = steps_.size();
  phase_ = ClickStateIdle;
  world_->Fail(message);
}

void PlayScript::Frame() {
  if (jitter_) world_->NextFrameTime(1 + static_cast<int>(Draw(kMostFrameMs)));
  if (failed_) return;
  const std::string state = world_->State();
  if (state != lastState_) {
    Report("state " + state);
    lastState_ = state;
  }
  if (next_ >= steps_.size()) return;
  if (ExtraClick()) return;
  const Step& step = steps_[next_];
  if (frames_ == 0 && phase_ == ClickStateIdle)
    Report("line " + std::to_string(step.line) + ": " + step.text);
  ++frames_;
  // The time since the last frame belongs to the game's threads when they
  // were at work then.
  const auto now = std::chrono::steady_clock::now();
  if (working_) workWait_ += now - workSince_;
  working_ = world_->WorkUnderWay();
  workSince_ = now;
  if (!working_) ++counted_;
  if (!RunStep(step)) return;
  frames_ = 0;
  counted_ = 0;
  workWait_ = {};
  working_ = false;
  ++next_;
}

bool PlayScript::WaitOver(const Step& step, int limit, const std::string& what) {
  if (counted_ > limit) {
    GiveUp(step, "waited " + std::to_string(limit) + " frames" + what);
    return true;
  }
  if (workWait_ > std::chrono::milliseconds(mostWorkWaitMs_)) {
    GiveUp(step,
           "the game's loading work took over " + std::to_string(mostWorkWaitMs_) + " ms" + what);
    return true;
  }
  return false;
}

bool PlayScript::ClickWaits() {
  if (!jitter_) return false;
  if (clickWait_ < 0) clickWait_ = static_cast<int>(Draw(kMostClickWait + 1));
  if (clickWait_ == 0) {
    clickWait_ = -1;
    return false;
  }
  --clickWait_;
  return true;
}

bool PlayScript::ExtraClick() {
  if (!jitter_) return false;
  // An extra click belongs to the screen it was aimed at: once the state
  // has changed, the rest of it is dropped (a press already made is let go
  // where it is) and the script's line runs in this frame, so a click never
  // lands on the next screen and a line waiting for a state sees it.
  if (extraPhase_ != ClickStateIdle && world_->State() != extraState_) {
    if (extraPhase_ == ClickStateRelease) PushLeftButton(false, extraX_, extraY_);
    extraPhase_ = ClickStateIdle;
    return false;
  }
  switch (extraPhase_) {
    case ClickStateIdle: {
      // Only between the script's own clicks.
      if (phase_ != ClickStateIdle || Draw(kExtraClickOdds) != 0) return false;
      if (!world_->ExtraClickPoint(static_cast<uint32_t>(random_()), &extraX_, &extraY_))
        return false;
      Report("extra click at " + std::to_string(extraX_) + "," + std::to_string(extraY_));
      extraState_ = world_->State();
      PushMotion(extraX_, extraY_);
      extraPhase_ = ClickStatePress;
      return true;
    }
    case ClickStatePress:
    case ClickStateRelease:
      PushLeftButton(extraPhase_ == ClickStatePress, extraX_, extraY_);
      ++extraPhase_;
      return true;
    default:
      if (++extraPhase_ < ClickStateSettle + kFramesAfterClick) return true;
      extraPhase_ = ClickStateIdle;
      return true;
  }
}

bool PlayScript::Click(int x, int y) {
  switch (phase_) {
    case ClickStateIdle:
      clickX_ = x;
      clickY_ = y;
      PushMotion(x, y);
      phase_ = ClickStatePress;
      return false;
    case ClickStatePress:
    case ClickStateRelease:
      if (phase_ == ClickStatePress && pressWait_ > 0) {
        --pressWait_;
        return false;
      }
      PushLeftButton(phase_ == ClickStatePress, clickX_, clickY_);
      ++phase_;
      return false;
    default:
      if (++phase_ < ClickStateSettle + kFramesAfterClick) return false;
      phase_ = ClickStateIdle;
      return true;
  }
}

void PlayScript::PushKey(int sym, unsigned short unicode) {
  for (Uint8 type : {Uint8(SDL_KEYDOWN), Uint8(SDL_KEYUP)}) {
    SDL_Event event{};
    event.type = type;
    event.key.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = static_cast<SDLKey>(sym);
    event.key.keysym.mod = KMOD_NONE;
    event.key.keysym.unicode = type == SDL_KEYDOWN ? unicode : 0;
    SDL_PushEvent(&event);
  }
}

const PlayScript::Verb PlayScript::kVerbs[] = {
    {"wait", 1, 2, &PlayScript::RunWait},
    {"waitfor", 1, 2, &PlayScript::RunWaitFor},
    {"click", 1, 2, &PlayScript::RunClick},
    {"clickwhile", 2, 2, &PlayScript::RunClickWhile},
    {"clickuntil", 2, 2, &PlayScript::RunClickWhile},
    {"type", 1, 1000, &PlayScript::RunType},
    {"key", 1, 1, &PlayScript::RunKey},
    {"frames", 1, 1, &PlayScript::RunFrames},
    {"shot", 1, 1, &PlayScript::RunShot},
    {"expect", 1, 1, &PlayScript::RunExpect},
    {"checktexts", 0, 0, &PlayScript::RunCheckTexts},
    {"quit", 0, 0, &PlayScript::RunQuit},
};

const PlayScript::Verb* PlayScript::VerbNamed(const std::string& name) {
  for (const Verb& verb : kVerbs) {
    if (name == verb.name) return &verb;
  }
  return nullptr;
}

bool PlayScript::RunStep(const Step& step) {
  // The verbs were checked when the script was read: anything else is quit.
  const Verb* verb = VerbNamed(step.verb);
  return verb != nullptr ? (this->*verb->run)(step) : RunQuit(step);
}

bool PlayScript::RunWait(const Step& step) {
  int limit = kDefaultWaitFrames;
  if (step.args.size() == 2) ToInt(step.args[1], &limit);
  if (StartsWith(world_->State(), step.args[0])) return true;
  WaitOver(step, limit, "");
  return false;
}

bool PlayScript::RunWaitFor(const Step& step) {
  int limit = kDefaultWaitFrames;
  if (step.args.size() == 2) ToInt(step.args[1], &limit);
  int x = 0, y = 0;
  const void* identity = nullptr;
  if (world_->Locate(step.args[0].substr(1), &x, &y, &identity)) return true;
  WaitOver(step, limit, " for the target");
  return false;
}

bool PlayScript::RunClick(const Step& step) {
  if (phase_ != ClickStateIdle) return Click(clickX_, clickY_);
  if (ClickWaits()) return false;
  int x = 0, y = 0;
  if (step.args.size() == 2) {
    ToInt(step.args[0], &x);
    ToInt(step.args[1], &y);
  } else {
    const void* identity = nullptr;
    if (!world_->Locate(step.args[0].substr(1), &x, &y, &identity)) {
      WaitOver(step, kDefaultWaitFrames, " for the target");
      return false;
    }
  }
  return Click(x, y);
}

bool PlayScript::RunClickWhile(const Step& step) {
  if (phase_ != ClickStateIdle) {
    if (Click(clickX_, clickY_)) settle_ = kClickPause;
    return false;
  }
  if (StartsWith(world_->State(), step.args[0]) != (step.verb == "clickwhile")) {
    lastTarget_ = nullptr;
    return true;
  }
  if (settle_ > 0) {
    --settle_;
    return false;
  }
  if (WaitOver(step, kDefaultWaitFrames * 5, " with the state still " + step.args[0]))
    return false;
  int x = 0, y = 0;
  const void* identity = nullptr;
  if (!world_->Locate(step.args[1].substr(1), &x, &y, &identity)) return false;
  // The same target is the same member at the same point: a member made
  // after the last one went may have its address, and a moved one wants
  // its click where it is now.
  const bool same = identity == lastTarget_ && x == lastX_ && y == lastY_;
  if (same && ++sameTargetFrames_ < kSameTargetFrames) return false;
  if (ClickWaits()) return false;
  sameTargetFrames_ = 0;
  lastTarget_ = identity;
  lastX_ = x;
  lastY_ = y;
  Report("click " + step.args[1] + " at " + std::to_string(x) + "," + std::to_string(y));
  if (jitter_) pressWait_ = static_cast<int>(Draw(kMostPressWait + 1));
  Click(x, y);
  return false;
}

bool PlayScript::RunType(const Step& step) {
  for (char c : step.args[0]) {
    const unsigned char u = static_cast<unsigned char>(c);
    const int sym = u >= 'A' && u <= 'Z' ? u + 32 : u;
    PushKey(sym, u);
  }
  return true;
}

bool PlayScript::RunKey(const Step& step) {
  unsigned short unicode = 0;
  const int sym = KeyNamed(step.args[0], &unicode);
  PushKey(sym, unicode);
  return true;
}

bool PlayScript::RunFrames(const Step& step) {
  int n = 0;
  ToInt(step.args[0], &n);
  return frames_ > n;
}

bool PlayScript::RunShot(const Step& step) {
  if (!world_->Screenshot(step.args[0])) GiveUp(step, "the screenshot could not be written");
  else Report("shot " + step.args[0]);
  return true;
}

bool PlayScript::RunExpect(const Step& step) {
  if (!StartsWith(world_->State(), step.args[0])) GiveUp(step, "unexpected state");
  return true;
}

bool PlayScript::RunCheckTexts(const Step& step) {
  const std::string faults = world_->LayoutFaults();
  if (!faults.empty()) GiveUp(step, "the screen shows texts wrongly:\n" + faults);
  else Report("texts fine on " + world_->State());
  return true;
}

bool PlayScript::RunQuit(const Step&) {
  world_->Quit();
  return true;
}
