// Drops root for a test's child process, where a test needs what an ordinary user meets.
#ifndef TESTS_SUPPORT_ORDINARYUSER_H
#define TESTS_SUPPORT_ORDINARYUSER_H

namespace testsupport {

// Makes the process an ordinary user ("nobody", 65534) when it runs as root
// (root reads every file whatever its permissions); nothing otherwise. For
// a forked child only: it cannot be undone. False when root could not be
// dropped.
bool BecomeOrdinaryUser();

}  // namespace testsupport

#endif  // TESTS_SUPPORT_ORDINARYUSER_H
