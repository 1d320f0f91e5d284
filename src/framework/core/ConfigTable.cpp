// The entries of one configuration: the text pool, the open-addressing table and its upkeep.
#include "framework/core/ConfigTable.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

// Maps a section and key to a value, with all text in one pool and slots that hold offsets,
// lengths and the hash. Set, Find and Erase hash the pair and let Probe walk to its slot or to a
// free one. A key length of 0 marks a free slot, which is unambiguous because a stored key has at
// least its "/". Replaced and erased text stays in the pool as counted garbage until Compact
// rebuilds it, so a view obtained earlier may go stale with any change.
constexpr size_t kMaxUnits = UINT32_MAX;
// Capacities must be powers of two, as a mask picks the slot; doubling from 16 keeps them so.
constexpr size_t kFirstCapacity = 16;
// Garbage below this many units is never worth a compaction.
constexpr size_t kGarbageFloor = 4096;

// A hash over a run of 16-bit units fed in pieces: the same units give the
// same hash however they are split (the section, the "/", the key), as the
// units are gathered four to a word across the pieces.
class Hasher {
 public:
  // Fills the word left open by the last piece before taking whole words. "game", "/", "fps" mixes
  // "game" at once, then "/fps" as the second word.
  void Add(const char16_t* p, size_t n) {
    size_t i = 0;
    while (have_ != 0 && i < n) Unit(p[i++]);
    for (; i + 4 <= n; i += 4) {
      // The first unit goes into the lowest 16 bits, as in Unit; another order would make the hash
      // depend on the split.
      Mix(static_cast<uint64_t>(p[i]) | static_cast<uint64_t>(p[i + 1]) << 16 |
          static_cast<uint64_t>(p[i + 2]) << 32 | static_cast<uint64_t>(p[i + 3]) << 48);
    }
    for (; i < n; ++i) Unit(p[i]);
    units_ += n;
  }
  void Add(char16_t c) {
    Unit(c);
    ++units_;
  }
  uint32_t Done() {
    if (have_ != 0) Mix(pending_);
    // The count separates runs that differ only in trailing zero units, which leave the same
    // pending word.
    uint64_t h = h_ ^ (units_ * 0xC2B2AE3D27D4EB4FULL);
    // The shifts fold high bits into the low ones, which choose the slot.
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ULL;
    h ^= h >> 33;
    return static_cast<uint32_t>(h);
  }

 private:
  void Unit(char16_t c) {
    pending_ |= static_cast<uint64_t>(c) << (16 * have_);
    if (++have_ == 4) {
      Mix(pending_);
      pending_ = 0;
      have_ = 0;
    }
  }
  void Mix(uint64_t word) {
    h_ = (h_ ^ word) * 0x9E3779B97F4A7C15ULL;
    h_ ^= h_ >> 32;
  }

  uint64_t h_ = 0x243F6A8885A308D3ULL;
  uint64_t pending_ = 0;
  uint64_t units_ = 0;
  int have_ = 0;
};

bool SameUnits(const char16_t* a, const char16_t* b, size_t n) {
  // The test for 0 keeps a null pointer of an empty view away from memcmp.
  return n == 0 || std::memcmp(a, b, n * sizeof(char16_t)) == 0;
}

bool StartsWith(ConfigTable::Text text, ConfigTable::Text prefix) {
  return text.size() >= prefix.size() && SameUnits(text.data(), prefix.data(), prefix.size());
}

}  // namespace

uint32_t ConfigTable::Hash(Text section, Text key) {
  Hasher h;
  h.Add(section.data(), section.size());
  h.Add(u'/');
  h.Add(key.data(), key.size());
  return h.Done();
}

// Compares against the joined text, so section "a/b" with key "c" and section "a" with key "b/c"
// are the same entry. The length test also keeps the comparisons inside the stored key.
bool ConfigTable::Matches(const Slot& slot, uint32_t hash, Text section, Text key) const {
  if (slot.hash != hash || slot.keyLength != section.size() + 1 + key.size()) return false;
  const char16_t* stored = pool_.data() + slot.keyOffset;
  return SameUnits(stored, section.data(), section.size()) && stored[section.size()] == u'/' &&
         SameUnits(stored + section.size() + 1, key.data(), key.size());
}

