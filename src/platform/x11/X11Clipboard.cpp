// The X11 CLIPBOARD selection: a connection and hidden window of our own, served by one SDL thread.
#include <SDL.h>
#include <SDL_thread.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <atomic>
#include <climits>
#include <memory>

#include "platform/Clipboard.h"

namespace platform {

namespace {

// How long a paste waits for the selection's owner to answer, and how often
// the service thread looks at the connection.
constexpr Uint32 kReplyWaitMs = 1000;
constexpr int kPollMs = 50;

// Errors on our own connection (a requestor window that vanished mid-reply)
// are ignored; errors on any other connection go to the handler before ours.
Display* g_ownDisplay = nullptr;
// The handler that was installed before ours; null if there was none to keep.
int (*g_previousHandler)(Display*, XErrorEvent*) = nullptr;

// Xlib has one error handler for the whole process, and its default one ends the program. Errors
// of other connections, such as SDL's, must therefore be passed on.
int IgnoreOwnErrors(Display* display, XErrorEvent* error) {
  if (display == g_ownDisplay) return 0;
  return g_previousHandler ? g_previousHandler(display, error) : 0;
}

std::string Latin1ToUtf8(const std::string& in) {
  std::string out;
  for (unsigned char c : in) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      // Latin-1 values from 0x80 up take two bytes: 0xE9 becomes 0xC0 | 3 = 0xC3, then 0x80 | 0x29
      // = 0xA9.
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// Characters beyond Latin-1 become "?".
std::string Utf8ToLatin1(const std::string& in) {
  std::string out;
  for (size_t i = 0; i < in.size();) {
    const unsigned char c = static_cast<unsigned char>(in[i]);
    unsigned code = c;
    size_t len = 1;
    if (c >= 0xF0) {
      len = 4;
    } else if (c >= 0xE0) {
      len = 3;
    } else if (c >= 0xC0) {
      len = 2;
      // The reverse of Latin1ToUtf8: 0xC3 0xA9 gives (3 << 6) | 0x29 = 0xE9. A pair such as 0xC4
      // 0x80 gives 0x100, which no longer fits and becomes "?".
      if (i + 1 < in.size()) code = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(in[i + 1]) & 0x3Fu);
    }
    out.push_back(len == 1 || (len == 2 && code < 0x100) ? static_cast<char>(code) : '?');
    i += len;
  }
  return out;
}

// Every Xlib call on the connection happens under lock_: the main thread's
// SetText and GetText, and the service thread that answers other programs'
// requests and collects the replies to ours.
class X11ClipboardImpl : public Clipboard {
 public:
  // Null when the display cannot be opened; otherwise the caller owns the object.
  static X11ClipboardImpl* Open(const std::string& name) {
    Display* display = XOpenDisplay(name.c_str());
    if (!display) return nullptr;
    return new X11ClipboardImpl(display);
  }

  ~X11ClipboardImpl() override {
    stop_ = true;
    // The thread uses the connection, the lock and the condition, so it must have ended before
    // they are destroyed. The wait happens without lock_, which the thread may still need to
    // finish its round.
    if (thread_) SDL_WaitThread(thread_, nullptr);
    SDL_LockMutex(lock_);
    XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
    g_ownDisplay = nullptr;
    SDL_UnlockMutex(lock_);
    SDL_DestroyCond(replied_);
    SDL_DestroyMutex(lock_);
  }

  bool SetText(const std::string& utf8) override {
    SDL_LockMutex(lock_);
    XSetSelectionOwner(display_, clipboard_, window_, CurrentTime);
    // XSetSelectionOwner reports no result, so the server is asked who owns the selection now. The
    // old text_ is kept if the claim failed.
    owner_ = XGetSelectionOwner(display_, clipboard_) == window_;
    if (owner_) text_ = utf8;
    SDL_UnlockMutex(lock_);
    return owner_;
  }

