// Mirrors the platform's webui::ResourcePath: one entry of a generated resource
// table, a path relative to its resource folder and the resource's identifier.
#ifndef UI_BASE_WEBUI_RESOURCE_PATH_H_
#define UI_BASE_WEBUI_RESOURCE_PATH_H_

namespace webui {

struct ResourcePath {
  const char* path;
  int id;
};

}  // namespace webui

#endif  // UI_BASE_WEBUI_RESOURCE_PATH_H_
