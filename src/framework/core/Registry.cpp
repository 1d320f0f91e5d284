// The registry wrapper over the per-user registry store.
#include "framework/core/Registry.h"

#include <vector>

#include "framework/core/Debug.h"
#include "platform/RegistryStore.h"

namespace {

// The handles are tokens only; their values are those of the system's roots.
HKEY RootToken(uintptr_t value) { return reinterpret_cast<HKEY>(value); }

// Maps a root token to the store's root. On false, out is left unset, so callers must return
// without using it.
bool ToStoreRoot(HKEY root, platform::RegistryRoot* out) {
  if (root == HKEY_CLASSES_ROOT) { *out = platform::RegistryRoot::ClassesRoot; return true; }
  if (root == HKEY_CURRENT_USER) { *out = platform::RegistryRoot::CurrentUser; return true; }
  if (root == HKEY_LOCAL_MACHINE) { *out = platform::RegistryRoot::LocalMachine; return true; }
  if (root == HKEY_USERS) { *out = platform::RegistryRoot::Users; return true; }
  return false;
}

// Splits at either slash and drops empty parts, so "\A\\B/" gives "A" and "B". An empty path gives
// no parts, which stands for the root itself. Only the low byte of each unit is kept.
std::vector<std::string> SplitPath(const WString& path) {
  std::vector<std::string> parts;
  std::string part;
  for (char16_t c : path) {
    if (c == u'\\' || c == u'/') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part.push_back(static_cast<char>(c & 0xFF));
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

// The format must take the path first and the code second.
void LogCode(const char16_t* fmt, const WString& path, int32_t code) {
  Debug log(u"Registry");
  log.DebugVar2(LogAlways, fmt, path, code);
}

// Opens a key: its values, or the error code why it does not open.
int32_t OpenKey(HKEY root, const WString& path, platform::RegistryValues* values) {
  platform::RegistryRoot r;
  if (!ToStoreRoot(root, &r)) return kRegistryAccessDenied;
  std::vector<std::string> parts = SplitPath(path);
  // The path is checked before the store is asked about it.
  if (!platform::RegistryPathIsSafe(parts)) return kRegistryAccessDenied;
  platform::RegistryStore& store = platform::CurrentRegistryStore();
  if (!store.KeyExists(r, parts)) return kRegistryNotFound;
  platform::RegistryValues dummy;
  // The values are read even when the caller wants none, so that a key that exists but cannot be
  // read counts as not opening.
  const bool read = store.ReadValues(r, parts, values ? values : &dummy);
  const std::string damage = store.TakeDamageReport();
  // A damage report is only logged; the result still depends on the read alone.
  if (!damage.empty()) {
    Debug log(u"Registry");
    log.DebugVar2(LogError, u"%S", damage);
  }
  return read ? kRegistrySuccess : kRegistryAccessDenied;
}

// Replaces the key's whole value set, so callers first load all values with OpenKey, change one
// and pass the full set back. That OpenKey call also checks the path, which is not checked here.
bool StoreKey(HKEY root, const WString& path, const platform::RegistryValues& values) {
  platform::RegistryRoot r;
  if (!ToStoreRoot(root, &r)) return false;
  return platform::CurrentRegistryStore().WriteValues(r, SplitPath(path), values);
}

}  // namespace

const HKEY HKEY_CLASSES_ROOT = RootToken(0x80000000u);
const HKEY HKEY_CURRENT_USER = RootToken(0x80000001u);
const HKEY HKEY_LOCAL_MACHINE = RootToken(0x80000002u);
const HKEY HKEY_USERS = RootToken(0x80000003u);
// ToStoreRoot has no case for this root, so SetRootKey refuses it.
const HKEY HKEY_CURRENT_CONFIG = RootToken(0x80000005u);

Registry::Registry() : root_(HKEY_LOCAL_MACHINE) {}

Registry::~Registry() { ClearKey(); }

// An unknown root leaves the current one in place. The current path is kept on success, so it then
// names a key below the new root.
bool Registry::SetRootKey(HKEY root) {
  platform::RegistryRoot r;
  if (!ToStoreRoot(root, &r)) return false;
  root_ = root;
  return true;
}

bool Registry::CreateKey(const WString& path) {
  platform::RegistryRoot r;
  if (!ToStoreRoot(root_, &r)) return false;
  if (!platform::CurrentRegistryStore().CreateKey(r, SplitPath(path))) return false;
  // The current key moves only after the store has created the new one.
  path_ = path;
  return true;
}

bool Registry::SetKey(const WString& path, bool create) {
  // An empty path selects the root itself without opening anything.
  if (path.empty()) {
    path_.clear();
    return true;
  }
  if (create) return CreateKey(path);
  lastError_ = OpenKey(root_, path, nullptr);
  if (lastError_ != kRegistrySuccess) {
    LogCode(u"SetKey: the key %s does not open (error %d); the current key stays", path,
            lastError_);
    return false;
  }
  path_ = path;
  return true;
}

// A null root means the current one. Neither the current key nor lastError_ changes.
bool Registry::KeyExists(const WString& path, HKEY root) {
  int32_t code = OpenKey(root ? root : root_, path, nullptr);
  if (code != kRegistrySuccess) {
    LogCode(u"KeyExists: the key %s does not open (error %d)", path, code);
    return false;
  }
  return true;
}

bool Registry::DeleteKey(const WString& path) {
  platform::RegistryRoot r;
  if (!ToStoreRoot(root_, &r)) return false;
  std::vector<std::string> parts = SplitPath(path);
  // An empty path is refused, so a whole root cannot be deleted through here.
  if (!platform::RegistryPathIsSafe(parts) || parts.empty()) return false;
  platform::RegistryStore& store = platform::CurrentRegistryStore();
  // A key that is already absent counts as deleted.
  if (!store.KeyExists(r, parts)) return true;
  return store.DeleteKey(r, parts);
}

// Resets the root as well as the path, so a caller using another root must call SetRootKey again.
bool Registry::ClearKey() {
  path_.clear();
  root_ = HKEY_LOCAL_MACHINE;
  lazyWrites_ = true;
  return true;
}

bool Registry::ValueExists(const WString& name) {
  platform::RegistryValues values;
  if (OpenKey(root_, path_, &values) != kRegistrySuccess) return false;
  return values.count(wstr::Narrow(name)) != 0;
}

bool Registry::DeleteValue(const WString& name) {
  platform::RegistryValues values;
  if (OpenKey(root_, path_, &values) != kRegistrySuccess) return false;
  if (values.erase(wstr::Narrow(name)) == 0) return false;
  return StoreKey(root_, path_, values);
}

int Registry::GetDataSize(const WString& name) {
  platform::RegistryValues values;
  if (OpenKey(root_, path_, &values) != kRegistrySuccess) return -1;
  auto it = values.find(wstr::Narrow(name));
  // The size includes a stored terminating zero: "abc" written by WriteString counts 4. An absent
  // value gives -1, which keeps it apart from an empty one.
  return it == values.end() ? -1 : static_cast<int>(it->second.data.size());
}

// A result of 0 may be a failure; lastError_ tells, being kRegistrySuccess only when the value was
// found.
uint32_t Registry::GetDataType(const WString& name) {
  platform::RegistryValues values;
  lastError_ = OpenKey(root_, path_, &values);
  if (lastError_ != kRegistrySuccess) return 0;
  auto it = values.find(wstr::Narrow(name));
  if (it == values.end()) {
    lastError_ = kRegistryNotFound;
    return 0;
  }
  return it->second.type;
}

int Registry::GetSubKeyCount() {
  platform::RegistryRoot r;
  if (!ToStoreRoot(root_, &r)) return -1;
  std::vector<std::string> parts = SplitPath(path_);
  if (!platform::RegistryPathIsSafe(parts)) return -1;
  return platform::CurrentRegistryStore().SubKeyCount(r, parts);
}

int Registry::GetValueCount() {
  platform::RegistryValues values;
  if (OpenKey(root_, path_, &values) != kRegistrySuccess) return -1;
  return static_cast<int>(values.size());
}

std::string Registry::ReadString(const WString& name, const WString& def) {
  const size_t kBuffer = 255;
  platform::RegistryValues values;
  lastError_ = OpenKey(root_, path_, &values);
  if (lastError_ != kRegistrySuccess) return wstr::Narrow(def);
  auto it = values.find(wstr::Narrow(name));
  if (it == values.end()) {
    lastError_ = kRegistryNotFound;
    return wstr::Narrow(def);
  }
  const platform::RegistryValue& v = it->second;
  // A value of another type gives the default while lastError_ stays kRegistrySuccess.
  if (v.type != REG_SZ && v.type != REG_EXPAND_SZ) return wstr::Narrow(def);
  // A text stored without its terminating zero still needs room for one.
  size_t needed = v.data.size() + ((v.data.empty() || v.data.back() != '\0') ? 1 : 0);
  // The terminating zero counts towards the limit: 254 characters and their zero need 255 and fit,
  // while 255 characters need 256 and give the default with kRegistryMoreData.
  if (needed > kBuffer) {
    lastError_ = kRegistryMoreData;
    return wstr::Narrow(def);
  }
  std::string text = v.data;
  // The text ends at its first zero; the terminator and whatever follows it are dropped.
  size_t zero = text.find('\0');
  if (zero != std::string::npos) text.resize(zero);
  return text;
}

int32_t Registry::ReadInt(const WString& name, int32_t def) {
  platform::RegistryValues values;
  if (OpenKey(root_, path_, &values) != kRegistrySuccess) return def;
  auto it = values.find(wstr::Narrow(name));
  // The type is not checked, only the size, so the REG_BINARY data of WriteInt is accepted. Empty
  // data reads as 0.
  if (it == values.end() || it->second.data.size() > 4) return def;
  uint32_t v = 0;
  const std::string& d = it->second.data;
  // Lowest byte first: 2C 01 gives 0x2C + 0x100 = 300. The unsigned char cast stops a byte of 0x80
  // or more from setting the bits above it, so a lone FF reads as 255.
  for (size_t i = 0; i < d.size(); ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(d[i])) << (8 * i);
  return static_cast<int32_t>(v);
}

bool Registry::WriteString(const WString& name, const WString& text) {
  // At most 254 characters, so that with its zero the text fits the 255 bytes ReadString accepts.
  if (text.size() >= 255) return false;
  platform::RegistryValues values;
  // The current key must already exist; writing a value does not create it.
  if (OpenKey(root_, path_, &values) != kRegistrySuccess) return false;
  std::string data = wstr::Narrow(text);
  data.push_back('\0');
  values[wstr::Narrow(name)] = platform::RegistryValue{REG_SZ, data};
  return StoreKey(root_, path_, values);
}

bool Registry::WriteInt(const WString& name, int32_t value) {
  platform::RegistryValues values;
  if (OpenKey(root_, path_, &values) != kRegistrySuccess) return false;
  uint32_t u = static_cast<uint32_t>(value);
  std::string data;
  // Four bytes, lowest first, as ReadInt joins them: -2 is stored as FE FF FF FF and reads back as
  // -2.
  for (int i = 0; i < 4; ++i) data.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
  values[wstr::Narrow(name)] = platform::RegistryValue{REG_BINARY, data};
  return StoreKey(root_, path_, values);
}
