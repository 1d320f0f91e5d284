// The registry store as folders and value files in the per-user configuration folder.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "platform/FileSystem.h"
#include "platform/RegistryStore.h"

namespace platform {

namespace {

const char kValuesFile[] = "values";
const char kHeader[] = "registry-values 1";

const char* RootName(RegistryRoot root) {
  switch (root) {
    case RegistryRoot::ClassesRoot: return "HKEY_CLASSES_ROOT";
    case RegistryRoot::CurrentUser: return "HKEY_CURRENT_USER";
    case RegistryRoot::LocalMachine: return "HKEY_LOCAL_MACHINE";
    case RegistryRoot::Users: return "HKEY_USERS";
  }
  return "HKEY_UNKNOWN";
}

bool IsFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeFolder(const std::string& path) {
  if (mkdir(path.c_str(), 0700) == 0) return true;
  return errno == EEXIST && IsFolder(path);
}

// Creates every folder of an absolute path.
bool MakeFolderChain(const std::string& path) {
  for (size_t pos = 1; pos <= path.size(); ++pos) {
    if (pos == path.size() || path[pos] == '/') {
      if (!MakeFolder(path.substr(0, pos))) return false;
    }
  }
  return true;
}

std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2 + 1);
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out.empty() ? std::string("-") : out;
}

// A digit as Hex writes it (lower case: an upper-case one is a flipped bit).
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool Unhex(const std::string& text, std::string* out) {
  out->clear();
  if (text == "-") return true;
  if (text.size() % 2 != 0) return false;
  for (size_t i = 0; i < text.size(); i += 2) {
    int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out->push_back(static_cast<char>(hi * 16 + lo));
  }
  return true;
}

std::string ReadWhole(const std::string& path, bool* ok) {
  std::string data;
  *ok = false;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return data;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
  *ok = !std::ferror(f);
  std::fclose(f);
  return data;
}

// The values of one key as read from its file, and what was wrong with it.
struct ParsedValues {
  RegistryValues values;
  std::string damage;  // empty when the file read whole
};

// A type code as the writer writes it: decimal digits, no sign, no leading
// zero, at most 2^32 - 1.
bool ParseType(const std::string& text, uint32_t* type) {
  if (text.empty() || text.size() > 10 || (text.size() > 1 && text[0] == '0')) return false;
  unsigned long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  if (value > 0xFFFFFFFFull) return false;
  *type = static_cast<uint32_t>(value);
  return true;
}

// One value line: hex name, type in decimal, hex data, single spaces.
bool ParseLine(const std::string& line, std::string* name, RegistryValue* value) {
  const size_t a = line.find(' ');
  const size_t b = a == std::string::npos ? a : line.find(' ', a + 1);
  if (b == std::string::npos) return false;
  return Unhex(line.substr(0, a), name) && ParseType(line.substr(a + 1, b - a - 1), &value->type) &&
         Unhex(line.substr(b + 1), &value->data);
}

// Every line that reads; a line that does not (a damaged one, one cut short
// without its line end, a name seen before, a missing header) is left out
// and said in the damage.
ParsedValues ParseValues(const std::string& text) {
  ParsedValues parsed;
  if (text.empty()) {
    parsed.damage = "it is empty";
    return parsed;
  }
  int number = 0, bad = 0, firstBad = 0;
  bool header = false;
  for (size_t pos = 0; pos < text.size();) {
    size_t end = text.find('\n', pos);
    const bool ended = end != std::string::npos;
    if (!ended) end = text.size();
    const std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    ++number;
    if (number == 1 && ended && line == kHeader) {
      header = true;
      continue;
    }
    std::string name;
    RegistryValue value;
    if (!ended || !ParseLine(line, &name, &value) || parsed.values.count(name) != 0) {
      if (bad++ == 0) firstBad = number;
      continue;
    }
    parsed.values[name] = value;
  }
  std::string lines;
  if (bad > 0)
    lines = std::to_string(bad) + (bad == 1 ? " line" : " lines") + " from line " +
            std::to_string(firstBad) + " on do not read";
  if (!header) {
    parsed.damage = "its first line is not \"" + std::string(kHeader) + "\"";
    if (!lines.empty()) parsed.damage += ", and " + lines;
  } else {
    parsed.damage = lines;
  }
  return parsed;
}

// The temporary files that a write killed before its rename left in a key's
// folder: those of the shared atomic replace, and those of the store's own
// earlier pattern ("values.tmp" + six characters of mkstemp), which nothing
// writes any more.
void RemoveLeftovers(const std::string& folder) {
  fs::RemoveStaleTemporaries(folder);
  const std::string legacy = std::string(kValuesFile) + ".tmp";
  for (const std::string& name : fs::ListFolder(folder)) {
    if (name.size() != legacy.size() + 6 || name.compare(0, legacy.size(), legacy) != 0) continue;
    const std::string path = folder + "/" + name;
    if (fs::IsRegularFile(path) && !fs::IsLink(path)) fs::RemoveFile(path);
  }
}