  bool GetText(std::string* utf8) override {
    if (utf8) utf8->clear();
    SDL_LockMutex(lock_);
    bool ok = false;
    // Our own text is returned directly, without a request to ourselves through the server.
    if (owner_) {
      if (utf8) *utf8 = text_;
      ok = true;
    } else if (XGetSelectionOwner(display_, clipboard_) != None) {
      // Set under lock_ before the request goes out, so the service thread cannot handle the reply
      // before the flags are ready.
      waiting_ = true;
      answered_ = false;
      reply_.clear();
      Request(utf8String_);
      const Uint32 start = SDL_GetTicks();
      while (!answered_) {
        // The remaining time is worked out anew after each wake-up, so early wake-ups do not
        // lengthen the wait: after 300 ms, 700 remain. The wait releases lock_, which lets the
        // service thread collect the reply.
        const Uint32 spent = SDL_GetTicks() - start;
        if (spent >= kReplyWaitMs) break;
        SDL_CondWaitTimeout(replied_, lock_, kReplyWaitMs - spent);
      }
      // From here on Handle drops a reply that comes too late.
      waiting_ = false;
      ok = answered_ && replyOk_;
      if (ok && utf8) *utf8 = reply_;
    }
    SDL_UnlockMutex(lock_);
    return ok;
  }

 private:
  explicit X11ClipboardImpl(Display* display) : display_(display) {
    lock_ = SDL_CreateMutex();
    replied_ = SDL_CreateCond();
    // This window is never mapped. It exists to own the selection and to receive the property that
    // carries a reply.
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
    clipboard_ = XInternAtom(display_, "CLIPBOARD", False);
    utf8String_ = XInternAtom(display_, "UTF8_STRING", False);
    targets_ = XInternAtom(display_, "TARGETS", False);
    textAtom_ = XInternAtom(display_, "TEXT", False);
    incr_ = XInternAtom(display_, "INCR", False);
    property_ = XInternAtom(display_, "FW_CLIPBOARD", False);
    g_ownDisplay = display_;
    int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(IgnoreOwnErrors);
    // Our own handler is never stored as the previous one, since it would then call itself without
    // end.
    if (previous != IgnoreOwnErrors) g_previousHandler = previous;
    XFlush(display_);
    // Started last, because Serve uses the window, the atoms and the lock at once.
    thread_ = SDL_CreateThread(&X11ClipboardImpl::Serve, this);
  }

  void Request(Atom target) {
    requested_ = target;
    // Removes what an earlier reply may have left, so that Collect does not read old data.
    XDeleteProperty(display_, window_, property_);
    XConvertSelection(display_, clipboard_, target, property_, window_, CurrentTime);
    // Xlib buffers requests; without the flush this one could stay unsent while GetText waits.
    XFlush(display_);
  }

  static int Serve(void* self) {
    auto* clip = static_cast<X11ClipboardImpl*>(self);
    const int fd = ConnectionNumber(clip->display_);
    while (!clip->stop_) {
      SDL_LockMutex(clip->lock_);
      // The queue is emptied before polling, because events Xlib has already read no longer make
      // the descriptor readable.
      while (XPending(clip->display_) > 0) {
        XEvent event;
        XNextEvent(clip->display_, &event);
        clip->Handle(event);
      }
      SDL_UnlockMutex(clip->lock_);
      pollfd p{fd, POLLIN, 0};
      // Polls without lock_, so SetText and GetText can get in. The timeout also bounds how long
      // stop_ goes unnoticed, and picks up events that another thread's Xlib call has put in the
      // queue.
      poll(&p, 1, kPollMs);
    }
    return 0;
  }

  void Handle(const XEvent& event) {
    switch (event.type) {
      case SelectionRequest:
        Answer(event.xselectionrequest);
        break;
      case SelectionClear:
        if (event.xselectionclear.selection == clipboard_) owner_ = false;
        break;
      case SelectionNotify:
        if (waiting_ && event.xselection.selection == clipboard_) Collect(event.xselection);
        break;
      default:
        break;
    }
  }

