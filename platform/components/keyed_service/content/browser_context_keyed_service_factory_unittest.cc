/*
 * Tests how keyed-service factories and the shared dependency manager build, find, replace and end
 * the services of a context. A TestFactory registers with the singleton manager when constructed
 * and logs each build; the RecordingService it returns logs its own shutdown and destruction, so a
 * test can compare the whole sequence as strings. Since the manager is shared between tests, each
 * test ends the services it built, and factories deregister in their destructors. Tests declare
 * the Log first, because factories and services write to it through plain pointers.
 */
#include "components/keyed_service/content/browser_context_keyed_service_factory.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/bind.h"
#include "components/keyed_service/content/browser_context_dependency_manager.h"
#include "components/keyed_service/core/keyed_service.h"
#include "content/public/browser/browser_context.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"

namespace {

using ::testing::ElementsAre;

class FakeBrowserContext : public content::BrowserContext {
 public:
  explicit FakeBrowserContext(bool off_the_record = false)
      : off_the_record_(off_the_record) {}

  // Every instance reports the same path, so contexts that get different services below are told
  // apart by object, not by path.
  base::FilePath GetPath() const override {
    return base::FilePath("/fake/context");
  }
  bool IsOffTheRecord() const override { return off_the_record_; }

 private:
  const bool off_the_record_;
};

using Log = std::vector<std::string>;

// Writes to a Log it does not own, even from its destructor, so the log must outlive the service.
class RecordingService : public KeyedService {
 public:
  RecordingService(std::string name, Log* log)
      : name_(std::move(name)), log_(log) {}
  ~RecordingService() override { log_->push_back("destroy " + name_); }

  // Logs before running the hook, so whatever the hook causes to be logged follows this service's
  // own entry.
  void Shutdown() override {
    log_->push_back("shutdown " + name_);
    if (on_shutdown) {
      on_shutdown();
    }
  }

  // Optional: an empty function is skipped. It lets a test run code in the middle of the shutdown
  // phase.
  std::function<void()> on_shutdown;

 private:
  const std::string name_;
  Log* const log_;
};

// With both flags off, a service is built on first request, in testing contexts too.
struct FactoryTraits {
  bool created_with_context = false;
  bool null_while_testing = false;
};

class TestFactory : public BrowserContextKeyedServiceFactory {
 public:
  // The base constructor registers the factory at once, so the order of declaration in a test is
  // the registration order, which decides between independent factories.
  TestFactory(const char* name, Log* log, FactoryTraits traits = {})
      : BrowserContextKeyedServiceFactory(
            name,
            BrowserContextDependencyManager::GetInstance()),
        log_(log),
        traits_(traits) {}

  // The cast relies on each builder used here, the testing factory included, returning a
  // RecordingService; null stays null.
  RecordingService* Get(content::BrowserContext* context, bool create = true) {
    return static_cast<RecordingService*>(
        GetServiceForBrowserContext(context, create));
  }

  using BrowserContextKeyedServiceFactory::DependsOn;

  int build_count() const { return build_count_; }

 private:
  std::unique_ptr<KeyedService> BuildServiceInstanceForBrowserContext(
      content::BrowserContext* /*context*/) const override {
    ++build_count_;
    log_->push_back(std::string("build ") + name());
    return std::make_unique<RecordingService>(name(), log_);
  }
  bool ServiceIsCreatedWithBrowserContext() const override {
    return traits_.created_with_context;
  }
  bool ServiceIsNULLWhileTesting() const override {
    return traits_.null_while_testing;
  }

