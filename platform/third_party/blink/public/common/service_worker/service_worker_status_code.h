// Mirrors the platform's blink::ServiceWorkerStatusCode: the service-worker
// system's result codes, with the platform's numbering (they are logged in
// decimal). Leaves out ServiceWorkerStatusToString.
#ifndef THIRD_PARTY_BLINK_PUBLIC_COMMON_SERVICE_WORKER_SERVICE_WORKER_STATUS_CODE_H_
#define THIRD_PARTY_BLINK_PUBLIC_COMMON_SERVICE_WORKER_SERVICE_WORKER_STATUS_CODE_H_

namespace blink {

enum class ServiceWorkerStatusCode {
  kOk = 0,
  kErrorFailed = 1,
  kErrorAbort = 2,
  kErrorStartWorkerFailed = 3,
  kErrorProcessNotFound = 4,
  kErrorNotFound = 5,
  kErrorExists = 6,
  kErrorInstallWorkerFailed = 7,
  kErrorActivateWorkerFailed = 8,
  kErrorIpcFailed = 9,
  kErrorNetwork = 10,
  kErrorSecurity = 11,
  kErrorEventWaitUntilRejected = 12,
  kErrorState = 13,
  kErrorTimeout = 14,
  kErrorScriptEvaluateFailed = 15,
  kErrorDiskCache = 16,
  kErrorRedundant = 17,
  kErrorDisallowed = 18,
  kErrorInvalidArguments = 19,
  kErrorStorageDisconnected = 20,
  kErrorStorageDataCorrupted = 21,
};

}  // namespace blink

#endif  // THIRD_PARTY_BLINK_PUBLIC_COMMON_SERVICE_WORKER_SERVICE_WORKER_STATUS_CODE_H_
