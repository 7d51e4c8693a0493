// Mirrors the platform's content::ContextMenuParams (content/public/browser/
// context_menu_params.h), kept beside the one menu that reads it: what a
// right-click hit, as the renderer reports it. Only the fields the page context
// menu's sections read: the link, the media element and its source, the page
// and the frame. Left out: selection, editing, spelling, custom items and the
// click's position.
#ifndef CHROME_BROWSER_RENDERER_CONTEXT_MENU_CONTEXT_MENU_PARAMS_H_
#define CHROME_BROWSER_RENDERER_CONTEXT_MENU_CONTEXT_MENU_PARAMS_H_

#include "url/gurl.h"

namespace blink::mojom {
enum class ContextMenuDataMediaType {
  kNone,
  kImage,
  kVideo,
  kAudio,
};
}  // namespace blink::mojom

namespace content {

struct ContextMenuParams {
  // The link under the click; empty when there is none.
  GURL link_url;
  blink::mojom::ContextMenuDataMediaType media_type =
      blink::mojom::ContextMenuDataMediaType::kNone;
  // An image whose pixels have loaded (image search and copy need them).
  bool has_image_contents = false;
  // The media element's source.
  GURL src_url;
  // The top page's URL.
  GURL page_url;
  // The subframe the click hit; empty for the top page.
  GURL frame_url;
};

}  // namespace content

#endif  // CHROME_BROWSER_RENDERER_CONTEXT_MENU_CONTEXT_MENU_PARAMS_H_
