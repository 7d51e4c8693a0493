/*
 * Keeps a process-wide table with one task runner slot per browser thread identifier and answers
 * from it which browser thread the caller is on. Constructing a BrowserThreadImpl fills a slot and
 * destroying it empties the slot, so a thread counts as a browser thread just between the two.
 * Lookups copy the runner's reference under the table's lock and use it after the lock is
 * released.
 */
#include "content/browser/browser_thread_impl.h"

#include <array>
#include <utility>

#include "base/check.h"
#include "base/no_destructor.h"
#include "base/synchronization/lock.h"

namespace content {

namespace {

// Registration happens on the main thread while other threads may already ask
// for the runners (the control thread reads the UI runner), hence the lock.
struct BrowserThreadGlobals {
  base::Lock lock;
  std::array<scoped_refptr<base::SingleThreadTaskRunner>,
             BrowserThread::ID_COUNT>
      task_runners;
};

BrowserThreadGlobals& GetBrowserThreadGlobals() {
  // NoDestructor keeps the table alive to the end of the process, so a late lookup from another
  // thread still finds a valid lock.
  static base::NoDestructor<BrowserThreadGlobals> globals;
  return *globals;
}

scoped_refptr<base::SingleThreadTaskRunner> GetTaskRunnerFor(
    BrowserThread::ID identifier) {
  CHECK_GE(identifier, 0);
  CHECK_LT(identifier, BrowserThread::ID_COUNT);
  BrowserThreadGlobals& globals = GetBrowserThreadGlobals();
  base::AutoLock lock(globals.lock);
  return globals.task_runners[identifier];
}

const char* ThreadName(BrowserThread::ID identifier) {
  switch (identifier) {
    case BrowserThread::UI:
      return "the UI thread";
    case BrowserThread::IO:
      return "the IO thread";
    case BrowserThread::ID_COUNT:
      break;
  }
  return "an unknown thread";
}

}  // namespace

BrowserThreadImpl::BrowserThreadImpl(
    BrowserThread::ID identifier,
    scoped_refptr<base::SingleThreadTaskRunner> task_runner)
    : identifier_(identifier) {
  CHECK_GE(identifier, 0);
  CHECK_LT(identifier, BrowserThread::ID_COUNT);
  CHECK(task_runner);
  BrowserThreadGlobals& globals = GetBrowserThreadGlobals();
  base::AutoLock lock(globals.lock);
  // Without this check a second registration would replace the first runner, and whichever object
  // died first would empty the slot for both.
  CHECK(!globals.task_runners[identifier])
      << ThreadName(identifier) << " is already registered";
  globals.task_runners[identifier] = std::move(task_runner);
}

BrowserThreadImpl::~BrowserThreadImpl() {
  // Declared outside the locked block so that it outlives the lock. base::Lock is not recursive,
  // so a release that led back to a lookup would deadlock under it.
  scoped_refptr<base::SingleThreadTaskRunner> released;
  BrowserThreadGlobals& globals = GetBrowserThreadGlobals();
  {
    base::AutoLock lock(globals.lock);
    released = std::move(globals.task_runners[identifier_]);
  }
  // The last reference may go here, outside the lock.
}

// static
bool BrowserThread::CurrentlyOn(ID identifier) {
  scoped_refptr<base::SingleThreadTaskRunner> task_runner =
      GetTaskRunnerFor(identifier);
  // An unregistered identifier has a null runner and gives false.
  return task_runner && task_runner->RunsTasksInCurrentSequence();
}

// static
bool BrowserThread::IsThreadInitialized(ID identifier) {
  return GetTaskRunnerFor(identifier) != nullptr;
}

// static
std::string BrowserThread::GetCurrentlyOnErrorMessage(ID expected) {
  std::string actual = "a thread that is not a browser thread";
  for (int id = 0; id < ID_COUNT; ++id) {
    if (CurrentlyOn(static_cast<ID>(id))) {
      actual = ThreadName(static_cast<ID>(id));
      break;
    }
  }
  return std::string("Must be called on ") + ThreadName(expected) +
         "; actually called on " + actual + ".";
}

scoped_refptr<base::SingleThreadTaskRunner> GetUIThreadTaskRunner(
    const BrowserTaskTraits&) {
  return GetTaskRunnerFor(BrowserThread::UI);
}

scoped_refptr<base::SingleThreadTaskRunner> GetIOThreadTaskRunner(
    const BrowserTaskTraits&) {
  return GetTaskRunnerFor(BrowserThread::IO);
}

}  // namespace content
