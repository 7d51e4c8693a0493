// Mirrors the platform's gfx::VectorIcon: a named icon drawn from a list of
// path commands at any size, in the colour the caller gives. Here an icon is
// its name and its commands as text in the platform's icon notation; nothing
// rasterises them, since the stand-in has no views. Left out: the
// per-size representations and the path parser.
#ifndef UI_GFX_VECTOR_ICON_TYPES_H_
#define UI_GFX_VECTOR_ICON_TYPES_H_

namespace gfx {

struct VectorIcon {
  const char* name;
  // Empty for the platform's own icons, which the stand-in only names.
  const char* path = "";
};

}  // namespace gfx

#endif  // UI_GFX_VECTOR_ICON_TYPES_H_
