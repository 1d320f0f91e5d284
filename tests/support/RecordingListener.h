// A dialog listener for the tests that writes down what a dialog reports: every report in order, and each click's dialog and item.
#ifndef TESTS_SUPPORT_RECORDINGLISTENER_H
#define TESTS_SUPPORT_RECORDINGLISTENER_H

#include <string>
#include <utility>
#include <vector>

#include "framework/cast/Listeners.h"
#include "framework/core/WString.h"

// Records what a dialog reports, in order, as short texts ("clicked 7,1,0",
// "set 7,5,0,on", "text 7,6,0,abc", "detached 7", "timesup 7"), each after
// the prefix, into its own log or a shared one; and each click alone as
// "dialog,item" ("7,1") in clicks. The dialog's thread (the main thread)
// calls it.
class RecordingListener : public DialogListener {
 public:
  RecordingListener() = default;
  RecordingListener(std::string prefix, std::vector<std::string>* into)
      : prefix(std::move(prefix)), into(into) {}
  void DialogButtonClicked(int d, int item, int n) override {
    Note("clicked " + std::to_string(d) + "," + std::to_string(item) + "," + std::to_string(n));
    clicks.push_back(std::to_string(d) + "," + std::to_string(item));
  }
  void DialogItemSet(int d, int item, int sub, bool state) override {
    Note("set " + std::to_string(d) + "," + std::to_string(item) + "," + std::to_string(sub) + "," +
         (state ? "on" : "off"));
  }
  void DialogItemSet(int d, int item, int sub, WString text) override {
    Note("text " + std::to_string(d) + "," + std::to_string(item) + "," + std::to_string(sub) +
         "," + wstr::ToUtf8(text));
  }
  void DialogDetached(int d) override { Note("detached " + std::to_string(d)); }
  void DialogTimesUp(int d) override { Note("timesup " + std::to_string(d)); }
  void Note(const std::string& what) { (into ? *into : log).push_back(prefix + what); }
  std::vector<std::string> log;
  std::vector<std::string> clicks;
  std::string prefix;
  std::vector<std::string>* into = nullptr;
};

#endif  // TESTS_SUPPORT_RECORDINGLISTENER_H
