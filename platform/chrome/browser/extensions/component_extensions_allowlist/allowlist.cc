#include "chrome/browser/extensions/component_extensions_allowlist/allowlist.h"

#include "base/check.h"
#include "base/logging.h"
#include "chrome/grit/browser_resources.h"
#include "zelk/grit/zelk_extension_resources.h"

namespace extensions {

namespace {

// Manifests of component extensions that the platform loads only with features
// the stand-in leaves out; they are allow-listed all the same.
constexpr int kSpeechSynthesisManifestId = 16601;
constexpr int kDocumentHelperManifestId = 16602;

}  // namespace

bool IsComponentExtensionAllowlisted(int manifest_resource_id) {
  switch (manifest_resource_id) {
    case IDR_WEB_STORE_MANIFEST_JSON:
    case IDR_PDF_MANIFEST_JSON:
    case kSpeechSynthesisManifestId:
    case kDocumentHelperManifestId:
      return true;
    // Zelk: the built-in extension's manifest loads as a component extension.
    case IDR_ZELK_EXTENSION_MANIFEST_JSON:
      return true;
  }

  LOG(ERROR) << "Component extension with manifest " << manifest_resource_id
             << " not in allowlist and is not being loaded as a result.";
  NOTREACHED();
  return false;
}

}  // namespace extensions
