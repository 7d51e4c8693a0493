// Mirrors the platform's content::ScopedWebUIConfigRegistration: puts a WebUI
// configuration into content::WebUIConfigMap for the life of the object, in
// place of the one registered for its origin (restored afterwards). Left out:
// the controller-factory registration of the same file.
#ifndef CONTENT_PUBLIC_TEST_SCOPED_WEB_UI_CONTROLLER_FACTORY_REGISTRATION_H_
#define CONTENT_PUBLIC_TEST_SCOPED_WEB_UI_CONTROLLER_FACTORY_REGISTRATION_H_

#include <memory>

#include "url/origin.h"

namespace content {

class WebUIConfig;

class ScopedWebUIConfigRegistration {
 public:
  explicit ScopedWebUIConfigRegistration(
      std::unique_ptr<WebUIConfig> webui_config);
  ScopedWebUIConfigRegistration(const ScopedWebUIConfigRegistration&) = delete;
  ScopedWebUIConfigRegistration& operator=(
      const ScopedWebUIConfigRegistration&) = delete;
  ~ScopedWebUIConfigRegistration();

 private:
  url::Origin origin_;
  std::unique_ptr<WebUIConfig> replaced_config_;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_TEST_SCOPED_WEB_UI_CONTROLLER_FACTORY_REGISTRATION_H_
