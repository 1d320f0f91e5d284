// The registry store as folders and value files in the per-user configuration folder.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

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

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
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

// Writes a file through a temporary file in the same folder and a rename.
bool ReplaceFile(const std::string& path, const std::string& data) {
  std::string tmp = path + ".tmpXXXXXX";
  int fd = mkstemp(&tmp[0]);
  if (fd < 0) return false;
  bool ok = true;
  size_t done = 0;
  while (ok && done < data.size()) {
    ssize_t w = write(fd, data.data() + done, data.size() - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) ok = false; else done += static_cast<size_t>(w);
  }
  if (ok && fsync(fd) != 0) ok = false;
  if (close(fd) != 0) ok = false;
  if (ok && rename(tmp.c_str(), path.c_str()) != 0) ok = false;
  if (!ok) unlink(tmp.c_str());
  return ok;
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
    std::string file = Folder(root, path) + "/" + kValuesFile;
    bool ok = false;
    std::string text = ReadWhole(file, &ok);
    if (!ok) return access(file.c_str(), F_OK) != 0;  // no file yet: no values
    // One value a line: hex name, type in decimal, hex data. A damaged line
    // is skipped rather than losing the others.
    size_t pos = 0;
    bool first = true;
    while (pos < text.size()) {
      size_t end = text.find('\n', pos);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(pos, end - pos);
      pos = end + 1;
      if (first) {
        first = false;
        if (line == kHeader) continue;
      }
      size_t a = line.find(' ');
      size_t b = a == std::string::npos ? a : line.find(' ', a + 1);
      if (b == std::string::npos) continue;
      std::string name, data;
      if (!Unhex(line.substr(0, a), &name) || !Unhex(line.substr(b + 1), &data)) continue;
      char* stop = nullptr;
      std::string typeText = line.substr(a + 1, b - a - 1);
      unsigned long type = std::strtoul(typeText.c_str(), &stop, 10);
      if (typeText.empty() || *stop != '\0') continue;
      (*out)[name] = RegistryValue{static_cast<uint32_t>(type), data};
    }
    return true;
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
    return ReplaceFile(folder + "/" + kValuesFile, text);
  }

 private:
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
};

}  // namespace

std::unique_ptr<RegistryStore> NewFileRegistryStore(const std::string& folder) {
  return std::make_unique<FileRegistryStore>(folder);
}

}  // namespace platform
