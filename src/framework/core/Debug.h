// Provisional logging base (replaced by the shared Debug class on merge).
#ifndef FRAMEWORK_CORE_DEBUG_H
#define FRAMEWORK_CORE_DEBUG_H

#include "framework/core/Format.h"
#include "framework/core/WString.h"

class Debug {
 public:
  Debug() = default;
  explicit Debug(const WString& name) : name_(name) {}
  virtual ~Debug() = default;
  void SetName(const WString& name) { name_ = name; }
  WString GetName() const { return name_; }
  void DebugInit() {}
  template <typename... Args>
  void DebugVar2(int, const char16_t*, const Args&...) {}

 protected:
  bool verbose = false;

 private:
  WString name_;
};

#endif  // FRAMEWORK_CORE_DEBUG_H
