/*
 * Exercises user data entries through their destructors. RecordingData appends its id to a vector
 * shared with the test and looks a key up in its owner as it ends, so the tests can check both
 * when an entry ends and what the map holds at that moment. The owner and the vector therefore
 * have to outlive every RecordingData that points at them.
 */
#include "base/supports_user_data.h"

#include <memory>
#include <vector>

#include "gtest/gtest.h"

namespace base {
namespace {

// Makes the protected ClearAllUserData() callable from the tests.
struct TestOwner : SupportsUserData {
  using SupportsUserData::ClearAllUserData;
};

// Records its end and what its owner holds under its own key at that moment.
class RecordingData : public SupportsUserData::Data {
 public:
  RecordingData(TestOwner* owner,
                const void* key,
                std::vector<int>* ends,
                int id)
      : owner_(owner), key_(key), ends_(ends), id_(id) {}
  ~RecordingData() override {
    ends_->push_back(id_);
    // The key looked up is the one given to the constructor, which need not be the key the entry
    // is stored under.
    seen_at_end_ = owner_->GetUserData(key_);
    EXPECT_EQ(seen_at_end_, nullptr);
  }
  std::unique_ptr<Data> Clone() override {
    // The offset tells a copy from its source in the recorded ids: the clone of entry 1 records
    // 101.
    return std::make_unique<RecordingData>(owner_, key_, ends_, id_ + 100);
  }

 private:
  TestOwner* owner_;
  const void* key_;
  std::vector<int>* ends_;
  int id_;
  Data* seen_at_end_ = nullptr;
};

// Only the addresses serve as keys, so the equal values do not matter; two distinct objects give
// two distinct keys.
const int kKeyA = 0;
const int kKeyB = 0;

TEST(SupportsUserDataTest, SetReplaceTakeAndRemove) {
  std::vector<int> ends;
  TestOwner owner;
  EXPECT_EQ(owner.GetUserData(&kKeyA), nullptr);
  // Stored under kKeyA but told to look up kKeyB. On replacement the new entry is already in place
  // when the old one ends, so a lookup of kKeyA would find the replacement and fail the null
  // check.
  owner.SetUserData(&kKeyA,
                    std::make_unique<RecordingData>(&owner, &kKeyB, &ends, 1));
  SupportsUserData::Data* first = owner.GetUserData(&kKeyA);
  ASSERT_NE(first, nullptr);

  // Replacing ends the old entry.
  owner.SetUserData(&kKeyA,
                    std::make_unique<RecordingData>(&owner, &kKeyB, &ends, 2));
  EXPECT_EQ(ends, std::vector<int>({1}));
  EXPECT_NE(owner.GetUserData(&kKeyA), nullptr);

  // Taking moves ownership to the test without ending the entry; id 2 is recorded only at the
  // reset() below.
  std::unique_ptr<SupportsUserData::Data> taken = owner.TakeUserData(&kKeyA);
  EXPECT_NE(taken, nullptr);
  EXPECT_EQ(owner.GetUserData(&kKeyA), nullptr);
  EXPECT_EQ(owner.TakeUserData(&kKeyA), nullptr);
  taken.reset();
  EXPECT_EQ(ends, std::vector<int>({1, 2}));

  owner.SetUserData(&kKeyB,
                    std::make_unique<RecordingData>(&owner, &kKeyB, &ends, 3));
  // Setting null goes through RemoveUserData(), which empties the slot first, so here the entry
  // can look up its own key and find nothing.
  owner.SetUserData(&kKeyB, nullptr);
  EXPECT_EQ(ends, std::vector<int>({1, 2, 3}));
}

TEST(SupportsUserDataTest, EntriesSeeThemselvesGoneWhenDestroyed) {
  std::vector<int> ends;
  {
    TestOwner owner;
    owner.SetUserData(
        &kKeyA, std::make_unique<RecordingData>(&owner, &kKeyA, &ends, 1));
    // Left in place on purpose: this entry is ended by the owner's destructor at the close of the
    // block, while `ends` lives on outside it.
    owner.SetUserData(
        &kKeyB, std::make_unique<RecordingData>(&owner, &kKeyB, &ends, 2));
    owner.RemoveUserData(&kKeyA);
    EXPECT_EQ(ends, std::vector<int>({1}));
  }
  EXPECT_EQ(ends, std::vector<int>({1, 2}));
}

TEST(SupportsUserDataTest, ClearingEndsEntriesThatAnEndingEntrySets) {
  // An entry whose destructor adds another entry to its owner.
  struct Reinserting : SupportsUserData::Data {
    Reinserting(TestOwner* owner, bool* second_ended)
        : owner(owner), second_ended(second_ended) {}
    ~Reinserting() override {
      struct Second : SupportsUserData::Data {
        explicit Second(bool* ended) : ended(ended) {}
        ~Second() override { *ended = true; }
        bool* ended;
      };
      // Runs while ClearAllUserData() is destroying the map it swapped out, so the new entry lands
      // in the owner's emptied map and needs another pass of the loop.
      owner->SetUserData(&kKeyB, std::make_unique<Second>(second_ended));
    }
    TestOwner* owner;
    bool* second_ended;
  };
  bool second_ended = false;
  TestOwner owner;
  owner.SetUserData(&kKeyA,
                    std::make_unique<Reinserting>(&owner, &second_ended));
  // First pass ends Reinserting, which adds Second; the second pass ends Second, and the third
  // check finds the map empty.
  owner.ClearAllUserData();
  EXPECT_TRUE(second_ended);
  EXPECT_EQ(owner.GetUserData(&kKeyB), nullptr);
}

TEST(SupportsUserDataTest, CloneCopiesOnlyClonableEntries) {
  std::vector<int> ends;
  // `to` outlives `from`, whose entry looks at `to` when it ends.
  TestOwner to;
  TestOwner from;
  from.SetUserData(&kKeyA,
                   std::make_unique<RecordingData>(&to, &kKeyA, &ends, 1));
  // A plain Data inherits the Clone() that returns null, so CloneDataFrom() skips this key.
  from.SetUserData(&kKeyB, std::make_unique<SupportsUserData::Data>());
  to.CloneDataFrom(from);
  EXPECT_NE(to.GetUserData(&kKeyA), nullptr);
  EXPECT_NE(to.GetUserData(&kKeyA), from.GetUserData(&kKeyA));
  EXPECT_EQ(to.GetUserData(&kKeyB), nullptr);
  to.RemoveUserData(&kKeyA);
  // Only the clone has ended; the source entry with id 1 is still held by `from`.
  EXPECT_EQ(ends, std::vector<int>({101}));
}

}  // namespace
}  // namespace base
