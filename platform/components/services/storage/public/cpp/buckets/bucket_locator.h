// Mirrors the platform's storage::BucketLocator: where a storage bucket lives,
// named by its storage key. The stand-in has only each storage key's default
// bucket, so `id` is always 0 and `is_default` true. Leaves out bucket ids
// from the bucket database and the named buckets.
#ifndef COMPONENTS_SERVICES_STORAGE_PUBLIC_CPP_BUCKETS_BUCKET_LOCATOR_H_
#define COMPONENTS_SERVICES_STORAGE_PUBLIC_CPP_BUCKETS_BUCKET_LOCATOR_H_

#include <cstdint>

#include "third_party/blink/public/common/storage_key/storage_key.h"

namespace storage {

struct BucketLocator {
  BucketLocator() = default;
  BucketLocator(int64_t id, blink::StorageKey storage_key, bool is_default)
      : id(id), storage_key(std::move(storage_key)), is_default(is_default) {}

  static BucketLocator ForDefaultBucket(blink::StorageKey storage_key) {
    return BucketLocator(0, std::move(storage_key), /*is_default=*/true);
  }

  friend bool operator==(const BucketLocator& a, const BucketLocator& b) {
    return a.id == b.id && a.storage_key == b.storage_key &&
           a.is_default == b.is_default;
  }

  int64_t id = 0;
  blink::StorageKey storage_key;
  bool is_default = true;
};

}  // namespace storage

#endif  // COMPONENTS_SERVICES_STORAGE_PUBLIC_CPP_BUCKETS_BUCKET_LOCATOR_H_
