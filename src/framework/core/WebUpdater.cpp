// Web updater: builds the request, runs it on its own thread, reads the marked reply; tracker queries; updater launch.
#include "framework/core/WebUpdater.h"

#include <memory>

#include "framework/core/ConfigFile.h"
#include "framework/core/File.h"
#include "framework/core/Format.h"
#include "framework/core/TickSource.h"
#include "platform/Paths.h"
#include "platform/ProgramNames.h"
#include "platform/Process.h"
#include "platform/Socket.h"

namespace {

// Guards g_endpoints. SetEndpoints and GetEndpoints copy the whole struct under it, so a reader
// never sees half of a change.
std::mutex g_endpointsLock;
WebEndpoints g_endpoints;

const char kUpdatePath[] = "/dgu";
const char kTrackPath[] = "/gametrack/Track";

// A host may only be a name or a numeric address: letters, digits, '.', '-',
// '_' and ':' (IPv6); anything else could add to the request.
bool IsPlainHost(const std::string& host) {
  // An empty host is refused as well, which makes BuildRequest return an empty request.
  if (host.empty() || host.size() > 255) return false;
  for (char c : host) {
    unsigned char u = static_cast<unsigned char>(c);
    bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
              u == '.' || u == '-' || u == '_' || u == ':';
    if (!ok) return false;
  }
  return true;
}

// The tracker's query keeps its own '&' and '='; every byte that could end a
// line, a word or the request target is encoded.
std::string EncodeQueryText(const std::string& bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : bytes) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7f || u == '#' || u == '%' || u == '"' || u == '<' || u == '>' ||
        u == '\\' || u == '^' || u == '`' || u == '{' || u == '|' || u == '}') {
      // Two hex digits, high half first: a space (0x20) becomes "%20".
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  return out;
}

// Untrusted text made safe for one log line: control bytes become '?'.
std::string ForLog(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) c = '?';
  }
  return out;
}

// Builds the Host header. An IPv6 address is bracketed because its colons would run into the port:
// "::1" with port 8080 gives "Host: [::1]:8080". Port 80, the HTTP default, is left out.
std::string HostLine(const std::string& host, int port) {
  std::string h = host.find(':') != std::string::npos ? "[" + host + "]" : host;
  if (port != 80) h += ":" + std::to_string(port);
  return "Host: " + h + "\r\n";
}

// Unsigned subtraction stays right when the tick counter wraps between the two readings.
uint32_t Elapsed(uint32_t since) { return ticks::Now() - since; }

}  // namespace

// --- WebUpdater ---------------------------------------------------------------------

WebUpdater::WebUpdater(MessageHandler* application, int mode, const WString& first,
                       const WString& second)
    : Thread(application), mode_(mode), first_(first), second_(second) {
  SetName(u"WebUpdater");
  // Everything the request needs is taken here, on the caller's thread, so
  // the worker reads no shared settings.
  endpoints_ = GetEndpoints();
  const bool tracking = mode_ == kModeTracking;
  host_ = Debug::WS2S(tracking ? endpoints_.trackHost : endpoints_.updateHost);
  port_ = tracking ? endpoints_.trackPort : endpoints_.updatePort;
  request_ = BuildRequest(mode_, first_, second_, endpoints_);
  // Must come last: the worker may enter OnExecute at once, and it reads endpoints_, host_, port_
  // and request_ without a lock. They are not changed after this point.
  Start();
}

WebUpdater::~WebUpdater() {
  // Cancels a request still under way (the worker watches the running flag)
  // and waits for the thread before the members it uses go.
  if (IsRunning()) Thread::Stop();
  // Done even when the running flag is already clear, since a worker cancelled earlier through
  // Stop may still be inside OnExecute.
  WaitForEnd();
}

WString WebUpdater::GetUpdaterResponse() const {
  std::lock_guard<std::mutex> hold(lock_);
  return response_;
}

// True once TakeReply has run, whatever the reply said. A peer that closes without sending a byte
// also counts, so true does not mean there is a payload.
bool WebUpdater::GetReplyReceived() const {
  std::lock_guard<std::mutex> hold(lock_);
  return replyReceived_;
}

WString WebUpdater::GetStatus() const {
  std::lock_guard<std::mutex> hold(lock_);
  return status_;
}

std::string WebUpdater::GetPayload() const {
  std::lock_guard<std::mutex> hold(lock_);
  return payload_;
}

// Also filled for a reply with a payload or with "DGU*err"; it stays empty after "DGU*ok".
WString WebUpdater::GetWholeReply() const {
  std::lock_guard<std::mutex> hold(lock_);
  return wholeReply_;
}

