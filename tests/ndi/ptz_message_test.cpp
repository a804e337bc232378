// The PTZ requests a source of the vendor's runtime receives as metadata
// messages, as the simulated camera reads them.
#include "RuntimeSide.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Stands in for a camera: each request becomes one line of text in calls, in the order it arrives,
// so a test can check the kind of request, its values and their number.
class Recorder : public camsim::CameraLink {
public:
    std::string Name() const override { return "recorder"; }
    camsim::CameraPose Pose() override { return {}; }
    void PanTiltSpeed(float pan, float tilt) override { calls.push_back(Text("pan-tilt", pan, tilt)); }
    void ZoomSpeed(float speed) override { calls.push_back(Text("zoom", speed)); }
    void Focus(float value) override { calls.push_back(Text("focus", value)); }
    void FocusSpeed(float speed) override { calls.push_back(Text("focus-speed", speed)); }
    std::vector<std::string> calls;

private:
    // B defaults to 0, so requests with one value print two numbers as well: Text("zoom", -1)
    // gives "zoom -1.00 0.00". That is why the expected texts for zoom and focus end in 0.00.
    static std::string Text(const char* what, float a, float b = 0)
    {
        char text[64];
        std::snprintf(text, sizeof text, "%s %.2f %.2f", what, a, b);
        return text;
    }
};

struct Case {
    const char* message;
    const char* call; // what the camera is asked, or null for nothing
};

TEST(PtzMessage, EachRequestMovesTheCameraAndNothingElseDoes)
{
    const Case cases[] = {
        {"<ntk_ptz_pan_tilt_speed pan_speed=\"0.500000\" tilt_speed=\"-0.250000\"/>", "pan-tilt 0.50 -0.25"},
        {"<ntk_ptz_zoom_speed zoom_speed=\"-1.000000\"/>", "zoom -1.00 0.00"},
        {"<ntk_ptz_focus_speed mode=\"manual\" distance=\"0.500000\"/>", "focus-speed 0.50 0.00"},
        {"<ntk_ptz_focus mode=\"manual\" distance=\"0.250000\"/>", "focus 0.25 0.00"},
        {"<ntk_ptz_zoom_speed zoom_speed='7'/>", "zoom 1.00 0.00"},              // clamped
        {"<ntk_ptz_focus mode=\"manual\" distance=\"-3\"/>", "focus 0.00 0.00"}, // clamped
        {"<ntk_ptz_pan_tilt_speed pan_speed=\"0.5\"/>", nullptr},                // tilt missing
        {"<ntk_ptz_zoom_speed zoom_speed=\"nan\"/>", nullptr},
        {"<ntk_ptz_zoom_speed zoom_speed=\"0.5x\"/>", nullptr},
        {"<ntk_ptz_zoom_speed zoom_speed=\"0.5/>", nullptr}, // unterminated
        {"<ntk_ptz_focus mode=\"auto\"/>", nullptr},
        {"<ntk_ptz_store_preset index=\"3\"/>", nullptr},
        {"<ndi_capabilities ntk_ptz=\"true\"/>", nullptr},
        {"ntk_ptz_zoom_speed zoom_speed=\"1\"", nullptr},
        {"", nullptr},
        {"<", nullptr},
    };
    for (const Case& c : cases) {
        // A new Recorder for each case keeps the calls of one message from counting for the next.
        SCOPED_TRACE(c.message);
        Recorder camera;
        // The result must agree with what happened: true goes with exactly one call, false with a
        // camera that was left alone.
        EXPECT_EQ(camsim::ApplyPtzMessage(c.message, camera), c.call != nullptr);
        if (c.call) {
            // This has to be an ASSERT, because the next line reads calls[0], which does not exist
            // when nothing was recorded.
            ASSERT_EQ(camera.calls.size(), 1u);
            EXPECT_EQ(camera.calls[0], c.call);
        } else {
            EXPECT_TRUE(camera.calls.empty());
        }
    }
}

} // namespace
