// Broken pipes ignored for the whole process (apart from the termination signals, which need SDL: the launcher links this alone).
#include <signal.h>

#include "platform/Signals.h"

namespace platform {

void IgnoreBrokenPipes() {
  struct sigaction action {};
  action.sa_handler = SIG_IGN;
  sigemptyset(&action.sa_mask);
  sigaction(SIGPIPE, &action, nullptr);
}

}  // namespace platform