void WebUpdater::SetEndpoints(const WebEndpoints& endpoints) {
  std::lock_guard<std::mutex> hold(g_endpointsLock);
  g_endpoints = endpoints;
}

WebEndpoints WebUpdater::GetEndpoints() {
  std::lock_guard<std::mutex> hold(g_endpointsLock);
  return g_endpoints;
}

// Returns the settings without storing them; they take effect for new updaters only after
// SetEndpoints. A value out of range is ignored in favour of the current one.
WebEndpoints WebUpdater::ReadEndpoints(ConfigFile& config) {
  WebEndpoints e = GetEndpoints();
  const WString section = u"webupdater";
  auto readPort = [&](const char16_t* key, int def) {
    // Port 0 or 70000, for example, leaves the current port in place.
    int v = config.Value(section, key, def).ToInt();
    return (v > 0 && v <= 65535) ? v : def;
  };
  auto readMs = [&](const char16_t* key, uint32_t def) {
    int v = config.Value(section, key, static_cast<int>(def)).ToInt();
    // Zero is refused too, so a configuration can neither switch a timeout off nor raise it above
    // two minutes.
    return (v > 0 && v <= 120000) ? static_cast<uint32_t>(v) : def;
  };
  e.updateHost = config.Value(section, u"updatehost", e.updateHost).GetText();
  e.updatePort = readPort(u"updateport", e.updatePort);
  e.trackHost = config.Value(section, u"trackhost", e.trackHost).GetText();
  e.trackPort = readPort(u"trackport", e.trackPort);
  e.connectTimeoutMs = readMs(u"connecttimeout", e.connectTimeoutMs);
  e.sendTimeoutMs = readMs(u"sendtimeout", e.sendTimeoutMs);
  e.receiveTimeoutMs = readMs(u"receivetimeout", e.receiveTimeoutMs);
  return e;
}

std::string WebUpdater::EncodeQueryValue(const std::string& bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : bytes) {
    unsigned char u = static_cast<unsigned char>(c);
    // '&', '=' and '%' are not in the kept set, so a value cannot end its own parameter: "a&b"
    // becomes "a%26b".
    bool keep = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                u == '-' || u == '_' || u == '.' || u == '~';
    if (keep) {
      out += c;
    } else {
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 15];
    }
  }
  return out;
}

// Builds the request line for the mode, then adds the Host and Connection headers. Any mode other
// than tracking and tell a friend gets the version check, which ignores first and second.
std::string WebUpdater::BuildRequest(int mode, const WString& first, const WString& second,
                                     const WebEndpoints& endpoints) {
  auto value = [](const WString& text) { return EncodeQueryValue(Debug::WS2S(text)); };
  std::string line;
  std::string host;
  int port = 80;
  if (mode == kModeTracking) {
    host = Debug::WS2S(endpoints.trackHost);
    port = endpoints.trackPort;
    // The tracking query arrives with its parameters already joined, so EncodeQueryText is used
    // here; EncodeQueryValue would also encode the '&' and '=' between them.
    line = std::string("GET ") + kTrackPath + "?" + EncodeQueryText(Debug::WS2S(first)) +
           " HTTP/1.1\r\n";
  } else if (mode == kModeTellAFriend) {
    host = Debug::WS2S(endpoints.updateHost);
    port = endpoints.updatePort;
    line = std::string("GET ") + kUpdatePath + "?from=" + value(first) + "&to=" + value(second) +
           "&game=" + value(Debug::GetProductNameShort()) +
           "&dist=" + value(Debug::GetProductDistributor()) + " HTTP/1.1\r\n";
  } else {
    host = Debug::WS2S(endpoints.updateHost);
    port = endpoints.updatePort;
    line = std::string("GET ") + kUpdatePath + "?ver=" + value(Debug::GetProductVersion()) +
           "&game=" + value(Debug::GetProductNameShort()) +
           "&dist=" + value(Debug::GetProductDistributor()) + " HTTP/1.1\r\n";
  }
  // Checked before the host is written into its header, where a line break in it would start a
  // header of its own.
  if (!IsPlainHost(host)) return std::string();
  // "Connection: close" asks the server to close after replying, and ReadReply takes that close as
  // the end of the reply. No Content-Length is read.
  std::string request = line + HostLine(host, port) + "Connection: close\r\n\r\n";
  // The limit covers the request line and headers together: 1000 bytes pass, 1001 give an empty
  // string.
  if (request.size() > kRequestLimit) return std::string();
  return request;
}

void WebUpdater::Fail(const WString& status, const WString& logText) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    replyReceived_ = false;
    status_ = status;
  }
  // Logged after the lock is released, so a main thread asking for results does not wait for the
  // log.
  if (GetVerbose()) DebugVar2(LogInfo, u"%s", logText);
}

