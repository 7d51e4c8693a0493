// Mirrors the platform's extensions::mojom::ManifestLocation (generated there
// from a mojom file): where an extension was installed from. Only the locations
// the stand-in installs from.
#ifndef EXTENSIONS_COMMON_MOJOM_MANIFEST_MOJOM_SHARED_H_
#define EXTENSIONS_COMMON_MOJOM_MANIFEST_MOJOM_SHARED_H_

namespace extensions::mojom {

enum class ManifestLocation {
  kInvalidLocation,
  kInternal,
  kUnpacked,
  kComponent,
  kCommandLine,
};

}  // namespace extensions::mojom

#endif  // EXTENSIONS_COMMON_MOJOM_MANIFEST_MOJOM_SHARED_H_