  // Another program pastes what we copied.
  void Answer(const XSelectionRequestEvent& request) {
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = request.display;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    // None tells the requestor that it was refused; it is replaced only where data has been
    // written.
    reply.property = None;
    // Older clients name no property; by convention the target's atom then serves as one.
    const Atom property = request.property != None ? request.property : request.target;
    // Anything too long for one request would need the incremental protocol.
    const size_t limit = static_cast<size_t>(XMaxRequestSize(display_)) * 4 - 256;
    if (owner_ && request.selection == clipboard_) {
      if (request.target == targets_) {
        Atom list[] = {targets_, utf8String_, XA_STRING, textAtom_};
        // Format 32 makes Xlib read an array of longs, which is what Atom is, so the count is 4
        // items and not bytes.
        XChangeProperty(display_, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(list), 4);
        reply.property = property;
      } else if ((request.target == utf8String_ || request.target == textAtom_) &&
                 text_.size() < limit) {
        XChangeProperty(display_, request.requestor, property, utf8String_, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text_.data()),
                        static_cast<int>(text_.size()));
        reply.property = property;
      } else if (request.target == XA_STRING && text_.size() < limit) {
        const std::string latin1 = Utf8ToLatin1(text_);
        XChangeProperty(display_, request.requestor, property, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(latin1.data()),
                        static_cast<int>(latin1.size()));
        reply.property = property;
      }
    }
    XEvent out;
    out.xselection = reply;
    // Sent for refusals too, as the requestor would otherwise wait for an answer that never comes.
    XSendEvent(display_, request.requestor, False, NoEventMask, &out);
    XFlush(display_);
  }

  // The owner answered our paste request.
  void Collect(const XSelectionEvent& event) {
    if (event.property == None) {
      // An owner that has no UTF-8 form may still have Latin-1 text.
      if (requested_ == utf8String_) {
        Request(XA_STRING);
        return;
      }
      Finish(false);
      return;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The length is in units of four bytes, hence LONG_MAX / 4 to read everything at once. True
    // deletes the property once it has been read in full.
    const int status = XGetWindowProperty(display_, window_, property_, 0, LONG_MAX / 4, True,
                                          AnyPropertyType, &type, &format, &count, &after, &data);
    // The type INCR announces data sent in pieces, which is treated as a failed paste.
    bool ok = status == Success && type != incr_ && format == 8 && data != nullptr;
    if (ok) {
      const std::string bytes(reinterpret_cast<char*>(data), count);
      // An XA_STRING reply is Latin-1 and is converted; other types are taken as UTF-8 as they
      // are.
      reply_ = type == XA_STRING ? Latin1ToUtf8(bytes) : bytes;
    } else if (status == Success && count == 0 && type != incr_ && type != None) {
      reply_.clear();
      ok = true;
    }
    if (data) XFree(data);
    Finish(ok);
  }

  // Runs under lock_, held by Serve, so GetText wakes to find the result and the flag both set.
  void Finish(bool ok) {
    replyOk_ = ok;
    answered_ = true;
    SDL_CondSignal(replied_);
  }

  Display* display_;
  Window window_ = 0;
  Atom clipboard_ = None, utf8String_ = None, targets_ = None, textAtom_ = None, incr_ = None;
  Atom property_ = None;
  Atom requested_ = None;
  SDL_mutex* lock_ = nullptr;
  SDL_cond* replied_ = nullptr;
  SDL_Thread* thread_ = nullptr;
  // Atomic because Serve reads it outside lock_.
  std::atomic<bool> stop_{false};
  // Guarded by lock_.
  std::string text_;
  bool owner_ = false;
  bool waiting_ = false;
  bool answered_ = false;
  bool replyOk_ = false;
  std::string reply_;
};

}  // namespace

// The first call decides: later display names are ignored, and a failed first attempt is not
// repeated. The object stays owned here, so callers must not delete it.
Clipboard* X11Clipboard(const std::string& displayName) {
  static std::unique_ptr<X11ClipboardImpl> clipboard;
  static bool tried = false;
  if (!tried) {
    tried = true;
    clipboard.reset(X11ClipboardImpl::Open(displayName));
  }
  return clipboard.get();
}

}  // namespace platform
