#include "components/prefs/persistent_pref_store.h"

#include <utility>

#include "base/location.h"
#include "base/task/sequenced_task_runner.h"

void PersistentPrefStore::CommitPendingWrite(
    base::OnceClosure reply_callback,
    base::OnceClosure synchronous_done_callback) {
  // A store without a file has nothing to write: only the callbacks run.
  if (synchronous_done_callback) {
    std::move(synchronous_done_callback).Run();
  }
  if (reply_callback) {
    if (base::SequencedTaskRunner::HasCurrentDefault()) {
      base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
          FROM_HERE, std::move(reply_callback));
    } else {
      std::move(reply_callback).Run();
    }
  }
}
