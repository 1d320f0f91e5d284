// Run-time shared libraries through the dynamic loader (dlopen).
#include "platform/DynamicLibrary.h"

#include <dlfcn.h>

namespace platform {

// Each object holds at most one dlopen handle: both ways of opening close the previous one first,
// and the destructor closes the last. Addresses from Symbol must not be used after that close.
DynamicLibrary::~DynamicLibrary() { Close(); }

namespace {

void* OpenWith(const std::string& name, int flags, std::string* error) {
  void* handle = dlopen(name.c_str(), flags);
  if (handle == nullptr) {
    const char* why = dlerror();
    *error = why != nullptr ? why : "the library could not be opened";
  }
  return handle;
}

}  // namespace

bool DynamicLibrary::Open(const std::string& name) {
  Close();
  error_.clear();
  handle_ = OpenWith(name, RTLD_NOW | RTLD_LOCAL, &error_);
  return handle_ != nullptr;
}

bool DynamicLibrary::OpenLoaded(const std::string& name) {
  Close();
  error_.clear();
  // RTLD_NOLOAD gives a handle only when the library is already in the process, but it still adds
  // a reference, which Close gives back.
  handle_ = OpenWith(name, RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD, &error_);
  return handle_ != nullptr;
}

void* DynamicLibrary::Symbol(const char* name) const {
  return handle_ != nullptr ? dlsym(handle_, name) : nullptr;
}

void DynamicLibrary::Close() {
  if (handle_ != nullptr) dlclose(handle_);
  handle_ = nullptr;
}

}  // namespace platform