class FileRegistryStore : public RegistryStore {
 public:
  explicit FileRegistryStore(std::string folder) : folder_(std::move(folder)) {}

  // Without a folder (no per-user configuration root) nothing is stored.
  bool CreateKey(RegistryRoot root, const std::vector<std::string>& path) override {
    if (folder_.empty() || !RegistryPathIsSafe(path)) return false;
    return MakeFolderChain(Folder(root, path));
  }

  bool KeyExists(RegistryRoot root, const std::vector<std::string>& path) override {
    if (folder_.empty() || !RegistryPathIsSafe(path)) return false;
    // The roots themselves always exist.
    return path.empty() || IsFolder(Folder(root, path));
  }

  bool DeleteKey(RegistryRoot root, const std::vector<std::string>& path) override {
    if (path.empty() || !KeyExists(root, path) || SubKeyCount(root, path) != 0) return false;
    std::string folder = Folder(root, path);
    std::string values = folder + "/" + kValuesFile;
    if (unlink(values.c_str()) != 0 && errno != ENOENT) return false;
    return rmdir(folder.c_str()) == 0;
  }

  int SubKeyCount(RegistryRoot root, const std::vector<std::string>& path) override {
    if (!KeyExists(root, path)) return -1;
    std::string folder = Folder(root, path);
    DIR* dir = opendir(folder.c_str());
    if (!dir) return path.empty() ? 0 : -1;
    int n = 0;
    while (dirent* e = readdir(dir)) {
      std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      if (IsFolder(folder + "/" + name)) ++n;
    }
    closedir(dir);
    return n;
  }

  bool ReadValues(RegistryRoot root, const std::vector<std::string>& path,
                  RegistryValues* out) override {
    out->clear();
    if (!KeyExists(root, path)) return false;
    const std::string folder = Folder(root, path);
    if (swept_.insert(folder).second) RemoveLeftovers(folder);
    std::string file = folder + "/" + kValuesFile;
    bool ok = false;
    std::string text = ReadWhole(file, &ok);
    if (!ok) return access(file.c_str(), F_OK) != 0;  // no file yet: no values
    ParsedValues parsed = ParseValues(text);
    *out = std::move(parsed.values);
    if (!parsed.damage.empty() && said_.insert(file).second) KeepAside(file, parsed, out->size());
    return true;
  }

  std::string TakeDamageReport() override {
    std::string report;
    report.swap(report_);
    return report;
  }

  bool WriteValues(RegistryRoot root, const std::vector<std::string>& path,
                   const RegistryValues& values) override {
    if (!KeyExists(root, path)) return false;
    std::string folder = Folder(root, path);
    if (path.empty() && !MakeFolderChain(folder)) return false;
    std::string text = std::string(kHeader) + "\n";
    for (const auto& kv : values) {
      text += Hex(kv.first) + " " + std::to_string(kv.second.type) + " " + Hex(kv.second.data) +
              "\n";
    }
    const std::string file = folder + "/" + kValuesFile;
    // A damaged file whose bytes could not be kept is the player's still.
    if (guarded_.count(file) != 0) return false;
    if (!fs::ReplaceFile(file, text.data(), text.size())) return false;
    said_.erase(file);
    return true;
  }

 private:
  // Keeps a damaged file's bytes beside it (its name + ".damaged") before
  // anything writes over it, and words the report; a file whose bytes
  // cannot be kept is never written.
  void KeepAside(const std::string& file, const ParsedValues& parsed, size_t used) {
    const std::string outcome =
        used == 0 ? std::string("no stored values are used")
                  : "the " + std::to_string(used) + (used == 1 ? " value" : " values") +
                        " that read are used";
    const std::string kept = file + ".damaged";
    if (fs::FileSize(file) <= 0) {
      report_ = file + " is damaged (" + parsed.damage + "); " + outcome;
    } else if (fs::CopyFile(file, kept)) {
      report_ = file + " is damaged (" + parsed.damage + "): kept as " + kept + "; " + outcome;
    } else {
      const int error = errno;
      guarded_.insert(file);
      report_ = file + " is damaged (" + parsed.damage + ") and could not be kept as " + kept +
                " (" + std::strerror(error) + "): it is not written over; " + outcome;
    }
  }

  std::string Folder(RegistryRoot root, const std::vector<std::string>& path) const {
    std::string f = folder_ + "/" + RootName(root);
    for (const std::string& part : path) {
      f += '/';
      for (unsigned char c : part) {
        f += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
      }
    }
    return f;
  }

  std::string folder_;
  std::set<std::string> swept_;    // key folders cleared of leftover temporary files
  std::set<std::string> said_;     // damaged value files already reported and kept
  std::set<std::string> guarded_;  // damaged value files whose bytes could not be kept
  std::string report_;             // the damage not yet taken (TakeDamageReport)
};

}  // namespace

std::unique_ptr<RegistryStore> NewFileRegistryStore(const std::string& folder) {
  return std::make_unique<FileRegistryStore>(folder);
}

}  // namespace platform
