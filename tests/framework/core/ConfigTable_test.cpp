// The entries table of a configuration: growth, removal, compaction and the full key as identity, against an ordered map.
#include "framework/core/ConfigTable.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/WString.h"

namespace {

using Text = ConfigTable::Text;
using Model = std::map<WString, WString>;  // full key -> value, in code-unit order

std::string U8(Text text) { return wstr::ToUtf8(WString(text)); }

WString Num(size_t n) { return wstr::FromAscii(std::to_string(n).c_str()); }

// The table holds exactly what the model holds: each name looks up the same,
// and the listing gives the model's entries in its order.
void ExpectSame(const Model& model, const ConfigTable& table,
                const std::vector<std::pair<WString, WString>>& names) {
  ASSERT_EQ(model.size(), table.Size());
  for (const auto& name : names) {
    Text value;
    const bool found = table.Find(name.first, name.second, &value);
    const auto it = model.find(name.first + u"/" + name.second);
    ASSERT_EQ(it != model.end(), found) << "[" << U8(name.first) << "]" << U8(name.second);
    if (found) {
      ASSERT_EQ(it->second, WString(value)) << "[" << U8(name.first) << "]" << U8(name.second);
    }
  }
  const std::vector<ConfigTable::Item> listed = table.SortedStartingWith(Text());
  ASSERT_EQ(model.size(), listed.size());
  size_t i = 0;
  for (const auto& kv : model) {
    ASSERT_EQ(kv.first, WString(listed[i].key)) << "entry " << i << ": " << U8(kv.first);
    ASSERT_EQ(kv.second, WString(listed[i].value)) << "entry " << i << ": " << U8(kv.first);
    ++i;
  }
}

TEST(ConfigTable, GrowsFromEmptyAndFindsEveryEntry) {
  ConfigTable table;
  Model model;
  std::vector<std::pair<WString, WString>> names;
  for (size_t i = 0; i < 20000; ++i) {
    const WString section = u"section" + Num(i % 50), key = u"key" + Num(i / 50);
    const WString value = u"value " + Num(i);
    ASSERT_TRUE(table.Set(section, key, value));
    model[section + u"/" + key] = value;
    names.emplace_back(section, key);
  }
  names.emplace_back(u"section3", u"key400");  // past the last key of a section
  names.emplace_back(u"nosection", u"key1");   // a key of a section stored nowhere
  names.emplace_back(u"section3", u"");
  ExpectSame(model, table, names);
}

TEST(ConfigTable, FullKeyIsTheIdentityAndNamesAreCaseSensitive) {
  // Long enough parts that the hash takes them in whole words.
  ConfigTable table;
  ASSERT_TRUE(table.Set(u"alpha/beta", u"gamma", u"1"));
  Text value;
  ASSERT_TRUE(table.Find(u"alpha", u"beta/gamma", &value));
  EXPECT_EQ("1", U8(value));
  ASSERT_TRUE(table.Set(u"alpha", u"beta/gamma", u"2"));
  EXPECT_EQ(1u, table.Size()) << "the same full key";
  ASSERT_TRUE(table.Find(u"alpha/beta", u"gamma", &value));
  EXPECT_EQ("2", U8(value));
  EXPECT_FALSE(table.Find(u"Alpha/beta", u"gamma", &value));
  EXPECT_FALSE(table.Find(u"alpha/beta", u"gammA", &value));
  EXPECT_FALSE(table.Find(u"alpha/", u"beta/gamma", &value));
  EXPECT_FALSE(table.Erase(u"alpha/beta/gamma", u"")) << "alpha/beta/gamma/ is another key";
  EXPECT_TRUE(table.Erase(u"alpha", u"beta/gamma"));
  EXPECT_FALSE(table.Erase(u"alpha/beta", u"gamma"));
  EXPECT_TRUE(table.Empty());
}

// Random stores, rewrites, removals and section removals over a small set of
// names, so that probe runs form, break and are mended, values are rewritten
// in place and moved, and the pool is compacted; after each change the table
// agrees with an ordered map, and garbage never outgrows what is stored.
TEST(ConfigTable, RandomChangesMatchAnOrderedMap) {
  const std::vector<WString> sections = {u"s",      u"a",      u"a/b",
                                         u"alpha",  u"alpha/beta", u"",
                                         u"\u00e9", WString{char16_t{0xD800}, u'x'}, u"S"};
  std::vector<WString> keys = {u"", u"b/c", u"c", u"beta/gamma", u"gamma", u"\uffff", u"k"};
  for (size_t k = 0; k < 40; ++k) keys.push_back(u"k" + Num(k));
  std::vector<std::pair<WString, WString>> names;
  for (const WString& s : sections) {
    for (const WString& k : keys) names.emplace_back(s, k);
  }
  std::mt19937 gen(4646);
  auto pick = [&](size_t n) { return static_cast<size_t>(gen() % n); };
  auto randomValue = [&]() {
    // Mostly short, now and then long enough to move out of its place.
    const size_t length = pick(10) == 0 ? 100 + pick(300) : pick(24);
    WString v;
    for (size_t i = 0; i < length; ++i) v.push_back(static_cast<char16_t>(u'a' + pick(26)));
    return v;
  };
  ConfigTable table;
  Model model;
  for (int step = 0; step < 30000; ++step) {
    SCOPED_TRACE(step);
    const auto& name = names[pick(names.size())];
    const WString full = name.first + u"/" + name.second;
    const size_t what = pick(100);
    if (what < 50) {
      const WString v = randomValue();
      ASSERT_TRUE(table.Set(name.first, name.second, v));
      model[full] = v;
    } else if (what < 56 && !model.empty()) {
      // A value taken from the table itself, as a view into its pool.
      const auto& other = names[pick(names.size())];
      Text v;
      if (table.Find(other.first, other.second, &v)) {
        const WString copy(v);
        ASSERT_TRUE(table.Set(name.first, name.second, v));
        model[full] = copy;
      }
    } else if (what < 80) {
      EXPECT_EQ(model.erase(full) == 1, table.Erase(name.first, name.second));
    } else if (what < 81) {
      const WString prefix = pick(2) == 0 ? name.first + u"/" : name.first;
      table.EraseStartingWith(prefix);
      for (auto it = model.begin(); it != model.end();) {
        it = it->first.compare(0, prefix.size(), prefix) == 0 ? model.erase(it) : std::next(it);
      }
    }
    Text v;
    const auto it = model.find(full);
    ASSERT_EQ(it != model.end(), table.Find(name.first, name.second, &v)) << U8(full);
    if (it != model.end()) {
      ASSERT_EQ(it->second, WString(v)) << U8(full);
    }
    size_t live = 0;
    for (const auto& kv : model) live += kv.first.size() + kv.second.size();
    ASSERT_LE(table.PoolUnits(), 2 * live + 4096) << "garbage is compacted away";
    if (step % 1000 == 0) ExpectSame(model, table, names);
  }
  ExpectSame(model, table, names);
}

TEST(ConfigTable, RewritingOneKeyKeepsThePoolBounded) {
  ConfigTable table;
  ASSERT_TRUE(table.Set(u"s", u"other", u"kept"));
  for (int i = 0; i < 20000; ++i) {
    ASSERT_TRUE(table.Set(u"s", u"k", WString(static_cast<size_t>(i % 2 == 0 ? 1000 : 10), u'x')));
  }
  EXPECT_LT(table.PoolUnits(), 10000u);
  Text value;
  ASSERT_TRUE(table.Find(u"s", u"other", &value));
  EXPECT_EQ("kept", U8(value));
  ASSERT_TRUE(table.Find(u"s", u"k", &value));
  EXPECT_EQ(10u, value.size());
}

}  // namespace
