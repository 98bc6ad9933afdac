#pragma once
// What the desktop edition adds to the game for wider screens and in-between pictures: the
// logical width the game lays itself out for, and the marks by which the game groups its drawing
// (the world, each tile layer, each actor, the fixed screen) so that the host can move each group
// part of the way between two ticks.

#include "game/Fields.h"
#include "runtime/lang/Object.h"
#include "runtime/lcdui/Image.h"

#include <cstdint>

namespace j2me {

class o;

class PortConfig {
public:
    static int32_t width();
    static void beginFrame();
    static void tiles(Ref<Image> image, int32_t stepX, int32_t stepY, int32_t scrollX, int32_t scrollY,
                      bool wrapped);
    static void world();
    static void actor(Ref<o> actor);
    static void screen();
    static void widthChanged();

#define VP_PORTCONFIG_STATICS(X)                                                                             \
    X(int32_t, portWidth, 800, fieldKept)                                                                    \
    X(bool, hooksEnabled, false, fieldKept)                                                                  \
    X(int32_t, tileLayerCounter, 0, fieldKept)
    VP_DECLARE_STATICS(PortConfig, VP_PORTCONFIG_STATICS)
};

} // namespace j2me
