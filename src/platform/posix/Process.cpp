// Starting programs with posix_spawn and an argument vector; links through xdg-open.
#include "platform/Process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>

extern char** environ;

namespace platform {

namespace {

bool EndsWithExe(const std::string& name) {
  if (name.size() < 4) return false;
  std::string tail = name.substr(name.size() - 4);
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".exe";
}

// Spawns file (a path, or a bare name searched on PATH when search is set).
bool Spawn(const std::string& file, const std::vector<std::string>& args, bool search) {
  std::vector<std::string> words;
  words.reserve(args.size() + 1);
  words.push_back(file);
  for (const std::string& a : args) words.push_back(a);
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return false;
  // The child reads nothing from our standard input.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  int r = search ? posix_spawnp(&pid, file.c_str(), &actions, nullptr, argv.data(), environ)
                 : posix_spawn(&pid, file.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return r == 0;
}

}  // namespace

std::string ProgramFile(const std::string& folder, const std::string& windowsName) {
  std::string name = windowsName;
  if (EndsWithExe(name)) name.resize(name.size() - 4);
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool StartProgram(const std::string& program, const std::vector<std::string>& args) {
  struct stat st {};
  if (program.empty() || ::stat(program.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
      ::access(program.c_str(), X_OK) != 0) {
    return false;
  }
  for (const std::string& a : args) {
    if (a.find('\0') != std::string::npos) return false;
  }
  return Spawn(program, args, false);
}

bool OpenLink(const std::string& url) {
  std::string lower;
  for (char c : url) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) return false;
    lower += static_cast<char>(std::tolower(u));
  }
  bool web = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
  if (!web || lower.size() <= 8) return false;
  return Spawn("xdg-open", {url}, true);
}

std::vector<std::string> SplitArguments(const std::string& text) {
  std::vector<std::string> out;
  std::string word;
  bool inWord = false;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\\' && i + 1 < text.size() && text[i + 1] == '"') {
      word += '"';
      inWord = true;
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if (!quoted && (c == ' ' || c == '\t' || c == '\n' || c == '\r')) {
      if (inWord) out.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) out.push_back(word);
  return out;
}

}  // namespace platform