// Runs on the worker: check, connect, send, read, then take the reply, stopping at the first
// failure. Each path returns 1, so the outcome is told by GetStatus and GetReplyReceived, not by
// the return value.
int WebUpdater::OnExecute() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    replyReceived_ = false;
    status_.clear();
  }
  if (!RequestMaySend()) return 1;
  // Deleting the updater (or Stop) clears the running flag: that cancels.
  std::unique_ptr<platform::TcpConnection> conn = ConnectToServer();
  // ConnectToServer has already recorded the reason through Fail.
  if (!conn) return 1;
  if (!conn->SendAll(request_.data(), request_.size(), endpoints_.sendTimeoutMs)) {
    Fail(u"Socket send failure.", u"NOT CONNECTED TO INTERNET - socket send fail.");
    return 1;
  }
  bool readFailed = false;
  const std::string reply = ReadReply(*conn, &readFailed);
  conn.reset();
  // Only a failed read with no bytes at all is a failure. A partial reply cut short by a timeout,
  // an error or a cancel still goes to TakeReply, since the mark may already be in it.
  if (reply.empty() && readFailed) {
    Fail(u"Socket receive failure.", u"NOT CONNECTED TO INTERNET - no reply");
    return 1;
  }
  TakeReply(reply);
  return 1;
}

bool WebUpdater::RequestMaySend() {
  // BuildRequest returns an empty request for a bad host as well as for an oversized one. Testing
  // the host first gives each case its own status.
  if (!IsPlainHost(host_)) {
    Fail(u"DNS failure.", u"NOT CONNECTED TO INTERNET - DNS failure (no usable host name)");
    return false;
  }
  if (request_.empty()) {
    Fail(u"Request too long.", u"NOT CONNECTED TO INTERNET - request does not fit");
    return false;
  }
  if (GetVerbose()) {
    // The tell-a-friend request holds addresses the player typed: not logged.
    if (mode_ == kModeTellAFriend) {
      DebugVar2(LogInfo, u"Request: tell a friend (%d bytes)", static_cast<int>(request_.size()));
    } else {
      DebugVar2(LogInfo, u"Request: %S", ForLog(request_));
    }
    DebugVar2(LogInfo, u"Connect to updater server.");
  }
  return true;
}

std::unique_ptr<platform::TcpConnection> WebUpdater::ConnectToServer() {
  std::unique_ptr<platform::TcpConnection> conn;
  // The running flag is handed over so that a cancel can end the wait for the connection; that
  // result is reported like a failed connect.
  switch (platform::Connect(host_, port_, endpoints_.connectTimeoutMs, &RunningFlag(), &conn)) {
    case platform::ConnectResult::kOk:
      return conn;
    case platform::ConnectResult::kNoNetwork:
      Fail(u"Can't init socket.", u"NOT CONNECTED TO INTERNET - Can't Initialize Socket");
      return nullptr;
    case platform::ConnectResult::kNameFailed:
      Fail(u"DNS failure.", u"NOT CONNECTED TO INTERNET - DNS failure");
      return nullptr;
    case platform::ConnectResult::kAddressFailed:
      Fail(u"Host lookup failure.", u"NOT CONNECTED TO INTERNET - Host Lookup failure");
      return nullptr;
    case platform::ConnectResult::kConnectFailed:
    case platform::ConnectResult::kCancelled:
      Fail(u"Socket connect failure.", u"NOT CONNECTED TO INTERNET - socket connect fail.");
      return nullptr;
  }
  // Reached only if Connect returns a value outside the cases above.
  return nullptr;
}

