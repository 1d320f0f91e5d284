// One queued mouse or game-pad input of an animation manager.
#include "framework/core/Event.h"

Event::Event(int type, int x, int y, int joyData, int button)
    : type_(type), x_(x), y_(y), button_(button), joyData_(joyData) {
  SetName(u"EVENT JOY");
}

Event::Event(int type, int x, int y, int button) : type_(type), x_(x), y_(y), button_(button) {
  SetName(u"EVENT 1");
}

Event::Event(int type, SDLKey& key) : type_(type), key_(key) { SetName(u"EVENT 2"); }

Event::Event(int type) : type_(type) { SetName(u"EVENT 3"); }

Event::~Event() = default;
