// A registry store held in memory, for tests of the registry and its users.
#ifndef TESTS_SUPPORT_MEMORYREGISTRYSTORE_H
#define TESTS_SUPPORT_MEMORYREGISTRYSTORE_H

#include <memory>

#include "platform/RegistryStore.h"

namespace platform {

// A store that keeps its keys and values in memory only, with the key-path
// rule of every store. Caller owns the result.
std::unique_ptr<RegistryStore> NewMemoryRegistryStore();

}  // namespace platform

#endif  // TESTS_SUPPORT_MEMORYREGISTRYSTORE_H
