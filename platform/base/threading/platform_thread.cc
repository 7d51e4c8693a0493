#include "base/threading/platform_thread.h"

#include <pthread.h>
#include <sched.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

namespace base {

namespace {

thread_local std::string g_thread_name;
// Cached because locks ask for it on every acquisition; a forked child forgets
// it.
thread_local PlatformThreadId g_thread_id = kInvalidThreadId;

void ForgetThreadIdInChild() {
  g_thread_id = kInvalidThreadId;
}

}  // namespace

// static
PlatformThreadId PlatformThread::CurrentId() {
  if (g_thread_id == kInvalidThreadId) {
    static const bool registered =
        pthread_atfork(nullptr, nullptr, &ForgetThreadIdInChild) == 0;
    (void)registered;
    g_thread_id = static_cast<PlatformThreadId>(syscall(SYS_gettid));
  }
  return g_thread_id;
}

// static
void PlatformThread::SetName(const std::string& name) {
  g_thread_name = name;
  // The kernel keeps at most 15 characters.
  pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
}

// static
const char* PlatformThread::GetName() {
  return g_thread_name.c_str();
}

// static
void PlatformThread::Sleep(TimeDelta duration) {
  if (!duration.is_positive()) {
    return;
  }
  timespec remaining;
  remaining.tv_sec = static_cast<time_t>(duration.InSeconds());
  remaining.tv_nsec = static_cast<long>(
      (duration - Seconds(duration.InSeconds())).InMicroseconds() * 1000);
  while (nanosleep(&remaining, &remaining) == -1 && errno == EINTR) {
  }
}

// static
void PlatformThread::YieldCurrentThread() {
  sched_yield();
}

}  // namespace base
