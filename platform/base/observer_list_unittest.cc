/*
 * Checks what an ObserverList does when observers change it from inside a notification, and that
 * ScopedObservation pairs adding with removing. Recorders append their id to a shared log and then
 * run an optional callback, which adds or removes observers or destroys the list mid-loop. The log
 * then shows exactly who was visited and in what order.
 */
#include "base/observer_list.h"

#include <memory>
#include <vector>

#include "base/observer_list_types.h"
#include "base/scoped_observation.h"
#include "gtest/gtest.h"

namespace base {
namespace {

class Observer : public CheckedObserver {
 public:
  virtual void OnEvent() = 0;
};

class Source {
 public:
  void AddObserver(Observer* obs) { observers_.AddObserver(obs); }
  void RemoveObserver(Observer* obs) { observers_.RemoveObserver(obs); }
  bool HasObserver(Observer* obs) const { return observers_.HasObserver(obs); }
  void Fire() {
    for (Observer& obs : observers_) {
      obs.OnEvent();
    }
  }
  ObserverList<Observer>& list() { return observers_; }

 private:
  ObserverList<Observer> observers_;
};

class Recorder : public Observer {
 public:
  Recorder(std::vector<int>* log, int id) : log_(log), id_(id) {}
  void OnEvent() override {
    // Logged before the callback runs, so the visit is on record even when the callback removes
    // this observer or destroys the list.
    log_->push_back(id_);
    if (on_event) {
      on_event();
    }
  }
  std::function<void()> on_event;

 private:
  std::vector<int>* log_;
  int id_;
};

TEST(ObserverListTest, RemovalAndAdditionDuringIteration) {
  Source source;
  std::vector<int> log;
  Recorder a(&log, 1);
  Recorder b(&log, 2);
  Recorder c(&log, 3);
  Recorder d(&log, 4);
  source.AddObserver(&a);
  source.AddObserver(&b);
  source.AddObserver(&c);
  a.on_event = [&] {
    source.RemoveObserver(&b);  // not visited afterwards in this iteration
    source.RemoveObserver(&a);
    if (!source.HasObserver(&d)) {
      source.AddObserver(&d);  // added observers are visited (policy ALL)
    }
  };
  // During the loop a and b become null slots and d is appended: [null, null, c, d], which logs 1,
  // 3, 4. The slots are erased when the loop's iterator goes, so the second Fire() finds [c, d]
  // and logs 3, 4.
  source.Fire();
  EXPECT_EQ(log, (std::vector<int>{1, 3, 4}));
  log.clear();
  source.Fire();
  EXPECT_EQ(log, (std::vector<int>{3, 4}));
  EXPECT_FALSE(source.list().empty());
  source.list().Clear();
  EXPECT_TRUE(source.list().empty());
}

TEST(ObserverListTest, ExistingOnlyPolicySkipsAddedObservers) {
  // This policy fixes the end of an iteration when it begins: with one observer the limit is 1, so
  // b, added at index 1, is not reached.
  ObserverList<Observer> list(ObserverListPolicy::EXISTING_ONLY);
  std::vector<int> log;
  Recorder a(&log, 1);
  Recorder b(&log, 2);
  list.AddObserver(&a);
  a.on_event = [&] {
    if (!list.HasObserver(&b)) {
      list.AddObserver(&b);
    }
  };
  for (Observer& obs : list) {
    obs.OnEvent();
  }
  EXPECT_EQ(log, (std::vector<int>{1}));
}

TEST(ObserverListTest, ListDestroyedDuringIterationEndsIt) {
  auto list = std::make_unique<ObserverList<Observer>>();
  std::vector<int> log;
  Recorder a(&log, 1);
  Recorder b(&log, 2);
  list->AddObserver(&a);
  list->AddObserver(&b);
  // The loop's iterator holds the list through a weak pointer, so once the list is gone it
  // compares equal to end() and b is not visited.
  a.on_event = [&] { list.reset(); };
  for (Observer& obs : *list) {
    obs.OnEvent();
  }
  EXPECT_EQ(log, (std::vector<int>{1}));
}

TEST(ObserverListDeathTest, AddingTwiceAndCheckedNonEmptyDestructionCrash) {
  std::vector<int> log;
  Recorder a(&log, 1);
  auto add_twice = [&] {
    ObserverList<Observer> list;
    list.AddObserver(&a);
    list.AddObserver(&a);
  };
  EXPECT_DEATH(add_twice(), "Observers can only be added once");
  auto destroy_non_empty = [&] {
    // The list is destroyed when the lambda returns, with a still in it, and check_empty turns
    // that into a CHECK failure.
    ObserverList<Observer, /*check_empty=*/true> list;
    list.AddObserver(&a);
  };
  EXPECT_DEATH(destroy_non_empty(), "destroyed with observers");
}

TEST(ScopedObservationTest, ObservesUntilResetOrDestroyed) {
  Source source;
  std::vector<int> log;
  Recorder a(&log, 1);
  {
    ScopedObservation<Source, Observer> observation(&a);
    EXPECT_FALSE(observation.IsObserving());
    observation.Observe(&source);
    EXPECT_TRUE(observation.IsObservingSource(&source));
    EXPECT_EQ(observation.GetSource(), &source);
    EXPECT_TRUE(source.HasObserver(&a));
    observation.Reset();
    EXPECT_FALSE(source.HasObserver(&a));
    // Observed again without a Reset(), so that leaving the block tests removal by the destructor.
    observation.Observe(&source);
  }
  EXPECT_FALSE(source.HasObserver(&a));
}

}  // namespace
}  // namespace base
