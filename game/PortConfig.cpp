#include "game/PortConfig.h"

#include "runtime/lang/Trace.h"

namespace j2me {

void PortConfig::clinit() {
    portWidth = 800;
}

int32_t PortConfig::width() {
    trace("PortConfig.width()I");
    return portWidth;
}
void PortConfig::beginFrame() {
    trace("PortConfig.beginFrame()V");
}
void PortConfig::tiles(Ref<Image>, int32_t, int32_t, int32_t, int32_t, bool) {
    trace("PortConfig.tiles(Ljavax/microedition/lcdui/Image;IIIIZ)V");
}
void PortConfig::world() {
    trace("PortConfig.world()V");
}
void PortConfig::actor(Ref<o>) {
    trace("PortConfig.actor(Lo;)V");
}
void PortConfig::screen() {
    trace("PortConfig.screen()V");
}
void PortConfig::widthChanged() {
    trace("PortConfig.widthChanged()V");
}

} // namespace j2me
