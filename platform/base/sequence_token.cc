#include "base/sequence_token.h"

#include <atomic>

namespace base {

namespace {

std::atomic<int64_t> g_next_token{1};

// The token set by a scope; when none is, the thread's own.
thread_local SequenceToken g_current_token;
thread_local SequenceToken g_thread_token;

}  // namespace

// static
SequenceToken SequenceToken::Create() {
  return SequenceToken(g_next_token.fetch_add(1, std::memory_order_relaxed));
}

// static
SequenceToken SequenceToken::GetForCurrentThread() {
  if (g_current_token.IsValid()) {
    return g_current_token;
  }
  if (!g_thread_token.IsValid()) {
    g_thread_token = Create();
  }
  return g_thread_token;
}

namespace internal {

ScopedSetSequenceTokenForCurrentThread::ScopedSetSequenceTokenForCurrentThread(
    const SequenceToken& token)
    : previous_(g_current_token) {
  g_current_token = token;
}

ScopedSetSequenceTokenForCurrentThread::
    ~ScopedSetSequenceTokenForCurrentThread() {
  g_current_token = previous_;
}

}  // namespace internal

}  // namespace base
