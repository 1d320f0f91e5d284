// The web updater (one HTTP GET on its own thread), the play tracker and the updater launch.
#ifndef FRAMEWORK_CORE_WEBUPDATER_H
#define FRAMEWORK_CORE_WEBUPDATER_H

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "framework/core/Debug.h"
#include "framework/core/Thread.h"
#include "framework/core/WString.h"

class ConfigFile;
namespace platform {
class TcpConnection;
}

// Where the requests go and how long each step may take. Set once at
// start-up (main thread, before any updater runs).
struct WebEndpoints {
  WString updateHost = u"update.invalid";  // modes 0 and 1
  int updatePort = 80;
  WString trackHost = u"track.invalid";  // mode 3
  int trackPort = 80;
  uint32_t connectTimeoutMs = 5000;
  uint32_t sendTimeoutMs = 5000;
  uint32_t receiveTimeoutMs = 8000;  // the whole reply
};

// One HTTP/1.1 GET request to the update endpoint ("/dgu": mode 0 the
// version and news check, mode 1 tell a friend) or to the tracking endpoint
// ("/gametrack/Track", mode 3), run on its own thread, started by the
// constructor. The main thread reads the results once IsRunning is false.
// The reply comes from an unauthenticated peer: it is kept as untrusted text
// and never run. Deleting the updater cancels a request still under way and
// waits for the thread, which ends within the timeouts.
class WebUpdater : public Thread {
 public:
  static constexpr int kModeVersionCheck = 0;
  static constexpr int kModeTellAFriend = 1;
  static constexpr int kModeTracking = 3;
  static constexpr size_t kReplyBufferSize = 1024;
  static constexpr size_t kRequestLimit = 1000;

  // parent is the application object (not owned). Mode 1: first is the
  // sender, second the receiver; mode 3: first is the query.
  WebUpdater(MessageHandler* application, int mode, const WString& first, const WString& second);
  ~WebUpdater() override;

  // A copy of the payload in wide form (each byte widened).
  virtual WString GetUpdaterResponse() const;

  bool GetReplyReceived() const;
  // Empty, or the failure text ("Can't init socket.", "DNS failure.", "Host
  // lookup failure.", "Socket connect failure.", "Socket send failure.",
  // "Socket receive failure.", "Request too long.").
  WString GetStatus() const;
  // The payload as read (8-bit).
  std::string GetPayload() const;
  // The complete reply when it held no success marker.
  WString GetWholeReply() const;
  int GetMode() const { return mode_; }

  // The request bytes of a mode; empty when it does not fit the limit or the
  // host is not a plain host name. Values from the player are percent-encoded
  // so no character can add request lines or headers.
  static std::string BuildRequest(int mode, const WString& first, const WString& second,
                                  const WebEndpoints& endpoints);
  // Percent-encodes every byte except letters, digits and "-_.~".
  static std::string EncodeQueryValue(const std::string& bytes);

  static void SetEndpoints(const WebEndpoints& endpoints);
  static WebEndpoints GetEndpoints();
  // Reads section "webupdater" of a configuration ("updatehost",
  // "updateport", "trackhost", "trackport", "connecttimeout",
  // "sendtimeout", "receivetimeout"), the current value as each default.
  static WebEndpoints ReadEndpoints(ConfigFile& config);

 protected:
  int OnExecute() override;

 private:
  void Fail(const WString& status, const WString& logText);
  // The steps of OnExecute, on the updater's thread. Each failure is told
  // through Fail: the request unfit to send (false), no connection (null),
  // and the reply read until the peer closes, a read fails (readFailed),
  // the buffer is full, the reply's time is up or the updater is cancelled.
  bool RequestMaySend();
  std::unique_ptr<platform::TcpConnection> ConnectToServer();
  std::string ReadReply(platform::TcpConnection& conn, bool* readFailed);
  // The reply's marks: success, an error, or the payload after "DGU".
  void TakeReply(const std::string& reply);

  const int mode_;
  const WString first_;
  const WString second_;
  WebEndpoints endpoints_;
  std::string host_;
  int port_ = 80;
  std::string request_;
  mutable std::mutex lock_;  // the results below
  bool replyReceived_ = false;
  std::string payload_;
  WString status_;
  WString response_;
  WString wholeReply_;
};

// Play tracking queries (sent as mode-3 updaters). Nothing in this program
// sends them; the framework supplies the services. Main thread.
class Tracker : public Debug {
 public:
  class Services {
   public:
    virtual ~Services() = default;
    virtual int GetSessionId() = 0;
    virtual int GetGameVariantId() = 0;
    // Replaces the current updater with a new one (the framework's).
    virtual void CreateNewWebUpdater(int mode, const WString& first, const WString& second) = 0;
  };

  explicit Tracker(Services* services);

  void TrackerStartGame(const WString& variant);
  void TrackerLevelStart(int score, int lives);
  void TrackerLevelPaused(bool paused);
  void TrackerLevelEnd(int level, int score, int lives, int endCause, int prevTime, int misc1,
                       int misc2, int misc3, int misc4, int misc5, int misc6, int misc7, int misc8,
                       int misc9, int misc10);
  int GetLevelTimeMinusPauses() const;

  // The queries as sent; texts are percent-encoded.
  WString BuildStartQuery(const WString& variant) const;
  WString BuildEndQuery(int level, int score, int lives, int endCause, int prevTime,
                        const int misc[10]) const;

 private:
  static int NowSeconds();

  int levelStartScore_ = 0;
  int levelStartLives_ = 0;
  int levelStartTime_ = 0;
  int pauseTotal_ = 0;
  int pauseStart_ = 0;
  Services* services_;
};

// Starting the separate updater programs of the program folder, under their
// Linux names from the platform's name table ("WebUpdater.exe" is the
// program "WebUpdater"), through the platform's process service: never
// through a shell. Main thread.
class AutoUpdater {
 public:
  // The file of "WebUpdater.exe": the program folder's "WebUpdater".
  static WString UpdaterFile();
  // Starts "WebUpdater.exe" with the address as its one argument; an
  // address that is no http or https link of a sane length (see
  // platform::IsWebLink) is refused with a log line. True only when the
  // program was started (a start that fails is reported as a failure, with
  // a log line).
  static bool HandleUpdateNew(const WString& address);
  // Starts "WebUpdateSvc.exe" with the arguments split into a vector.
  static bool HandleUpdate(const WString& arguments);
  // The same for a program of any folder (tests).
  static bool StartUpdater(const std::string& folder, const std::string& windowsName,
                           const WString& arguments);
};

#endif  // FRAMEWORK_CORE_WEBUPDATER_H
