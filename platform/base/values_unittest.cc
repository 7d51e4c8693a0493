/*
 * Checks base::Value and its dictionary and list types: typed access, key order, deep copies,
 * comparison, merging, dotted paths, list editing and JSON text. Two kinds of access are kept
 * apart throughout: the Find and GetIf calls answer a missing or mistyped value with an empty
 * result, while the plain getters end the process. The first three tests share one sample
 * dictionary, and the others build small values inline. Many steps edit the same object in
 * sequence, so a later expectation often depends on the earlier edits.
 */
#include "base/values.h"

#include <string>
#include <utility>
#include <vector>

#include "gtest/gtest.h"

namespace base {
namespace {

// Builds a new dictionary on each call, so a test may edit it or move parts out without touching
// another test. Tests rely on its shape: five top-level entries, three elements of different types
// in "pops", and keys inserted out of alphabetical order so that sorting can be seen.
Value::Dict ExtensionData() {
  // Set on a temporary dictionary hands the dictionary on, which makes this chain possible. On a
  // named dictionary it returns a pointer to the stored value instead.
  return Value::Dict()
      .Set("connected", true)
      .Set("accountName", "acme")
      .Set("loginDetails", Value::Dict().Set("user", "jo").Set("attempts", 3))
      .Set("homePageUrl", "https://start.example/")
      .Set("pops", Value::List().Append("eu").Append(2).Append(1.5));
}

TEST(ValuesTest, TypesGettersAndWrongTypeAccess) {
  struct {
    Value value;
    Value::Type type;
  } cases[] = {
      {Value(), Value::Type::NONE},
      {Value(true), Value::Type::BOOLEAN},
      {Value(7), Value::Type::INTEGER},
      {Value(2.5), Value::Type::DOUBLE},
      {Value("text"), Value::Type::STRING},
      {Value(u"text"), Value::Type::STRING},
      {Value(std::string("text")), Value::Type::STRING},
      {Value(Value::BlobStorage{1, 2}), Value::Type::BINARY},
      {Value(Value::Dict()), Value::Type::DICT},
      {Value(Value::List()), Value::Type::LIST},
      {Value(Value::Type::DICT), Value::Type::DICT},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.value.type(), c.type);
  }
  // UTF-16 input is stored as UTF-8, so the single unit U+00E9 comes back as the two bytes C3 A9.
  EXPECT_EQ(Value(u"caf\u00e9").GetString(), "caf\xc3\xa9");
  EXPECT_EQ(Value(7).GetDouble(), 7.0);  // Integers read as doubles too.
  EXPECT_EQ(Value(7).GetIfDouble(), 7.0);
  // The widening goes one way only: a double is not read as an integer, even when it is whole.
  EXPECT_FALSE(Value(7.0).GetIfInt());
  // Text is not parsed as a number either.
  EXPECT_FALSE(Value("1").GetIfInt());
  EXPECT_EQ(Value("x").GetIfDict(), nullptr);
  // The statement dies in a child process, so the test itself goes on. The second argument is
  // matched against what the child writes to its error output.
  EXPECT_DEATH(Value("x").GetInt(), "the value is a string");
  EXPECT_DEATH(Value().GetDict(), "the value is a null");

