// The resource packs the product ships, in one list: the browser's start-up
// adds them to its resource bundle, and so does every test that builds the
// product's pages, so the two cannot drift apart.
#ifndef ZELK_RESOURCES_ZELK_RESOURCE_PACKS_H_
#define ZELK_RESOURCES_ZELK_RESOURCE_PACKS_H_

namespace ui {
class ResourceBundle;
}

namespace zelk {

// Adds the built-in extension's files, the blocked page's files and images,
// the settings page's files and the product's English messages to `bundle`.
// Adding them again does nothing.
void AddZelkResourcePacks(ui::ResourceBundle& bundle);

}  // namespace zelk

#endif  // ZELK_RESOURCES_ZELK_RESOURCE_PACKS_H_