// Collects up to kReplyBufferSize bytes in short waits, looking at the running flag and the clock
// before each one. What was read is returned even when readFailed is set, and the caller weighs
// the two together.
std::string WebUpdater::ReadReply(platform::TcpConnection& conn, bool* readFailed) {
  std::string reply;
  reply.reserve(kReplyBufferSize);
  const uint32_t started = ticks::Now();
  const uint32_t timeoutMs = endpoints_.receiveTimeoutMs;
  // Each empty wait lasts its slice in real time, so their count bounds the
  // read even when the tick source stands still.
  const uint32_t maxEmptyWaits = timeoutMs / 50 + 1;
  // Counts over the whole read and is not reset when data arrives. A timeout of 8000 ms allows
  // 8000 / 50 + 1 = 161 empty waits.
  uint32_t emptyWaits = 0;
  while (reply.size() < kReplyBufferSize) {
    if (!IsRunning()) {
      *readFailed = true;
      break;
    }
    uint32_t spent = Elapsed(started);
    if (spent >= timeoutMs) {
      *readFailed = true;
      break;
    }
    // Cannot wrap, because the check above has left when spent reached the timeout.
    uint32_t left = timeoutMs - spent;
    char chunk[kReplyBufferSize];
    // Asks only for the room left, so with 1000 bytes held at most 24 more are requested and the
    // reply never outgrows its buffer. Slices of at most 50 ms keep a cancel from waiting for the
    // full timeout.
    long n = conn.Receive(chunk, kReplyBufferSize - reply.size(), left < 50 ? left : 50);
    if (n == -2) {
      // Nothing yet: look at the clock and the flag again.
      if (++emptyWaits >= maxEmptyWaits) {
        *readFailed = true;
        break;
      }
      continue;
    }
    if (n < 0) {
      *readFailed = true;
      break;
    }
    // The peer has closed: a normal end, so readFailed stays as it was.
    if (n == 0) break;
    reply.append(chunk, static_cast<size_t>(n));
  }
  return reply;
}

// Sorts the reply by its marks. The whole text is searched, HTTP headers included, as nothing here
// parses them. "DGU*ok" and "DGU*err" must be tested before plain "DGU", which both contain;
// otherwise their tails would be taken for a payload.
void WebUpdater::TakeReply(const std::string& reply) {
  const bool verbose = GetVerbose();
  std::lock_guard<std::mutex> hold(lock_);
  replyReceived_ = true;
  if (reply.find("DGU*ok") != std::string::npos) {
    if (verbose && mode_ == kModeTellAFriend) {
      // The addresses stay out of the log.
      DebugVar2(LogAlways, u"Mail successfully sent.");
    }
    return;
  }
  wholeReply_ = Debug::S2WS(reply);
  // An error reply is kept in wholeReply_ alone; payload_ and response_ stay empty.
  if (reply.find("DGU*err") != std::string::npos) return;
  size_t at = reply.find("DGU");
  if (at != std::string::npos) {
    // "DGU", one separator, then the payload; nothing when the reply ends
    // before the separator's end.
    size_t start = at + 4;
    // "DGU:abc" gives start 4 and the payload "abc". A reply ending in "DGU" puts start one past
    // its size, where substr would throw; hence the test.
    payload_ = start < reply.size() ? reply.substr(start) : std::string();
    response_ = Debug::S2WS(payload_);
    if (verbose) DebugVar2(LogInfo, u"Web reply: %S", ForLog(payload_));
  }
}

// --- Tracker ------------------------------------------------------------------------

Tracker::Tracker(Services* services) : Debug(u"Tracker"), services_(services) {}

// Whole seconds of the tick source, not the time of day: 1999 ms gives 1. Only differences between
// two readings tell a duration.
int Tracker::NowSeconds() { return static_cast<int>(ticks::Now() / 1000u); }

// Texts are encoded before they go into the format, so an '&' in a product or variant name cannot
// start a new parameter. Without services both ids are sent as 0.
WString Tracker::BuildStartQuery(const WString& variant) const {
  auto text = [](const WString& t) {
    return Debug::S2WS(WebUpdater::EncodeQueryValue(Debug::WS2S(t)));
  };
  int id = services_ != nullptr ? services_->GetGameVariantId() : 0;
  int session = services_ != nullptr ? services_->GetSessionId() : 0;
  return Format(u"cmd=startgame&id=%d&session=%d&time=%d&name=%s&var=%s&ver=%s&api=1", id,
                session, NowSeconds(), text(Debug::GetProductName()), text(variant),
                text(Debug::GetProductVersion()));
}

WString Tracker::BuildEndQuery(int level, int score, int lives, int endCause, int prevTime,
                               const int misc[10]) const {
  int id = services_ != nullptr ? services_->GetGameVariantId() : 0;
  int session = services_ != nullptr ? services_->GetSessionId() : 0;
  // btime, bscore and blives are the values kept by TrackerLevelStart, so that call has to come
  // first; the e-values are those at the end of the level. pausetime counts finished pauses.
  WString q = Format(
      u"cmd=endlevel&id=%d&session=%d&level=%d&btime=%d&etime=%d&bscore=%d&escore=%d&blives=%d"
      u"&elives=%d&endcause=%d&prevtime=%d&pausetime=%d",
      id, session, level, levelStartTime_, NowSeconds(), levelStartScore_, score, levelStartLives_,
      lives, endCause, prevTime, pauseTotal_);
  // The parameters are numbered from 1: misc[0] is sent as misc1 and misc[9] as misc10.
  for (int i = 0; i < 10; ++i) q += Format(u"&misc%d=%d", i + 1, misc[i]);
  return q;
}

