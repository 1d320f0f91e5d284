// Shared libraries opened at run time, for parts the program loads only when it needs them.
#ifndef PLATFORM_DYNAMICLIBRARY_H
#define PLATFORM_DYNAMICLIBRARY_H

#include <string>

namespace platform {

// One shared library opened by its file name (found as the system's dynamic
// loader finds libraries) and kept open for the life of the object, with
// its symbols bound at once. Any thread may open one; the object itself is
// used by one thread at a time.
class DynamicLibrary {
 public:
  DynamicLibrary() = default;
  ~DynamicLibrary();
  DynamicLibrary(const DynamicLibrary&) = delete;
  DynamicLibrary& operator=(const DynamicLibrary&) = delete;

  // Opens the library (closing one opened before); false when it cannot be
  // opened, and Error() then says why.
  bool Open(const std::string& name);
  // The same for a library the process has already loaded; false, and
  // nothing loaded, when it has not.
  bool OpenLoaded(const std::string& name);
  bool IsOpen() const { return handle_ != nullptr; }
  // The address of a symbol of the library; null when it has none (or
  // nothing is open).
  void* Symbol(const char* name) const;
  const std::string& Error() const { return error_; }
  void Close();

 private:
  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace platform

#endif  // PLATFORM_DYNAMICLIBRARY_H
