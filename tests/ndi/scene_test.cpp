// The rendered scene: where the view lies for a pose, and what focus does.
#include "Scene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace camsim;

namespace {

// Energy of the differences between horizontal neighbours: the picture's detail.
long Detail(const std::vector<uint8_t>& px, int width, int height)
{
    // Sums the squared differences in red, green and blue to the pixel on the left; x starts at 1
    // because column 0 has none. Squaring makes sharp edges count more: one step of 10 adds 100,
    // two steps of 5 add only 50.
    long sum = 0;
    for (int y = 0; y < height; y++) {
        for (int x = 1; x < width; x++) {
            const uint8_t* p = &px[((size_t)y * width + x) * 4];
            for (int c = 0; c < 3; c++)
                sum += (p[c] - p[c - 4]) * (p[c] - p[c - 4]);
        }
    }
    return sum;
}

struct PoseCase {
    CameraPose pose;
    double centerX, centerY, span;
};

TEST(Scene, TheViewFollowsPanTiltAndZoom)
{
    // The limits follow from the span: at 0.55 half the view is 0.275, so the centre runs from
    // 0.275 to 0.725 and the view just touches the edge at 1. At 0.06 half is 0.03, which allows
    // 0.97.
    const PoseCase cases[] = {
        {{0, 0, 0, 0, 1}, 0.5, 0.5, 0.55},    {{1, 0, 0, 0, 1}, 0.725, 0.5, 0.55},
        {{-1, 0, 0, 0, 1}, 0.275, 0.5, 0.55}, {{0, 0, 1, 0, 1}, 0.5, 0.5, 0.06},
        {{1, 0, 1, 0, 1}, 0.97, 0.5, 0.06},   {{5, 0, 7, 0, 1}, 0.97, 0.5, 0.06}, // out of range: clamped
    };
    for (const PoseCase& c : cases) {
        const ViewWindow v = ViewOf(c.pose);
        EXPECT_NEAR(v.centerX, c.centerX, 1e-9);
        EXPECT_NEAR(v.centerY, c.centerY, 1e-9);
        EXPECT_NEAR(v.span, c.span, 1e-9);
    }
    // Tilting up looks higher in the panorama, down lower.
    EXPECT_LT(ViewOf({0, 1, 0, 0, 1}).centerY, 0.5);
    EXPECT_GT(ViewOf({0, -1, 0, 0, 1}).centerY, 0.5);
    EXPECT_LT(ViewOf({0, 1, 1, 0, 1}).centerY, ViewOf({0, 1, 0, 0, 1}).centerY); // more room when zoomed in
}

TEST(Scene, FocusSoftensThePicture)
{
    const int w = 320, h = 180;
    std::vector<uint8_t> sharp(w * h * 4), soft(w * h * 4), softer(w * h * 4);
    // The three poses differ only in their last value, so any difference in detail comes from
    // focus and not from another part of the scene.
    RenderView(sharp.data(), w, h, {0.1, 0, 0.3, 0.5, 1.0});
    RenderView(soft.data(), w, h, {0.1, 0, 0.3, 0.5, 0.6});
    RenderView(softer.data(), w, h, {0.1, 0, 0.3, 0.5, 0.0});
    EXPECT_LT(Detail(soft, w, h), Detail(sharp, w, h) * 3 / 4);
    EXPECT_LT(Detail(softer, w, h), Detail(soft, w, h));
}

TEST(Scene, CaptionsShowNameClockAndStayInside)
{
    for (auto [w, h] : {std::pair{1920, 1080}, {320, 180}, {16, 16}}) {
        // The 64 extra bytes behind the picture hold 0xAB as a guard; a caption that writes past
        // the last line changes them. The 16 x 16 case leaves hardly any room for text.
        std::vector<uint8_t> a(w * h * 4 + 64, 0xAB), b;
        RenderView(a.data(), w, h, {});
        // Both captions go onto copies of the same picture, so a and b can differ only by what
        // DrawCaptions drew.
        b = a;
        DrawCaptions(a.data(), w, h, "CAMERA NAME", 1700000000000000LL, 1, {});
        DrawCaptions(b.data(), w, h, "CAMERA NAME", 1700000001000000LL, 2, {});
        for (size_t i = (size_t)w * h * 4; i < a.size(); i++)
            ASSERT_EQ(a[i], 0xAB) << "drew outside the picture";
        // At 16 x 16 only the guard bytes count, since no visible difference is asked of so small
        // a picture.
        if (w >= 320) {
            EXPECT_NE(a, b) << "the clock does not run";
        }
    }
}

} // namespace
