// Drops root for a test's child process.
#include "support/OrdinaryUser.h"

#include <unistd.h>

namespace testsupport {

bool BecomeOrdinaryUser() {
  constexpr uid_t kNobody = 65534;
  if (geteuid() != 0) return true;
  return setgid(kNobody) == 0 && setuid(kNobody) == 0;
}

}  // namespace testsupport