// Needs a table with slots: with none the mask would wrap. Callers check count_ or call Rehash
// first.
size_t ConfigTable::Probe(uint32_t hash, Text section, Text key) const {
  // The table is never full, so the walk ends at a free slot at the latest.
  const size_t mask = slots_.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.keyLength == 0 || Matches(slot, hash, section, key)) return i;
  }
}

void ConfigTable::Reserve(size_t entries, size_t units) {
  size_t capacity = kFirstCapacity;
  while (capacity / 4 * 3 < entries) capacity *= 2;
  // Only grows. For 100 entries the capacity becomes 256, since 128 slots take just 96.
  if (capacity > slots_.size()) Rehash(capacity);
  if (units > pool_.capacity()) pool_.reserve(std::min(units, kMaxUnits));
}

void ConfigTable::Clear() {
  slots_.clear();
  pool_.clear();
  count_ = 0;
  garbage_ = 0;
}

// Subtracting avoids an overflowing sum; the pool itself is kept within kMaxUnits.
bool ConfigTable::Fits(size_t units) const { return units <= kMaxUnits - pool_.size(); }

// The caller checks Fits first, so the offset fits 32 bits.
uint32_t ConfigTable::Append(Text text) {
  const uint32_t at = static_cast<uint32_t>(pool_.size());
  pool_.append(text.data(), text.size());
  return at;
}

bool ConfigTable::Set(Text section, Text key, Text value) {
  // Appending may move the pool, so a view into it is copied first.
  std::u16string copies[3];
  Text* parts[3] = {&section, &key, &value};
  // std::less_equal gives a total order even for pointers into unrelated buffers, where a plain
  // comparison is unspecified.
  const std::less_equal<const char16_t*> notAfter;
  for (int p = 0; p < 3; ++p) {
    const Text& t = *parts[p];
    if (!t.empty() && notAfter(pool_.data(), t.data()) &&
        notAfter(t.data(), pool_.data() + pool_.size())) {
      copies[p].assign(t.data(), t.size());
      *parts[p] = copies[p];
    }
  }
  // Tested in this order so that the subtraction cannot wrap and keyLength stays within kMaxUnits.
  if (key.size() >= kMaxUnits || section.size() >= kMaxUnits - key.size() ||
      value.size() > kMaxUnits) {
    return false;
  }
  const size_t keyLength = section.size() + 1 + key.size();
  if (slots_.empty()) Rehash(kFirstCapacity);
  const uint32_t hash = Hash(section, key);
  size_t i = Probe(hash, section, key);

  if (slots_[i].keyLength != 0) {
    Slot& slot = slots_[i];
    if (value.size() <= slot.valueLength) {
      // In place: a setting rewritten with a value no longer than before
      // leaves no garbage.
      std::copy(value.begin(), value.end(), pool_.begin() + slot.valueOffset);
      // "100" rewritten as "64" leaves one unit of garbage.
      garbage_ += slot.valueLength - value.size();
    } else {
      if (!Fits(value.size())) {
        if (garbage_ == 0) return false;
        Compact();
        if (!Fits(value.size())) return false;
      }
      // Counted only now, because Compact still copies the old value as live text and resets the
      // count.
      garbage_ += slot.valueLength;
      slot.valueOffset = Append(value);
    }
    slot.valueLength = static_cast<uint32_t>(value.size());
    CompactIfWasteful();
    return true;
  }

  if (!Fits(keyLength + value.size())) {
    if (garbage_ == 0) return false;
    Compact();
    if (!Fits(keyLength + value.size())) return false;
  }
  // With 16 slots the 13th entry doubles the table. The index found earlier belongs to the old
  // layout, so the probe is repeated.
  if ((count_ + 1) > slots_.size() / 4 * 3) {
    Rehash(slots_.size() * 2);
    i = Probe(hash, section, key);
  }
  Slot& slot = slots_[i];
  slot.hash = hash;
  slot.keyOffset = Append(section);
  pool_.push_back(u'/');
  pool_.append(key.data(), key.size());
  slot.keyLength = static_cast<uint32_t>(keyLength);
  slot.valueOffset = Append(value);
  slot.valueLength = static_cast<uint32_t>(value.size());
  ++count_;
  return true;
}

