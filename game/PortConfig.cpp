#include "game/PortConfig.h"

#include "runtime/lang/Trace.h"
#include "runtime/lcdui/Recording.h"

#include "game/e.h"
#include "game/n.h"
#include "game/o.h"
#include "game/t.h"

namespace j2me {

VP_DEFINE_STATICS(PortConfig)

namespace {

// The box of the text screens (questions, help, intro, results) was laid out for the width it was
// made at; laid out again for the new one it stays centred. The canvas keeps the font it had.
void layOutTextBoxAgain() {
    Ref<t> box = n::textBox.get();
    const int32_t width = n::W - 20;
    if (!box || !box->text || box->width == width) {
        return;
    }
    Arr<Ref<j>> font = box->canvas->a_ALj;
    box->canvas->a(n::bodyFont.get());
    box->a(box->text, width);
    box->canvas->a_ALj = font;
}

} // namespace

int32_t PortConfig::width() {
    trace("PortConfig.width()I");
    return portWidth;
}

void PortConfig::beginFrame() {
    trace("PortConfig.beginFrame()V");
    tileLayerCounter = 0;
    if (hooksEnabled) {
        placeScreenMark();
    }
}

void PortConfig::screen() {
    trace("PortConfig.screen()V");
    if (hooksEnabled) {
        placeScreenMark();
    }
}

void PortConfig::world() {
    trace("PortConfig.world()V");
    if (hooksEnabled) {
        // The marks take screen offsets, hence the minus signs: with the camera at x = 100, the
        // world's origin lies at -100.
        placeWorldMark(-e::cameraX, -e::cameraY);
    }
}

void PortConfig::actor(Ref<o> actor) {
    trace("PortConfig.actor(Lo;)V");
    if (hooksEnabled) {
        // Java evaluates arguments left to right; C++ compilers differ, so the calls are ordered here.
        int32_t x = actor->e();
        int32_t y = actor->f();
        placeActorMark(actor, x - e::cameraX, y - e::cameraY);
    }
}

void PortConfig::tiles(Ref<Image> image, int32_t stepX, int32_t stepY, int32_t scrollX, int32_t scrollY,
                       bool wrapped) {
    trace("PortConfig.tiles(Ljavax/microedition/lcdui/Image;IIIIZ)V");
    int32_t layer = tileLayerCounter;
    tileLayerCounter += 1;
    if (hooksEnabled) {
        markTileLayer(layer, image, stepX, stepY, -scrollX, -scrollY, wrapped);
    }
}

void PortConfig::widthChanged() {
    trace("PortConfig.widthChanged()V");
    n::layout(portWidth, 480);
    layOutTextBoxAgain();
}

} // namespace j2me
