// A process service that records the programs it is asked to start and the links it is asked to open, installed for its lifetime.
#ifndef TESTS_SUPPORT_FAKEPROCESSSERVICE_H
#define TESTS_SUPPORT_FAKEPROCESSSERVICE_H

#include <string>
#include <vector>

#include "platform/Process.h"

// Nothing is started or opened. startSucceeds and openSucceeds give the
// answers; every call is recorded, the arguments of a start as one text per
// argument in brackets ("/g/WebUpdater [http://x/u.ini]").
class FakeProcessService : public platform::ProcessService {
 public:
  FakeProcessService() { platform::SetProcessService(this); }
  ~FakeProcessService() override { platform::SetProcessService(nullptr); }
  FakeProcessService(const FakeProcessService&) = delete;
  FakeProcessService& operator=(const FakeProcessService&) = delete;

  bool StartProgram(const std::string& program, const std::vector<std::string>& args) override {
    std::string call = program;
    for (const std::string& a : args) call += " [" + a + "]";
    started.push_back(call);
    return startSucceeds;
  }
  bool OpenLink(const std::string& url) override {
    opened.push_back(url);
    return openSucceeds;
  }

  bool startSucceeds = true;
  bool openSucceeds = true;
  std::vector<std::string> started;
  std::vector<std::string> opened;
};

#endif  // TESTS_SUPPORT_FAKEPROCESSSERVICE_H