  // The Take calls move the content out of an rvalue, so neither s nor d is read again afterwards.
  Value s("abc");
  EXPECT_EQ(std::move(s).TakeString(), "abc");
  Value d(ExtensionData());
  DictValue taken = std::move(d).TakeDict();
  EXPECT_EQ(taken.size(), 5u);
  // Extract removes the entry from the dictionary, so the size of five has to be checked before
  // this line. The optional is dereferenced directly because the sample always has "pops".
  ListValue list = std::move(*taken.Extract("pops")).TakeList();
  EXPECT_EQ(list.size(), 3u);
}

TEST(ValuesTest, DictKeepsKeysSortedAndFindsByType) {
  Value::Dict dict = ExtensionData();
  // Iteration gives the keys in sorted order, although "connected" was inserted before
  // "accountName".
  std::vector<std::string> keys;
  for (const auto [key, value] : dict) {
    keys.push_back(key);
  }
  EXPECT_EQ(keys,
            (std::vector<std::string>{"accountName", "connected", "homePageUrl",
                                      "loginDetails", "pops"}));

  EXPECT_EQ(dict.FindBool("connected"), true);
  // A key that is present with another type answers just like a missing key.
  EXPECT_EQ(dict.FindBool("accountName"), std::nullopt);
  EXPECT_EQ(*dict.FindString("accountName"), "acme");
  EXPECT_EQ(dict.FindString("connected"), nullptr);
  EXPECT_EQ(dict.FindInt("missing"), std::nullopt);
  EXPECT_EQ(dict.FindDict("loginDetails")->FindInt("attempts"), 3);
  EXPECT_EQ(dict.FindList("pops")->size(), 3u);
  // Only integers widen to double; a boolean does not.
  EXPECT_EQ(dict.FindDouble("connected"), std::nullopt);
  EXPECT_TRUE(dict.contains("pops"));

  // Set replaces, returns the stored value, and the mutable iteration changes
  // entries in place.
  Value* stored = dict.Set("connected", false);
  // The pointer leads to the entry inside the dictionary, which now holds the new value.
  EXPECT_EQ(*stored, Value(false));
  // Replacing "connected" leaves the number of entries at five.
  EXPECT_EQ(dict.size(), 5u);
  // The binding is declared by value, yet assigning to value changes the stored entry, because
  // what it binds refers to the dictionary's own element.
  for (auto [key, value] : dict) {
    if (key == "accountName") {
      value = Value("changed");
    }
  }
  EXPECT_EQ(*dict.FindString("accountName"), "changed");

  EXPECT_TRUE(dict.Remove("accountName"));
  // The second call finds nothing left to remove, and the result says so.
  EXPECT_FALSE(dict.Remove("accountName"));
  std::optional<Value> extracted = dict.Extract("homePageUrl");
  ASSERT_TRUE(extracted);
  EXPECT_EQ(extracted->GetString(), "https://start.example/");
  EXPECT_FALSE(dict.Extract("homePageUrl"));
  // The entries left are "connected", "loginDetails" and "pops". Erasing the first returns an
  // iterator to the one after it.
  EXPECT_EQ(dict.erase(dict.begin())->first,
            "loginDetails");  // "connected" went.
  dict.clear();
  EXPECT_TRUE(dict.empty());
}

TEST(ValuesTest, CloneIsDeepAndEqualityIsDeep) {
  const Value::Dict original = ExtensionData();
  Value::Dict copy = original.Clone();
  EXPECT_EQ(copy, original);
  // The write goes through a nested dictionary, so a copy that shared its inner values would
  // change the original too.
  copy.FindDict("loginDetails")->Set("user", "someone else");
  EXPECT_NE(copy, original);
  EXPECT_EQ(*original.FindDict("loginDetails")->FindString("user"), "jo");

  const Value as_value(original.Clone());
  EXPECT_EQ(as_value.Clone(), as_value);
  EXPECT_EQ(as_value.GetDict(), original);

  // Equal content of another type is not equal.
  EXPECT_NE(Value(1), Value(1.0));
  // Zero and false stay distinct, as no conversion takes place before comparing.
  EXPECT_NE(Value(0), Value(false));
  EXPECT_NE(Value(""), Value());
  EXPECT_NE(Value(Value::Dict()), Value(Value::List()));
  EXPECT_EQ(Value(Value::List().Append(1).Append("a")),
            Value(Value::List().Append(1).Append("a")));
  // Lists compare position by position, so the same elements in another order are unequal.
  EXPECT_NE(Value(Value::List().Append(1).Append("a")),
            Value(Value::List().Append("a").Append(1)));
  EXPECT_NE(Value::Dict().Set("a", 1), Value::Dict().Set("b", 1));
}

TEST(ValuesTest, OrderingIsByTypeThenContent) {
  // Type first: none < bool < int < double < string < blob < dict < list.
  const Value ordered[] = {Value(),
                           Value(false),
                           Value(true),
                           Value(-5),
                           Value(3),
                           Value(-1.0),
                           Value("a"),
                           Value("b"),
                           Value(Value::BlobStorage{1}),
                           Value(Value::Dict().Set("a", 1)),
                           Value(Value::Dict().Set("a", 2)),
                           Value(Value::Dict().Set("b", 0)),
                           Value(Value::List()),
                           Value(Value::List().Append(1))};
  // Writing the bound as i + 1 keeps the last neighbour inside the array: fourteen values give
  // thirteen adjacent pairs.
  for (size_t i = 0; i + 1 < std::size(ordered); ++i) {
    // The neighbours are chosen to tell the rules apart. Integer 3 sorts before double -1.0
    // because type outranks amount, and {"a": 2} sorts before {"b": 0} because the key outranks
    // the value.
    EXPECT_LT(ordered[i], ordered[i + 1]) << i;
    // The reverse must be false as well, or the ordering would not be strict.
    EXPECT_FALSE(ordered[i + 1] < ordered[i]) << i;
    EXPECT_LE(ordered[i], ordered[i]);
    EXPECT_GT(ordered[i + 1], ordered[i]);
  }
}

TEST(ValuesTest, MergeIsRecursiveForDictionaries) {
  Value::Dict base =
      Value::Dict()
          .Set("a", 1)
          .Set("nested", Value::Dict().Set("keep", true).Set("replace", 1))
          .Set("list", Value::List().Append(1));
  // "nested" is a dictionary on both sides, so it merges key by key: "keep" stays, "replace" goes
  // from 1 to 2 and "add" is new. Lists are not joined: [1] becomes [2], not [1, 2].
  base.Merge(Value::Dict()
                 .Set("b", 2)
                 .Set("nested", Value::Dict().Set("replace", 2).Set("add", "x"))
                 .Set("list", Value::List().Append(2)));
  EXPECT_EQ(
      base,
      Value::Dict()
          .Set("a", 1)
          .Set("b", 2)
          .Set(
              "nested",
              Value::Dict().Set("keep", true).Set("replace", 2).Set("add", "x"))
          .Set("list", Value::List().Append(2)));
  // A non-dictionary replaces a dictionary and the other way round.
  base.Merge(Value::Dict().Set("nested", 5).Set("a", Value::Dict()));
  // "nested" was a dictionary and is now the number 5, while "a" was the number 1 and is now a
  // dictionary.
  EXPECT_EQ(base.FindInt("nested"), 5);
  EXPECT_TRUE(base.FindDict("a"));
}

TEST(ValuesTest, DottedPaths) {
  Value::Dict dict;
  // The dictionary starts empty, so setting the value also creates "zelk" and "update" on the way.
  ASSERT_TRUE(dict.SetByDottedPath("zelk.update.version", "1.2.3"));
  ASSERT_TRUE(dict.SetByDottedPath("zelk.update.available", true));
  EXPECT_EQ(*dict.FindStringByDottedPath("zelk.update.version"), "1.2.3");
  EXPECT_EQ(dict.FindBoolByDottedPath("zelk.update.available"), true);
  EXPECT_TRUE(dict.FindDictByDottedPath("zelk.update"));
  EXPECT_EQ(dict.FindByDottedPath("zelk.missing.x"), nullptr);
  // "version" holds a string, so the path cannot go on below it and the lookup ends with null.
  EXPECT_EQ(dict.FindByDottedPath("zelk.update.version.more"), nullptr);
  // The path exists here, but its value is a string and not an integer.
  EXPECT_EQ(dict.FindIntByDottedPath("zelk.update.version"), std::nullopt);

  // Through a non-dictionary, or with an empty part: refused without changing
  // anything.
  const Value::Dict before = dict.Clone();
  for (const char* bad : {"zelk.update.version.x", "", ".a", "a..b", "zelk."}) {
    EXPECT_EQ(dict.SetByDottedPath(bad, 1), nullptr) << bad;
  }
  // Comparing the whole dictionary also catches leftovers of a refused path, such as an empty "a"
  // created for "a..b".
  EXPECT_EQ(dict, before);

  EXPECT_TRUE(dict.RemoveByDottedPath("zelk.update.available"));
  EXPECT_FALSE(dict.RemoveByDottedPath("zelk.update.available"));
  std::optional<Value> version =
      dict.ExtractByDottedPath("zelk.update.version");
  ASSERT_TRUE(version);
  EXPECT_EQ(version->GetString(), "1.2.3");
  // Taking out the last entry leaves its parent in place as an empty dictionary; emptied levels
  // are not pruned.
  EXPECT_TRUE(dict.FindDictByDottedPath("zelk.update")->empty());

  // A key without dots is a plain key.
  EXPECT_TRUE(dict.SetByDottedPath("plain", 1));
  EXPECT_EQ(dict.FindInt("plain"), 1);
}

TEST(ValuesTest, ListOperations) {
  Value::List list =
      Value::List().Append(1).Append("two").Append(3.0).Append(true).Append(
          Value::Dict().Set("k", "v"));
  EXPECT_EQ(list.size(), 5u);
  EXPECT_EQ(list.front(), Value(1));
  EXPECT_EQ(list.back().GetDict().size(), 1u);
  EXPECT_EQ(list[1].GetString(), "two");
  // Index 5 is one past the end of the five elements, the nearest index that must be refused.
  EXPECT_DEATH(list[5], "Check failed");
  EXPECT_DEATH(Value::List().front(), "Check failed");

  EXPECT_TRUE(list.contains(1));
  EXPECT_TRUE(list.contains("two"));
  EXPECT_TRUE(list.contains(3.0));
  EXPECT_FALSE(list.contains(3));  // 3.0 is a double, not an integer.
  EXPECT_TRUE(list.contains(true));
  EXPECT_FALSE(list.contains(false));
  EXPECT_TRUE(list.contains(Value::Dict().Set("k", "v")));
  EXPECT_FALSE(list.contains(Value::List()));

  // Insert places the value before the given position and returns an iterator to the new element,
  // here at index 1.
  auto inserted = list.Insert(list.begin() + 1, Value("one and a half"));
  EXPECT_EQ(inserted - list.begin(), 1);
  EXPECT_EQ(list[1].GetString(), "one and a half");
  list.Append(1);
  // The appended 1 joins the one at the front, so two equal elements go and five of the seven
  // remain.
  EXPECT_EQ(list.EraseValue(Value(1)), 2u);
  // The strings "one and a half" and "two" go, leaving 3.0, true and the dictionary.
  EXPECT_EQ(list.EraseIf([](const Value& v) { return v.is_string(); }), 2u);
  EXPECT_EQ(list.size(), 3u);

  Value::List copy = list.Clone();
  EXPECT_EQ(copy, list);
  // Overwriting an element of the clone must leave the source list as it was.
  copy[0] = Value(9);
  EXPECT_NE(copy, list);
  copy.erase(copy.begin());
  EXPECT_EQ(copy.size(), 2u);
  int ints = 0;
  for (const Value& v : list) {
    // Each double adds one; of the three elements left only 3.0 counts.
    ints += v.is_double();
  }
  EXPECT_EQ(ints, 1);
}

TEST(ValuesTest, DebugStringIsPrettyJson) {
  // Dictionary entries go on lines of their own with a three-space indent, a short list stays on
  // one line, and the text ends with a newline.
  EXPECT_EQ(Value::Dict()
                .Set("a", 1)
                .Set("b", Value::List().Append(true))
                .DebugString(),
            "{\n   \"a\": 1,\n   \"b\": [ true ]\n}\n");
  EXPECT_EQ(Value("x").DebugString(), "\"x\"\n");
}

}  // namespace
}  // namespace base
