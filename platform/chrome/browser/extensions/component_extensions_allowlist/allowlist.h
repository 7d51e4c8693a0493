// Mirrors the platform's allow-list of component extensions: which manifest
// resources may be loaded as component extensions. The platform's list varies
// with its build flags; the stand-in keeps the four identifiers of its desktop
// build. Left out: the allow-list by extension identifier.
#ifndef CHROME_BROWSER_EXTENSIONS_COMPONENT_EXTENSIONS_ALLOWLIST_ALLOWLIST_H_
#define CHROME_BROWSER_EXTENSIONS_COMPONENT_EXTENSIONS_ALLOWLIST_ALLOWLIST_H_

namespace extensions {

// True for an allow-listed manifest. Any other identifier is a programming
// error of the caller: it logs an ERROR naming the identifier and stops the
// process.
bool IsComponentExtensionAllowlisted(int manifest_resource_id);

}  // namespace extensions

#endif  // CHROME_BROWSER_EXTENSIONS_COMPONENT_EXTENSIONS_ALLOWLIST_ALLOWLIST_H_