bool ConfigTable::Find(Text section, Text key, Text* value) const {
  if (count_ == 0) return false;
  const Slot& slot = slots_[Probe(Hash(section, key), section, key)];
  if (slot.keyLength == 0) return false;
  *value = ValueOf(slot);
  return true;
}

bool ConfigTable::Erase(Text section, Text key) {
  if (count_ == 0) return false;
  const size_t i = Probe(Hash(section, key), section, key);
  if (slots_[i].keyLength == 0) return false;
  // Must come before EraseSlot, which overwrites the lengths counted here.
  Forget(slots_[i]);
  EraseSlot(i);
  CompactIfWasteful();
  return true;
}

// The prefix is matched against the joined text: "game" also takes "game2/x", "game/" does not.
// Slots are freed in place and rehashed once afterwards, as moving entries during the walk could
// make it miss some.
void ConfigTable::EraseStartingWith(Text prefix) {
  bool erased = false;
  for (Slot& slot : slots_) {
    if (slot.keyLength != 0 && StartsWith(KeyOf(slot), prefix)) {
      Forget(slot);
      slot.keyLength = 0;
      erased = true;
    }
  }
  if (!erased) return;
  // Freed slots break the probe runs of the entries behind them.
  Rehash(slots_.size());
  CompactIfWasteful();
}

std::vector<ConfigTable::Item> ConfigTable::SortedStartingWith(Text prefix) const {
  std::vector<Item> found;
  for (const Slot& slot : slots_) {
    if (slot.keyLength != 0 && StartsWith(KeyOf(slot), prefix)) {
      found.push_back(Item{KeyOf(slot), ValueOf(slot)});
    }
  }
  // Slots lie in hash order, so sorting is what gives a stable listing.
  std::sort(found.begin(), found.end(), [](const Item& a, const Item& b) { return a.key < b.key; });
  return found;
}

void ConfigTable::Forget(const Slot& slot) {
  // The cast makes the sum size_t, so two 32-bit lengths cannot overflow it.
  garbage_ += slot.keyLength + static_cast<size_t>(slot.valueLength);
  --count_;
}

void ConfigTable::EraseSlot(size_t index) {
  // Linear probing without markers: each later entry of the run that may
  // move back to the freed slot (its home is not between the slot and it)
  // does, and frees its own.
  const size_t mask = slots_.size() - 1;
  size_t hole = index;
  for (size_t j = (index + 1) & mask; slots_[j].keyLength != 0; j = (j + 1) & mask) {
    const size_t home = slots_[j].hash & mask;
    // Compares distances modulo the capacity, so runs that wrap work too. With the hole at 3, an
    // entry at 5 with home 2 moves (3 >= 2), while one with home 4 stays (1 < 2), as a probe from
    // 4 would never look at 3.
    if (((j - home) & mask) >= ((j - hole) & mask)) {
      slots_[hole] = slots_[j];
      hole = j;
    }
  }
  slots_[hole].keyLength = 0;
}

// Stored hashes are reused and entries are unique, so no text is compared. The capacity must
// exceed the number of entries, or the search for a free slot would not end.
void ConfigTable::Rehash(size_t capacity) {
  std::vector<Slot> old(capacity);
  old.swap(slots_);
  const size_t mask = capacity - 1;
  for (const Slot& slot : old) {
    if (slot.keyLength == 0) continue;
    size_t i = slot.hash & mask;
    while (slots_[i].keyLength != 0) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

void ConfigTable::CompactIfWasteful() {
  // With 12000 units in the pool, 5000 of garbage stay and 7000 trigger a rebuild.
  if (garbage_ > kGarbageFloor && garbage_ * 2 > pool_.size()) Compact();
}

void ConfigTable::Compact() {
  std::u16string pool;
  pool.reserve(pool_.size() - garbage_);
  for (Slot& slot : slots_) {
    if (slot.keyLength == 0) continue;
    const uint32_t key = static_cast<uint32_t>(pool.size());
    pool.append(pool_, slot.keyOffset, slot.keyLength);
    const uint32_t value = static_cast<uint32_t>(pool.size());
    pool.append(pool_, slot.valueOffset, slot.valueLength);
    // Offsets change only after both copies, which read the old pool; slots do not move, so
    // references and indexes held by Set stay valid.
    slot.keyOffset = key;
    slot.valueOffset = value;
  }
  pool_.swap(pool);
  garbage_ = 0;
}