  Log* const log_;
  const FactoryTraits traits_;
  // Mutable because the overridden build method is const.
  mutable int build_count_ = 0;
};

BrowserContextDependencyManager* Manager() {
  return BrowserContextDependencyManager::GetInstance();
}

TEST(BrowserContextKeyedServiceFactoryTest,
     BuildsLazilyOncePerContextAndNoneOffTheRecord) {
  Log log;
  TestFactory factory("Lazy", &log);
  FakeBrowserContext context;
  FakeBrowserContext other;
  FakeBrowserContext off_the_record(/*off_the_record=*/true);
  Manager()->CreateBrowserContextServices(&context);

  EXPECT_EQ(factory.build_count(), 0);
  // With `create` false the call only looks up, so the count must still be 0 afterwards.
  EXPECT_EQ(factory.Get(&context, /*create=*/false), nullptr);
  EXPECT_EQ(factory.build_count(), 0);

  RecordingService* service = factory.Get(&context);
  ASSERT_NE(service, nullptr);
  EXPECT_EQ(factory.Get(&context), service);
  EXPECT_EQ(factory.Get(&context, /*create=*/false), service);
  EXPECT_EQ(factory.build_count(), 1);

  // `other` was not passed to CreateBrowserContextServices; the request alone is enough to build
  // its service.
  RecordingService* other_service = factory.Get(&other);
  EXPECT_NE(other_service, nullptr);
  EXPECT_NE(other_service, service);
  // Gives null without a build: the count of 2 comes from `context` and `other`.
  EXPECT_EQ(factory.Get(&off_the_record), nullptr);
  EXPECT_EQ(factory.build_count(), 2);

  Manager()->DestroyBrowserContextServices(&context);
  Manager()->DestroyBrowserContextServices(&other);
}

TEST(BrowserContextKeyedServiceFactoryTest, FactoryMayBuildWithTheContext) {
  Log log;
  TestFactory eager("Eager", &log, {.created_with_context = true});
  TestFactory lazy("Lazy", &log);
  FakeBrowserContext context;

  Manager()->CreateBrowserContextServices(&context);
  EXPECT_THAT(log, ElementsAre("build Eager"));
  // Looks up without creating, as a creating call would build the service and hide whether the
  // start had done so.
  EXPECT_NE(eager.Get(&context, /*create=*/false), nullptr);
  EXPECT_EQ(lazy.Get(&context, /*create=*/false), nullptr);

  Manager()->DestroyBrowserContextServices(&context);
}

// Registered dependents first, so only the dependency edges can give the right
// order.
TEST(BrowserContextKeyedServiceFactoryTest,
     EndsDependentsFirstShutdownBeforeDestruction) {
  Log log;
  TestFactory top("Top", &log);
  TestFactory middle("Middle", &log);
  TestFactory bottom("Bottom", &log);
  TestFactory never_built("NeverBuilt", &log);
  // These edges make the construction order Bottom, Middle, Top, NeverBuilt; the end runs through
  // it in reverse.
  top.DependsOn(&middle);
  middle.DependsOn(&bottom);
  FakeBrowserContext context;
  Manager()->CreateBrowserContextServices(&context);

  bottom.Get(&context);
  middle.Get(&context);
  RecordingService* top_service = top.Get(&context);
  // Asking during the end for a service that was never built builds none;
  // asking for a dependency still finds it.
  RecordingService* bottom_seen_in_shutdown = nullptr;
  // Starts non-null, so that null after the end shows that the hook ran and got nothing.
  RecordingService* never_built_seen_in_shutdown = top_service;
  top_service->on_shutdown = [&] {
    bottom_seen_in_shutdown = bottom.Get(&context);
    never_built_seen_in_shutdown = never_built.Get(&context);
  };
  // Drops the three build entries, leaving only those of the end to compare.
  log.clear();

  Manager()->DestroyBrowserContextServices(&context);
  EXPECT_THAT(log,
              ElementsAre("shutdown Top", "shutdown Middle", "shutdown Bottom",
                          "destroy Top", "destroy Middle", "destroy Bottom"));
  EXPECT_NE(bottom_seen_in_shutdown, nullptr);
  EXPECT_EQ(never_built_seen_in_shutdown, nullptr);
  EXPECT_EQ(never_built.build_count(), 0);

  // An ended context builds nothing more, until a new context takes its
  // address.
  EXPECT_EQ(top.Get(&context), nullptr);
  Manager()->MarkBrowserContextLive(&context);
  EXPECT_NE(top.Get(&context), nullptr);
  // The revived context has a Top service again, which must end before the context goes out of
  // scope.
  Manager()->DestroyBrowserContextServices(&context);
}

TEST(BrowserContextKeyedServiceFactoryTest, TestingFactoriesReplaceTheBuild) {
  Log log;
  TestFactory replaced("Replaced", &log);
  TestFactory null_while_testing("NullWhileTesting", &log,
                                 {.null_while_testing = true});
  TestFactory null_but_given("NullButGiven", &log,
                             {.null_while_testing = true});
  FakeBrowserContext context;

  // Must be set before the context starts: the start gives an empty testing factory to a
  // null-while-testing factory that has none.
  null_but_given.SetTestingFactory(
      &context,
      base::BindRepeating(
          [](Log* log,
             content::BrowserContext*) -> std::unique_ptr<KeyedService> {
            return std::make_unique<RecordingService>("given", log);
          },
          &log));
  Manager()->CreateBrowserContextServicesForTest(&context);
  EXPECT_EQ(null_while_testing.Get(&context), nullptr);
  EXPECT_NE(null_but_given.Get(&context), nullptr);
  // The counter rises only in TestFactory's own build method, so 0 for both shows that neither the
  // null case nor the given service went through it.
  EXPECT_EQ(null_while_testing.build_count(), 0);
  EXPECT_EQ(null_but_given.build_count(), 0);

  // Swapping a built service ends the old one as the context's end would.
  ASSERT_NE(replaced.Get(&context), nullptr);
  log.clear();
  // An empty testing factory yields no service, hence the null result after the old service has
  // ended.
  EXPECT_EQ(replaced.SetTestingFactoryAndUse(
                &context, BrowserContextKeyedServiceFactory::TestingFactory()),
            nullptr);
  EXPECT_THAT(log, ElementsAre("shutdown Replaced", "destroy Replaced"));

  log.clear();
  Manager()->DestroyBrowserContextServices(&context);
  // Only the given service is left to end: Replaced now has none and NullWhileTesting never had
  // one.
  EXPECT_THAT(log, ElementsAre("shutdown given", "destroy given"));
}

using BrowserContextKeyedServiceFactoryDeathTest = ::testing::Test;

TEST_F(BrowserContextKeyedServiceFactoryDeathTest,
       CycleAndUnknownFactoryAreProgrammingErrors) {
  // In this style the child process runs the test anew from its start instead of continuing from a
  // fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Log log;
  // The second edge closes the cycle and dies there, before any context exists. The message names
  // the factories in registration order.
  EXPECT_DEATH(
      {
        TestFactory first("First", &log);
        TestFactory second("Second", &log);
        first.DependsOn(&second);
        second.DependsOn(&first);
      },
      "Dependency cycle among keyed-service factories: First Second");
  // The process dies inside DependsOn, so the destructor of `gone` does not get to remove it a
  // second time.
  EXPECT_DEATH(
      {
        TestFactory known("Known", &log);
        TestFactory gone("Gone", &log);
        Manager()->RemoveComponent(&gone);
        known.DependsOn(&gone);
      },
      "Dependency on an unknown factory");
}

}  // namespace
