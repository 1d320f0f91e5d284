// Xvfb for one test, and windows destroyed through Xlib as another client would.
#include "support/OwnXServer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

// Starts Xvfb in a forked child and learns the display it picked from a pipe, reading up to the
// line end. The child's process id is shared with the destructor and Kill, which signal the server
// and then reap it. DestroyProgramWindows uses a connection of its own and needs only a display
// name.
OwnXServer::OwnXServer() {
  int fds[2];
  if (pipe(fds) != 0) return;
  const pid_t child = fork();
  if (child == 0) {
    // The write end becomes descriptor 3, where the server is told to write.
    if (fds[0] != 3) close(fds[0]);
    if (fds[1] != 3) {
      dup2(fds[1], 3);
      close(fds[1]);
    }
    execlp("Xvfb", "Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-noreset", "-screen", "0",
           "1024x768x24", static_cast<char*>(nullptr));
    _exit(127);
  }
  // With the parent's write end closed, a child that exits or cannot run Xvfb ends the pipe, so
  // read returns 0 and the wait stops early.
  close(fds[1]);
  pid_ = child;
  // The server writes its display number and a line end once it listens.
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (pid_ > 0 && std::chrono::steady_clock::now() < until && poll(&p, 1, 200) >= 0) {
    // After a 200 ms timeout revents is 0, and the loop goes back to check the deadline.
    if ((p.revents & (POLLIN | POLLHUP)) == 0) continue;
    char c = 0;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (!number.empty()) display_ = ":" + number;
}

OwnXServer::~OwnXServer() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

void OwnXServer::Kill() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  // Keeps the destructor from signalling a reaped process id, which the system may give to another
  // process.
  pid_ = -1;
}

int DestroyProgramWindows(const std::string& name) {
  Display* display = XOpenDisplay(name.c_str());
  if (display == nullptr) return 0;
  const Atom pid = XInternAtom(display, "_NET_WM_PID", False);
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  int destroyed = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
    for (unsigned i = 0; i < count; ++i) {
      Atom type = 0;
      int format = 0;
      unsigned long items = 0, after = 0;
      unsigned char* value = nullptr;
      if (XGetWindowProperty(display, children[i], pid, 0, 1, False, XA_CARDINAL, &type, &format,
                             &items, &after, &value) == Success &&
          items == 1) {
        XDestroyWindow(display, children[i]);
        ++destroyed;
      }
      if (value != nullptr) XFree(value);
    }
    if (children != nullptr) XFree(children);
  }
  // Returns once the server has processed the destroy requests, so the windows are gone before the
  // caller goes on.
  XSync(display, False);
  XCloseDisplay(display);
  return destroyed;
}
