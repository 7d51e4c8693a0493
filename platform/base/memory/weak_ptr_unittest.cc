/*
 * Checks weak pointers taken from a factory that is a member of the object it points to.
 * Invalidating or destroying the factory turns the pointers already handed out null, and
 * dereferencing one after that kills the process. Copies may be made on other threads, but they
 * are dereferenced on the thread that owns the object.
 */
#include "base/memory/weak_ptr.h"

#include <memory>
#include <thread>
#include <vector>

#include "gtest/gtest.h"

namespace base {
namespace {

struct Base {
  virtual ~Base() = default;
  int value = 1;
};

struct Derived : Base {
  // Being a member of Derived, the factory is destroyed before the Base part, so pointers turn
  // null while value still exists.
  WeakPtrFactory<Derived> factory{this};
};

TEST(WeakPtrTest, InvalidationAndFactoryDestruction) {
  auto object = std::make_unique<Derived>();
  WeakPtr<Derived> first = object->factory.GetWeakPtr();
  WeakPtr<Base> as_base = first;  // converts to a base-class pointer
  WeakPtr<Derived> copy = first;
  EXPECT_TRUE(object->factory.HasWeakPtrs());
  EXPECT_EQ(first.get(), object.get());
  EXPECT_EQ(as_base->value, 1);

  object->factory.InvalidateWeakPtrs();
  EXPECT_FALSE(first);
  EXPECT_EQ(as_base.get(), nullptr);
  EXPECT_TRUE(copy.WasInvalidated());
  EXPECT_FALSE(object->factory.HasWeakPtrs());

  // Invalidation does not retire the factory: a pointer taken afterwards is valid until the object
  // itself goes.
  WeakPtr<Derived> fresh = object->factory.GetWeakPtr();
  EXPECT_EQ(fresh.get(), object.get());
  object.reset();
  EXPECT_EQ(fresh.get(), nullptr);
  EXPECT_TRUE(fresh == nullptr);
}

TEST(WeakPtrTest, ResetAndDefaultAreNull) {
  WeakPtr<Base> empty;
  EXPECT_FALSE(empty);
  EXPECT_FALSE(empty.MaybeValid());
  Derived object;
  WeakPtr<Derived> ptr = object.factory.GetWeakPtr();
  ptr.reset();
  EXPECT_FALSE(ptr);
  EXPECT_FALSE(object.factory.HasWeakPtrs());
}

TEST(WeakPtrDeathTest, DereferencingInvalidatedPointerCrashes) {
  auto object = std::make_unique<Derived>();
  WeakPtr<Derived> ptr = object->factory.GetWeakPtr();
  object.reset();
  EXPECT_DEATH((void)ptr->value, "invalidated WeakPtr");
}

// Weak pointers are taken and copied on other threads, then checked on the
// owning thread; TSan reports any unsynchronised access of the shared flag.
TEST(WeakPtrTest, CopiedOnOtherThreadsDereferencedOnOwner) {
  Derived object;
  const WeakPtr<Derived> original = object.factory.GetWeakPtr();
  std::vector<WeakPtr<Derived>> results(8);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < results.size(); ++i) {
    threads.emplace_back([&, i] {
      WeakPtr<Derived> copy = original;
      WeakPtr<Derived> from_factory = object.factory.GetMutableWeakPtr();
      // Each thread writes only its own element and the vector is never resized, so no lock is
      // needed. Odd indexes keep the copy, even ones the factory's pointer.
      results[i] = (i % 2) ? copy : from_factory;
    });
  }
  for (std::thread& t : threads) {
    t.join();
  }
  for (const WeakPtr<Derived>& result : results) {
    EXPECT_EQ(result.get(), &object);
  }
  object.factory.InvalidateWeakPtrs();
  // Holds char, not bool: vector<bool> packs neighbours into one word, so threads writing
  // different elements would race.
  std::vector<char> seen(results.size(), 1);
  // The joined threads must go first, or the second join loop would join them again and throw.
  threads.clear();
  for (size_t i = 0; i < results.size(); ++i) {
    threads.emplace_back([&, i] { seen[i] = results[i].MaybeValid(); });
  }
  for (std::thread& t : threads) {
    t.join();
  }
  for (char valid : seen) {
    EXPECT_FALSE(valid);
  }
}

}  // namespace
}  // namespace base
