// In-between pictures through the bridge: recorded play paints, drawInBetween and the picture the
// host presents.

#include "runtime/lcdui/Recording.h"
#include "tests/runtime/bridge/BridgeTestGame.h"

namespace testgame {
namespace {

constexpr int32_t playState = 6;
// A narrow screen keeps the pictures small; the runtime takes any width.
constexpr int32_t narrow = 200;

class InBetween : public GameTest {
protected:
    // Each paint moves the world 4 pixels left and an actor 10 pixels right, under a fixed bar.
    void paintMovingScene() {
        canvas().onPaint = [this](Ref<Graphics> g) {
            g->setColor(0);
            g->fillRect(0, 0, g->target->width, g->target->height);
            placeWorldMark(-4 * paints, 0);
            g->setColor(0x00FF00);
            g->fillRect(150 - 4 * paints, 50, 8, 8);
            placeActorMark(actor, 20 + 10 * paints, 200);
            g->setColor(0xFF0000);
            g->fillRect(20 + 10 * paints, 200, 16, 16);
            placeScreenMark();
            g->setColor(0xFFFFFF);
            g->fillRect(0, 470, narrow, 10);
            ++paints;
        };
    }

    // The scene as the paint numbered `paint` draws it (fractions in between), drawn directly.
    std::vector<uint32_t> sceneAt(double paint) {
        Ref<Image> image = Image::createImage(narrow, 480);
        Ref<Graphics> g = image->getGraphics();
        g->setColor(0);
        g->fillRect(0, 0, narrow, 480);
        g->setColor(0x00FF00);
        g->fillRect(150 - static_cast<int32_t>(4 * paint), 50, 8, 8);
        g->setColor(0xFF0000);
        g->fillRect(20 + static_cast<int32_t>(10 * paint), 200, 16, 16);
        g->setColor(0xFFFFFF);
        g->fillRect(0, 470, narrow, 10);
        return image->pixels;
    }

    static std::vector<uint32_t> shown() {
        const PictureView picture = currentPicture();
        return {picture.pixels, picture.pixels + static_cast<std::size_t>(picture.width) * picture.height};
    }

    Ref<Object> actor = make<Object>();
    int32_t paints = 0;
};

TEST_F(InBetween, NeedsTwoRecordedPlayPaintsInARow) {
    EXPECT_FALSE(drawInBetween(0.5)); // not started
    configurePort(narrow, true, true);
    world().screenState = playState;
    paintMovingScene();
    loopPaintingEvery(20);
    start();
    EXPECT_FALSE(drawInBetween(0.5));
    runTick();
    EXPECT_EQ(recording().recordedPaints, 1);
    EXPECT_FALSE(drawInBetween(0.5));
    runTick();
    EXPECT_EQ(recording().recordedPaints, 2);
    EXPECT_TRUE(drawInBetween(0.5));

    // A paint outside play drops the recordings; the next play paint starts counting again.
    world().screenState = 0;
    runTick();
    EXPECT_EQ(recording().recordedPaints, 0);
    EXPECT_FALSE(recording().latest.valid);
    EXPECT_FALSE(drawInBetween(0.5));
    world().screenState = playState;
    runTick();
    EXPECT_FALSE(drawInBetween(0.5));
    runTick();
    EXPECT_TRUE(drawInBetween(0.5));

    // Switching interpolation off drops them too, and nothing is recorded while it is off.
    configurePort(narrow, false, true);
    EXPECT_FALSE(recording().latest.valid);
    runTick();
    runTick();
    EXPECT_FALSE(recording().latest.valid);
    EXPECT_FALSE(drawInBetween(0.5));
}

TEST_F(InBetween, ThePresentedPictureFollowsDrawInBetweenUntilTheNextTick) {
    configurePort(narrow, true, true);
    world().screenState = playState;
    paintMovingScene();
    loopPaintingEvery(20);
    start();
    runTick();
    runTick();
    const std::vector<uint32_t> latest = shown();
    EXPECT_EQ(latest, sceneAt(1));

    ASSERT_TRUE(drawInBetween(1.0));
    EXPECT_NE(currentPicture().pixels, display().screenImage->pixels.data());
    EXPECT_EQ(shown(), latest);

    ASSERT_TRUE(drawInBetween(0.5));
    EXPECT_EQ(shown(), sceneAt(0.5));
    ASSERT_TRUE(drawInBetween(0.0));
    EXPECT_EQ(shown(), sceneAt(0));

    runTick();
    EXPECT_EQ(currentPicture().pixels, display().screenImage->pixels.data());
    EXPECT_EQ(shown(), sceneAt(2));
}

TEST_F(InBetween, TheInBetweenImageFollowsTheScreenWidth) {
    configurePort(narrow, true, true);
    world().screenState = playState;
    paintMovingScene();
    loopPaintingEvery(20);
    start();
    runTick();
    runTick();
    ASSERT_TRUE(drawInBetween(0.5));
    EXPECT_EQ(currentPicture().width, narrow);
    configurePort(narrow + 54, true, true);
    runTick();
    runTick();
    ASSERT_TRUE(drawInBetween(0.5));
    EXPECT_EQ(currentPicture().width, narrow + 54);
    EXPECT_EQ(currentPicture().height, 480);
}

} // namespace
} // namespace testgame
