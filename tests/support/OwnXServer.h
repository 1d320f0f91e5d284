// An X server of a test's own (Xvfb) and what a test does to the windows on it from outside.
#ifndef TESTS_SUPPORT_OWNXSERVER_H
#define TESTS_SUPPORT_OWNXSERVER_H

#include <string>

// Xvfb on a display number it picks itself (-displayfd), without TCP,
// stopped when the object goes. No server (an empty name) when Xvfb is not
// installed or does not say its display within 120 s.
class OwnXServer {
 public:
  OwnXServer();
  ~OwnXServer();
  OwnXServer(const OwnXServer&) = delete;
  OwnXServer& operator=(const OwnXServer&) = delete;
  // The display name (":N"); empty without a server.
  const std::string& Name() const { return display_; }
  // Kills the server at once (SIGKILL, as a crash ends it) and waits for
  // its end: its clients' connections break.
  void Kill();

 private:
  int pid_ = -1;
  std::string display_;
};

// Destroys every top-level window of the display that names its process
// (_NET_WM_PID), as "xdotool windowclose" does; on a bare server those are
// the program's. Returns how many it destroyed (0 when the display does
// not open).
int DestroyProgramWindows(const std::string& display);

#endif  // TESTS_SUPPORT_OWNXSERVER_H
