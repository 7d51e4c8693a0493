// Mirrors the platform's extensions::ExtensionsBrowserClient: what the
// extension system asks of the embedding browser, set once by the embedder (or
// a test) before the first extension service is built. The stand-in asks for a
// context's original and its preferences, the provider of extension systems and
// the component extensions' resource manager. Left out: everything about
// processes and URLs and the many other embedder hooks of the platform.
#ifndef EXTENSIONS_BROWSER_EXTENSIONS_BROWSER_CLIENT_H_
#define EXTENSIONS_BROWSER_EXTENSIONS_BROWSER_CLIENT_H_

class PrefService;

namespace content {
class BrowserContext;
}

namespace extensions {

class ComponentExtensionResourceManager;
class ExtensionSystemProvider;

class ExtensionsBrowserClient {
 public:
  ExtensionsBrowserClient();
  ExtensionsBrowserClient(const ExtensionsBrowserClient&) = delete;
  ExtensionsBrowserClient& operator=(const ExtensionsBrowserClient&) = delete;
  virtual ~ExtensionsBrowserClient();

  // The client that is set, or null.
  static ExtensionsBrowserClient* Get();
  // Sets the process's client (null clears it); the caller keeps ownership.
  static void Set(ExtensionsBrowserClient* client);

  // The regular context that `context` belongs to (itself for a regular one).
  virtual content::BrowserContext* GetOriginalContext(
      content::BrowserContext* context) = 0;

  // The preferences of `context`.
  virtual PrefService* GetPrefServiceForContext(
      content::BrowserContext* context) = 0;

  virtual ExtensionSystemProvider* GetExtensionSystemFactory() = 0;

  // Null when the embedder serves no component extension files.
  virtual const ComponentExtensionResourceManager*
  GetComponentExtensionResourceManager() = 0;

  // Service lookups: shared with the original context, or one of the context's
  // own.
  content::BrowserContext* GetContextRedirectedToOriginal(
      content::BrowserContext* context);
  content::BrowserContext* GetContextOwnInstance(
      content::BrowserContext* context);
};

}  // namespace extensions

#endif  // EXTENSIONS_BROWSER_EXTENSIONS_BROWSER_CLIENT_H_
