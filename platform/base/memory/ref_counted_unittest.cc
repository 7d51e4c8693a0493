/*
 * Checks that a counted object is destroyed once, when its last scoped_refptr lets go, in the
 * plain and the thread-safe form, and that NoDestructor passes its arguments to the value's
 * constructor. The counted classes report destruction through a pointer to a local of the test, so
 * that local must outlive the references.
 */
#include "base/memory/ref_counted.h"

#include <thread>
#include <vector>

#include "base/memory/raw_ptr.h"
#include "base/no_destructor.h"
#include "gtest/gtest.h"

namespace base {
namespace {

class Tracked : public RefCountedThreadSafe<Tracked> {
 public:
  explicit Tracked(int* destroyed) : destroyed_(destroyed) {}

 private:
  friend class RefCountedThreadSafe<Tracked>;
  // A plain increment is enough: one thread drops the last reference, and the test reads the total
  // after joining.
  ~Tracked() { ++*destroyed_; }

  raw_ptr<int> destroyed_;
};

class Single : public RefCounted<Single> {
 public:
  explicit Single(bool* destroyed) : destroyed_(destroyed) {}

 private:
  friend class RefCounted<Single>;
  ~Single() { *destroyed_ = true; }

  bool* destroyed_;
};

TEST(RefCountedTest, DestroyedWithLastReference) {
  bool destroyed = false;
  scoped_refptr<Single> a = MakeRefCounted<Single>(&destroyed);
  EXPECT_TRUE(a->HasOneRef());
  scoped_refptr<Single> b = a;
  EXPECT_FALSE(a->HasOneRef());
  a = nullptr;
  EXPECT_FALSE(destroyed);
  scoped_refptr<Single> c = std::move(b);
  EXPECT_EQ(b, nullptr);
  c.reset();
  EXPECT_TRUE(destroyed);
}

TEST(RefCountedTest, ThreadSafeCountAcrossThreads) {
  int destroyed = 0;
  scoped_refptr<Tracked> shared = MakeRefCounted<Tracked>(&destroyed);
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) {
    // Each copy is taken on the main thread before its thread starts, so clearing shared below
    // cannot destroy the object early.
    threads.emplace_back([copy = shared]() mutable {
      for (int j = 0; j < 1000; ++j) {
        scoped_refptr<Tracked> local = copy;
      }
      copy = nullptr;  // some threads drop their reference last
    });
  }
  shared = nullptr;
  for (std::thread& t : threads) {
    t.join();
  }
  EXPECT_EQ(destroyed, 1);
}

TEST(NoDestructorTest, BuiltOnceNeverDestroyed) {
  static NoDestructor<std::vector<int>> values(3, 7);
  EXPECT_EQ(values->size(), 3u);
  EXPECT_EQ((*values)[0], 7);
}

}  // namespace
}  // namespace base
