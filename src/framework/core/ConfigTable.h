// The entries of one configuration: full keys and values in one text pool, found through a table of their hashes.
#ifndef FRAMEWORK_CORE_CONFIGTABLE_H
#define FRAMEWORK_CORE_CONFIGTABLE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Maps a full key, section + "/" + key, to a value text. The full key is the
// identity: ("a/b", "c") and ("a", "b/c") name the same entry, and names are
// compared unit by unit (case-sensitive).
//
// Every key and value text lives in one pool owned by the table; an entry
// holds offsets into it. Slots of an open-addressing table (linear probing,
// at most three quarters full) hold the entry's hash beside those offsets, so
// a lookup reads one slot and then the key text, with the value right behind
// it. A value replaced by a longer one and a removed entry leave their text
// in the pool as garbage until it makes up half the pool, which is then
// compacted.
//
// The views returned stay valid until the next call that changes the table.
// A view passed in may point anywhere, the pool included. The pool holds at
// most 2^32 - 1 units; Set refuses what would not fit. One thread at a time.
class ConfigTable {
 public:
  using Text = std::u16string_view;
  struct Item {
    Text key;  // the full key
    Text value;
  };

  // Room for so many entries and pool units without regrowing.
  void Reserve(size_t entries, size_t units);
  void Clear();
  bool Empty() const { return count_ == 0; }
  size_t Size() const { return count_; }

  // Stores the value under section + "/" + key, replacing a stored one.
  // False (nothing changed) when the pool cannot hold the texts.
  bool Set(Text section, Text key, Text value);
  // The value stored under section + "/" + key.
  bool Find(Text section, Text key, Text* value) const;
  // Removes the entry; false when there was none.
  bool Erase(Text section, Text key);
  // Removes every entry whose full key begins with prefix.
  void EraseStartingWith(Text prefix);
  // The entries whose full key begins with prefix, in the order of the full
  // keys' 16-bit code units.
  std::vector<Item> SortedStartingWith(Text prefix) const;

  // The units the pool holds, garbage included (for tests of compaction).
  size_t PoolUnits() const { return pool_.size(); }

 private:
  struct Slot {
    uint32_t hash = 0;
    uint32_t keyLength = 0;  // 0: the slot is free (a full key holds at least "/")
    uint32_t keyOffset = 0;
    uint32_t valueOffset = 0;
    uint32_t valueLength = 0;
  };

  static uint32_t Hash(Text section, Text key);
  // The slot of the full key, or the free slot where it would go.
  size_t Probe(uint32_t hash, Text section, Text key) const;
  bool Matches(const Slot& slot, uint32_t hash, Text section, Text key) const;
  Text KeyOf(const Slot& slot) const { return Text(pool_.data() + slot.keyOffset, slot.keyLength); }
  Text ValueOf(const Slot& slot) const {
    return Text(pool_.data() + slot.valueOffset, slot.valueLength);
  }
  bool Fits(size_t units) const;
  uint32_t Append(Text text);
  void Rehash(size_t capacity);
  void EraseSlot(size_t index);
  void Forget(const Slot& slot);
  void CompactIfWasteful();
  void Compact();

  std::vector<Slot> slots_;  // empty or a power of two
  size_t count_ = 0;
  std::u16string pool_;
  size_t garbage_ = 0;  // pool units no entry refers to
};

#endif  // FRAMEWORK_CORE_CONFIGTABLE_H
