// The product's own menu icons, in the platform's icon notation, drawn on a
// 16-pixel canvas so they sit beside the platform's menu icons at the same
// size and in the same colour.
#ifndef ZELK_VECTOR_ICONS_ZELK_VECTOR_ICONS_H_
#define ZELK_VECTOR_ICONS_ZELK_VECTOR_ICONS_H_

#include "ui/gfx/vector_icon_types.h"

namespace zelk {

// A headset: the band, two ear cups and the microphone arm.
inline constexpr gfx::VectorIcon kZelkSupportIcon{
    "kZelkSupportIcon",
    "CANVAS_DIMENSIONS, 16, "
    "MOVE_TO, 3, 9, R_V_LINE_TO, -1.5, ARC_TO, 5, 5, 0, 0, 1, 13, 7.5, "
    "R_V_LINE_TO, 1.5, "
    "MOVE_TO, 2.5, 9, R_H_LINE_TO, 2, R_V_LINE_TO, 3.5, R_H_LINE_TO, -2, "
    "CLOSE, "
    "MOVE_TO, 11.5, 9, R_H_LINE_TO, 2, R_V_LINE_TO, 3.5, R_H_LINE_TO, -2, "
    "CLOSE, "
    "MOVE_TO, 12.5, 12.5, R_CUBIC_TO, 0, 1.5, -1.5, 2, -3.5, 2"};

}  // namespace zelk

#endif  // ZELK_VECTOR_ICONS_ZELK_VECTOR_ICONS_H_