void Tracker::TrackerStartGame(const WString& variant) {
  // Without services nothing is sent and no error is reported.
  if (services_ != nullptr) {
    services_->CreateNewWebUpdater(WebUpdater::kModeTracking, BuildStartQuery(variant), WString());
  }
}

void Tracker::TrackerLevelStart(int score, int lives) {
  levelStartScore_ = score;
  levelStartLives_ = lives;
  // Clears a pause left open by the level before, so a late resume cannot add it to this one.
  pauseTotal_ = 0;
  pauseStart_ = 0;
  levelStartTime_ = NowSeconds();
}

void Tracker::TrackerLevelPaused(bool paused) {
  if (paused) {
    pauseStart_ = NowSeconds();
  } else if (pauseStart_ > 0) {
    // A resume adds the pause just ended.
    pauseTotal_ += NowSeconds() - pauseStart_;
    // Zero means no pause is open, so a second resume adds nothing. A pause at 100 resumed at 130
    // adds 30 once.
    pauseStart_ = 0;
  }
}

void Tracker::TrackerLevelEnd(int level, int score, int lives, int endCause, int prevTime,
                              int misc1, int misc2, int misc3, int misc4, int misc5, int misc6,
                              int misc7, int misc8, int misc9, int misc10) {
  // Packs the ten values into the array that BuildEndQuery reads by index.
  const int misc[10] = {misc1, misc2, misc3, misc4, misc5, misc6, misc7, misc8, misc9, misc10};
  if (services_ != nullptr) {
    services_->CreateNewWebUpdater(WebUpdater::kModeTracking,
                                   BuildEndQuery(level, score, lives, endCause, prevTime, misc),
                                   WString());
  }
}

int Tracker::GetLevelTimeMinusPauses() const {
  // Started at 100, now 190, with 30 seconds of finished pauses: 190 - 30 - 100 = 60.
  return NowSeconds() - pauseTotal_ - levelStartTime_;
}

// --- AutoUpdater --------------------------------------------------------------------

namespace {

// folder + the program's Linux name; a bare name is taken from the current
// folder, never searched for.
std::string UpdaterPath(const std::string& folder, const std::string& windowsName) {
  const std::string name = platform::LinuxName(windowsName);
  if (folder.empty()) return "./" + name;
  // Adds a slash only where it is needed: "/opt/game" and "/opt/game/" give the same path. back()
  // relies on the empty folder having been handled above.
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The folder is 16-bit text inside the framework; the process service takes 8-bit paths, so it is
// converted as UTF-8.
std::string ProgramFolderPath() { return wstr::ToUtf8(File::GetProgramFolder()); }

}  // namespace

WString AutoUpdater::UpdaterFile() {
  return wstr::FromUtf8(UpdaterPath(ProgramFolderPath(), "WebUpdater.exe"));
}

bool AutoUpdater::StartUpdater(const std::string& folder, const std::string& windowsName,
                               const WString& arguments) {
  // Arguments cross into the operating system: proper UTF-8, split into a
  // vector; nothing is interpreted by a shell.
  std::vector<std::string> args = platform::SplitArguments(wstr::ToUtf8(arguments));
  // The result is the process service's own; unlike HandleUpdateNew, nothing is logged here when
  // the start fails.
  return platform::SystemProcesses()->StartProgram(UpdaterPath(folder, windowsName), args);
}

bool AutoUpdater::HandleUpdateNew(const WString& address) {
  const std::string program = wstr::ToUtf8(UpdaterFile());
  Debug log(u"AutoUpdater");
  // The address comes from the web reply: only a web page's address, and
  // it stays one argument (so it can never be read as an option).
  const std::string link = wstr::ToUtf8(address);
  if (!platform::IsWebLink(link)) {
    // Only the length is logged, so the refused text itself never reaches the log.
    log.DebugVar2(LogError,
                  u"The updater is not started for an address that is no http or https link "
                  u"(%d characters).",
                  static_cast<int>(link.size()));
    return false;
  }
  // The link is passed as a ready one-element list instead of going through SplitArguments, so
  // nothing in it can divide it into several arguments.
  if (platform::SystemProcesses()->StartProgram(program, {link})) return true;
  log.DebugVar2(LogError, u"The updater program could not be started.");
  return false;
}

bool AutoUpdater::HandleUpdate(const WString& arguments) {
  // Takes the same program folder as UpdaterFile, but a different program, and its arguments are
  // split into separate ones.
  return StartUpdater(ProgramFolderPath(), "WebUpdateSvc.exe", arguments);
}
