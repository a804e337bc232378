// The control table without windows: every row of every page turns its
// positions and choices into the catalogue's bytes (written out below, not
// computed by the table), values into the value tables' labels and back, and
// the revert and write-back orders send only what differs.
#include "CameraFields.h"
#include "ControlTable.h"
#include "MyVISCA.h"
#include "ValueTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

using P = ControlPage;
using K = ControlKey;

// The three flags are, in order, a "QLB" lens, per-colour control and tally. The first picks the
// near limit table, the second the scale of the colour sliders: up to 200 for gain and 255 for hue
// with it, up to 14 without.
const ControlContext kStd{false, true, true};     // per-colour control, tally, ordinary lens
const ControlContext kQLB{true, false, false};    // a "QLB" lens, no per-colour control
const ControlContext kPlain{false, false, false}; // master colour only

// Builds the wire message of each command and joins them with " | ", so one string holds the
// number, order and bytes of what would be sent. An empty list gives "", which the case tables use
// for "nothing is sent".
std::string Bytes(const ControlCommands& commands)
{
    std::string out;
    for (const ControlCommand& c : commands) {
        unsigned char msg[VISCA_MAX_MESSAGE];
        const int len = BuildVISCAMessage(c.type, c.args.data(), msg);
        if (!out.empty())
            out += " | ";
        // A command that cannot be built still leaves a mark in the text, so it cannot be mistaken
        // for an empty list.
        out += len > 0 ? FormatHex(msg, len) : std::string("(no message)");
    }
    return out;
}

// The record the commands are worked out against. Exposure compensation is on (0 is a level, -1
// means off); were it off, a move of that slider would send 81 01 04 3e 02 ff first and the single
// messages expected in the tables would not match. Focus mode 2 is not the manual mode, which is
// 3.
MyCameraInfo Record()
{
    MyCameraInfo info;
    InitCameraInfo(info);
    info.m_nExpComp = 0; // compensation on
    info.m_nFocusMode = 2;
    return info;
}

// One setting of a row and the message it must give. The expected text uses the lower-case hex
// that Bytes produces. An empty text is expected of the speed sliders, which send nothing by
// themselves; a speed goes out as part of a drive command.
struct Case {
    ControlPage page;
    ControlKey key;
    int position; // slider position, or choice index
    ControlContext context;
    const char* bytes;
};

// Slider rows at their minimum, middle and maximum position.
const Case kSliderCases[] = {
    // Basic
    {P::Basic, K::PTSpeed, 0, kStd, ""},
    {P::Basic, K::PTSpeed, 9, kStd, ""},
    {P::Basic, K::PTSpeed, 18, kStd, ""},
    {P::Basic, K::FocusSpeed, 0, kStd, ""},
    {P::Basic, K::FocusSpeed, 3, kStd, ""},
    {P::Basic, K::FocusSpeed, 7, kStd, ""},
    {P::Basic, K::BasicZoomSpeed, 0, kStd, ""},
    {P::Basic, K::BasicZoomSpeed, 3, kStd, ""},
    {P::Basic, K::BasicZoomSpeed, 7, kStd, ""},
    {P::Basic, K::BasicRedGain, 0, kStd, "81 01 04 43 00 00 00 00 ff"},
    {P::Basic, K::BasicRedGain, 127, kStd, "81 01 04 43 00 00 07 0f ff"},
    {P::Basic, K::BasicRedGain, 255, kStd, "81 01 04 43 00 00 0f 0f ff"},
    {P::Basic, K::BasicBlueGain, 0, kStd, "81 01 04 44 00 00 00 00 ff"},
    {P::Basic, K::BasicBlueGain, 127, kStd, "81 01 04 44 00 00 07 0f ff"},
    {P::Basic, K::BasicBlueGain, 255, kStd, "81 01 04 44 00 00 0f 0f ff"},
    {P::Basic, K::BasicGainLimit, 0, kStd, "81 01 04 2c 04 ff"},
    {P::Basic, K::BasicGainLimit, 5, kStd, "81 01 04 2c 09 ff"},
    {P::Basic, K::BasicGainLimit, 11, kStd, "81 01 04 2c 0f ff"},
    {P::Basic, K::BasicExpComp, 0, kStd, "81 01 04 3e 03 ff"},
    {P::Basic, K::BasicExpComp, 128, kStd, "81 01 04 4e 00 00 07 0f ff"},
    {P::Basic, K::BasicExpComp, 256, kStd, "81 01 04 4e 00 00 0f 0f ff"},
    {P::Basic, K::BasicShutter, 0, kStd, "81 01 04 4a 00 00 00 00 ff"},
    {P::Basic, K::BasicShutter, 10, kStd, "81 01 04 4a 00 00 00 0a ff"},
    {P::Basic, K::BasicShutter, 21, kStd, "81 01 04 4a 00 00 01 05 ff"},
    {P::Basic, K::BasicIris, 0, kStd, "81 01 04 4b 00 00 00 00 ff"},
    {P::Basic, K::BasicIris, 6, kStd, "81 01 04 4b 00 00 00 0a ff"},
    {P::Basic, K::BasicIris, 13, kStd, "81 01 04 4b 00 00 01 01 ff"},
    {P::Basic, K::BasicGain, 0, kStd, "81 01 04 4c 00 00 00 01 ff"},
    {P::Basic, K::BasicGain, 7, kStd, "81 01 04 4c 00 00 00 08 ff"},
    {P::Basic, K::BasicGain, 14, kStd, "81 01 04 4c 00 00 00 0f ff"},
    {P::Basic, K::BasicBright, 0, kStd, "81 01 04 4d 00 00 00 00 ff"},
    {P::Basic, K::BasicBright, 8, kStd, "81 01 04 4d 00 00 00 0c ff"},
    {P::Basic, K::BasicBright, 17, kStd, "81 01 04 4d 00 00 01 05 ff"},
    {P::Basic, K::BasicNR, 0, kStd, "81 01 04 53 00 ff"},
    {P::Basic, K::BasicNR, 2, kStd, "81 01 04 53 02 ff"},
    {P::Basic, K::BasicNR, 5, kStd, "81 01 04 53 05 ff"},
    {P::Basic, K::BasicAperture, 0, kStd, "81 01 04 42 00 00 00 00 ff"},
    {P::Basic, K::BasicAperture, 7, kStd, "81 01 04 42 00 00 00 07 ff"},
    {P::Basic, K::BasicAperture, 15, kStd, "81 01 04 42 00 00 00 0f ff"},
    // Picture
    {P::Picture, K::NearLimit, 0, kStd, "81 01 04 28 01 00 00 00 ff"},
    {P::Picture, K::NearLimit, 7, kStd, "81 01 04 28 08 00 00 00 ff"},
    {P::Picture, K::NearLimit, 14, kStd, "81 01 04 28 0f 00 00 00 ff"},
    {P::Picture, K::NearLimit, 0, kQLB, "81 01 04 28 02 00 00 00 ff"},
    {P::Picture, K::NearLimit, 3, kQLB, "81 01 04 28 06 00 00 00 ff"},
    {P::Picture, K::NearLimit, 6, kQLB, "81 01 04 28 0d 00 00 00 ff"},
    {P::Picture, K::PictureZoomSpeed, 0, kStd, ""},
    {P::Picture, K::PictureZoomSpeed, 3, kStd, ""},
    {P::Picture, K::PictureZoomSpeed, 7, kStd, ""},
    {P::Picture, K::PictureRedGain, 0, kStd, "81 01 04 43 00 00 00 00 ff"},
    {P::Picture, K::PictureRedGain, 127, kStd, "81 01 04 43 00 00 07 0f ff"},
    {P::Picture, K::PictureRedGain, 255, kStd, "81 01 04 43 00 00 0f 0f ff"},
    {P::Picture, K::PictureBlueGain, 0, kStd, "81 01 04 44 00 00 00 00 ff"},
    {P::Picture, K::PictureBlueGain, 127, kStd, "81 01 04 44 00 00 07 0f ff"},
    {P::Picture, K::PictureBlueGain, 255, kStd, "81 01 04 44 00 00 0f 0f ff"},
    {P::Picture, K::PictureGainLimit, 0, kStd, "81 01 04 2c 04 ff"},
    {P::Picture, K::PictureGainLimit, 5, kStd, "81 01 04 2c 09 ff"},
    {P::Picture, K::PictureGainLimit, 11, kStd, "81 01 04 2c 0f ff"},
    {P::Picture, K::PictureExpComp, 0, kStd, "81 01 04 3e 03 ff"},
    {P::Picture, K::PictureExpComp, 128, kStd, "81 01 04 4e 00 00 07 0f ff"},
    {P::Picture, K::PictureExpComp, 256, kStd, "81 01 04 4e 00 00 0f 0f ff"},
    {P::Picture, K::PictureShutter, 0, kStd, "81 01 04 4a 00 00 00 00 ff"},
    {P::Picture, K::PictureShutter, 10, kStd, "81 01 04 4a 00 00 00 0a ff"},
    {P::Picture, K::PictureShutter, 21, kStd, "81 01 04 4a 00 00 01 05 ff"},
    {P::Picture, K::PictureIris, 0, kStd, "81 01 04 4b 00 00 00 00 ff"},
    {P::Picture, K::PictureIris, 6, kStd, "81 01 04 4b 00 00 00 0a ff"},
    {P::Picture, K::PictureIris, 13, kStd, "81 01 04 4b 00 00 01 01 ff"},
    {P::Picture, K::PictureGain, 0, kStd, "81 01 04 4c 00 00 00 01 ff"},
    {P::Picture, K::PictureGain, 7, kStd, "81 01 04 4c 00 00 00 08 ff"},
    {P::Picture, K::PictureGain, 14, kStd, "81 01 04 4c 00 00 00 0f ff"},
    {P::Picture, K::PictureBright, 0, kStd, "81 01 04 4d 00 00 00 00 ff"},
    {P::Picture, K::PictureBright, 8, kStd, "81 01 04 4d 00 00 00 0c ff"},
    {P::Picture, K::PictureBright, 17, kStd, "81 01 04 4d 00 00 01 05 ff"},
    {P::Picture, K::DayNightThreshold, 0, kStd, "81 01 04 21 00 00 00 00 ff"},
    {P::Picture, K::DayNightThreshold, 14, kStd, "81 01 04 21 00 00 00 0e ff"},
    {P::Picture, K::DayNightThreshold, 28, kStd, "81 01 04 21 00 00 01 0c ff"},
    {P::Picture, K::PictureNR, 0, kStd, "81 01 04 53 00 ff"},
    {P::Picture, K::PictureNR, 2, kStd, "81 01 04 53 02 ff"},
    {P::Picture, K::PictureNR, 5, kStd, "81 01 04 53 05 ff"},
    {P::Picture, K::PictureAperture, 0, kStd, "81 01 04 42 00 00 00 00 ff"},
    {P::Picture, K::PictureAperture, 7, kStd, "81 01 04 42 00 00 00 07 ff"},
    {P::Picture, K::PictureAperture, 15, kStd, "81 01 04 42 00 00 00 0f ff"},
    // Advanced
    {P::Advanced, K::GammaOffset, 0, kStd, "81 01 04 1e 00 00 00 01 01 00 ff"},
    {P::Advanced, K::GammaOffset, 40, kStd, "81 01 04 1e 00 00 00 00 01 08 ff"},
    {P::Advanced, K::GammaOffset, 81, kStd, "81 01 04 1e 00 00 00 00 04 01 ff"},
    {P::Advanced, K::PresetSpeed, 0, kStd, "81 11 04 08 65 ff"},
    {P::Advanced, K::PresetSpeed, 23, kStd, "81 11 04 08 0d ff"},
    {P::Advanced, K::PresetSpeed, 47, kStd, "81 11 04 08 24 ff"},
    {P::Advanced, K::PTMaxSpeed, 0, kStd, "81 11 04 09 00 ff"},
    {P::Advanced, K::PTMaxSpeed, 9, kStd, "81 11 04 09 09 ff"},
    {P::Advanced, K::PTMaxSpeed, 18, kStd, "81 11 04 09 12 ff"},
    {P::Advanced, K::LineVolume, 0, kStd, "81 01 14 02 00 ff"},
    {P::Advanced, K::LineVolume, 16, kStd, "81 01 14 02 10 ff"},
    {P::Advanced, K::LineVolume, 32, kStd, "81 01 14 02 20 ff"},
    {P::Advanced, K::MicVolume, 0, kStd, "81 01 14 03 00 ff"},
    {P::Advanced, K::MicVolume, 16, kStd, "81 01 14 03 10 ff"},
    {P::Advanced, K::MicVolume, 32, kStd, "81 01 14 03 20 ff"},
    // Color
    {P::Color, K::ColorGainMaster, 0, kStd, "81 01 04 1f 49 00 00 00 00 ff"},
    {P::Color, K::ColorGainMaster, 100, kStd, "81 01 04 1f 49 00 00 08 00 ff"},
    {P::Color, K::ColorGainMaster, 200, kStd, "81 01 04 1f 49 00 00 0f 0f ff"},
    {P::Color, K::ColorGainMaster, 0, kPlain, "81 01 04 1f 49 00 00 00 00 ff"},
    {P::Color, K::ColorGainMaster, 7, kPlain, "81 01 04 1f 49 00 00 00 07 ff"},
    {P::Color, K::ColorGainMaster, 14, kPlain, "81 01 04 1f 49 00 00 00 0e ff"},
    {P::Color, K::ColorGainMagenta, 0, kStd, "81 01 04 1f 49 00 01 00 00 ff"},
    {P::Color, K::ColorGainMagenta, 100, kStd, "81 01 04 1f 49 00 01 08 00 ff"},
    {P::Color, K::ColorGainMagenta, 200, kStd, "81 01 04 1f 49 00 01 0f 0f ff"},
    {P::Color, K::ColorGainMagenta, 0, kPlain, "81 01 04 1f 49 00 01 00 00 ff"},
    {P::Color, K::ColorGainMagenta, 7, kPlain, "81 01 04 1f 49 00 01 00 07 ff"},
    {P::Color, K::ColorGainMagenta, 14, kPlain, "81 01 04 1f 49 00 01 00 0e ff"},
    {P::Color, K::ColorGainRed, 0, kStd, "81 01 04 1f 49 00 02 00 00 ff"},
    {P::Color, K::ColorGainRed, 100, kStd, "81 01 04 1f 49 00 02 08 00 ff"},
    {P::Color, K::ColorGainRed, 200, kStd, "81 01 04 1f 49 00 02 0f 0f ff"},
    {P::Color, K::ColorGainRed, 0, kPlain, "81 01 04 1f 49 00 02 00 00 ff"},
    {P::Color, K::ColorGainRed, 7, kPlain, "81 01 04 1f 49 00 02 00 07 ff"},
    {P::Color, K::ColorGainRed, 14, kPlain, "81 01 04 1f 49 00 02 00 0e ff"},
    {P::Color, K::ColorGainYellow, 0, kStd, "81 01 04 1f 49 00 03 00 00 ff"},
    {P::Color, K::ColorGainYellow, 100, kStd, "81 01 04 1f 49 00 03 08 00 ff"},
    {P::Color, K::ColorGainYellow, 200, kStd, "81 01 04 1f 49 00 03 0f 0f ff"},
    {P::Color, K::ColorGainYellow, 0, kPlain, "81 01 04 1f 49 00 03 00 00 ff"},
    {P::Color, K::ColorGainYellow, 7, kPlain, "81 01 04 1f 49 00 03 00 07 ff"},
    {P::Color, K::ColorGainYellow, 14, kPlain, "81 01 04 1f 49 00 03 00 0e ff"},
    {P::Color, K::ColorGainGreen, 0, kStd, "81 01 04 1f 49 00 04 00 00 ff"},
    {P::Color, K::ColorGainGreen, 100, kStd, "81 01 04 1f 49 00 04 08 00 ff"},
    {P::Color, K::ColorGainGreen, 200, kStd, "81 01 04 1f 49 00 04 0f 0f ff"},
    {P::Color, K::ColorGainGreen, 0, kPlain, "81 01 04 1f 49 00 04 00 00 ff"},
    {P::Color, K::ColorGainGreen, 7, kPlain, "81 01 04 1f 49 00 04 00 07 ff"},
    {P::Color, K::ColorGainGreen, 14, kPlain, "81 01 04 1f 49 00 04 00 0e ff"},
    {P::Color, K::ColorGainCyan, 0, kStd, "81 01 04 1f 49 00 05 00 00 ff"},
    {P::Color, K::ColorGainCyan, 100, kStd, "81 01 04 1f 49 00 05 08 00 ff"},
    {P::Color, K::ColorGainCyan, 200, kStd, "81 01 04 1f 49 00 05 0f 0f ff"},
    {P::Color, K::ColorGainCyan, 0, kPlain, "81 01 04 1f 49 00 05 00 00 ff"},
    {P::Color, K::ColorGainCyan, 7, kPlain, "81 01 04 1f 49 00 05 00 07 ff"},
    {P::Color, K::ColorGainCyan, 14, kPlain, "81 01 04 1f 49 00 05 00 0e ff"},
    {P::Color, K::ColorGainBlue, 0, kStd, "81 01 04 1f 49 00 06 00 00 ff"},
    {P::Color, K::ColorGainBlue, 100, kStd, "81 01 04 1f 49 00 06 08 00 ff"},
    {P::Color, K::ColorGainBlue, 200, kStd, "81 01 04 1f 49 00 06 0f 0f ff"},
    {P::Color, K::ColorGainBlue, 0, kPlain, "81 01 04 1f 49 00 06 00 00 ff"},
    {P::Color, K::ColorGainBlue, 7, kPlain, "81 01 04 1f 49 00 06 00 07 ff"},
    {P::Color, K::ColorGainBlue, 14, kPlain, "81 01 04 1f 49 00 06 00 0e ff"},
    {P::Color, K::ColorHueMaster, 0, kStd, "81 01 04 1f 4f 00 00 00 00 ff"},
    {P::Color, K::ColorHueMaster, 127, kStd, "81 01 04 1f 4f 00 00 07 0f ff"},
    {P::Color, K::ColorHueMaster, 255, kStd, "81 01 04 1f 4f 00 00 0f 0f ff"},
    {P::Color, K::ColorHueMaster, 0, kPlain, "81 01 04 1f 4f 00 00 00 00 ff"},
    {P::Color, K::ColorHueMaster, 7, kPlain, "81 01 04 1f 4f 00 00 00 07 ff"},
    {P::Color, K::ColorHueMaster, 14, kPlain, "81 01 04 1f 4f 00 00 00 0e ff"},
    {P::Color, K::ColorHueMagenta, 0, kStd, "81 01 04 1f 4f 00 01 00 00 ff"},
    {P::Color, K::ColorHueMagenta, 127, kStd, "81 01 04 1f 4f 00 01 07 0f ff"},
    {P::Color, K::ColorHueMagenta, 255, kStd, "81 01 04 1f 4f 00 01 0f 0f ff"},
    {P::Color, K::ColorHueMagenta, 0, kPlain, "81 01 04 1f 4f 00 01 00 00 ff"},
    {P::Color, K::ColorHueMagenta, 7, kPlain, "81 01 04 1f 4f 00 01 00 07 ff"},
    {P::Color, K::ColorHueMagenta, 14, kPlain, "81 01 04 1f 4f 00 01 00 0e ff"},
    {P::Color, K::ColorHueRed, 0, kStd, "81 01 04 1f 4f 00 02 00 00 ff"},
    {P::Color, K::ColorHueRed, 127, kStd, "81 01 04 1f 4f 00 02 07 0f ff"},
    {P::Color, K::ColorHueRed, 255, kStd, "81 01 04 1f 4f 00 02 0f 0f ff"},
    {P::Color, K::ColorHueRed, 0, kPlain, "81 01 04 1f 4f 00 02 00 00 ff"},
    {P::Color, K::ColorHueRed, 7, kPlain, "81 01 04 1f 4f 00 02 00 07 ff"},
    {P::Color, K::ColorHueRed, 14, kPlain, "81 01 04 1f 4f 00 02 00 0e ff"},
    {P::Color, K::ColorHueYellow, 0, kStd, "81 01 04 1f 4f 00 03 00 00 ff"},
    {P::Color, K::ColorHueYellow, 127, kStd, "81 01 04 1f 4f 00 03 07 0f ff"},
    {P::Color, K::ColorHueYellow, 255, kStd, "81 01 04 1f 4f 00 03 0f 0f ff"},
    {P::Color, K::ColorHueYellow, 0, kPlain, "81 01 04 1f 4f 00 03 00 00 ff"},
    {P::Color, K::ColorHueYellow, 7, kPlain, "81 01 04 1f 4f 00 03 00 07 ff"},
    {P::Color, K::ColorHueYellow, 14, kPlain, "81 01 04 1f 4f 00 03 00 0e ff"},
    {P::Color, K::ColorHueGreen, 0, kStd, "81 01 04 1f 4f 00 04 00 00 ff"},
    {P::Color, K::ColorHueGreen, 127, kStd, "81 01 04 1f 4f 00 04 07 0f ff"},
    {P::Color, K::ColorHueGreen, 255, kStd, "81 01 04 1f 4f 00 04 0f 0f ff"},
    {P::Color, K::ColorHueGreen, 0, kPlain, "81 01 04 1f 4f 00 04 00 00 ff"},
    {P::Color, K::ColorHueGreen, 7, kPlain, "81 01 04 1f 4f 00 04 00 07 ff"},
    {P::Color, K::ColorHueGreen, 14, kPlain, "81 01 04 1f 4f 00 04 00 0e ff"},
    {P::Color, K::ColorHueCyan, 0, kStd, "81 01 04 1f 4f 00 05 00 00 ff"},
    {P::Color, K::ColorHueCyan, 127, kStd, "81 01 04 1f 4f 00 05 07 0f ff"},
    {P::Color, K::ColorHueCyan, 255, kStd, "81 01 04 1f 4f 00 05 0f 0f ff"},
    {P::Color, K::ColorHueCyan, 0, kPlain, "81 01 04 1f 4f 00 05 00 00 ff"},
    {P::Color, K::ColorHueCyan, 7, kPlain, "81 01 04 1f 4f 00 05 00 07 ff"},
    {P::Color, K::ColorHueCyan, 14, kPlain, "81 01 04 1f 4f 00 05 00 0e ff"},
    {P::Color, K::ColorHueBlue, 0, kStd, "81 01 04 1f 4f 00 06 00 00 ff"},
    {P::Color, K::ColorHueBlue, 127, kStd, "81 01 04 1f 4f 00 06 07 0f ff"},
    {P::Color, K::ColorHueBlue, 255, kStd, "81 01 04 1f 4f 00 06 0f 0f ff"},
    {P::Color, K::ColorHueBlue, 0, kPlain, "81 01 04 1f 4f 00 06 00 00 ff"},
    {P::Color, K::ColorHueBlue, 7, kPlain, "81 01 04 1f 4f 00 06 00 07 ff"},
    {P::Color, K::ColorHueBlue, 14, kPlain, "81 01 04 1f 4f 00 06 00 0e ff"},
};

// Every choice of every toggle and combo row.
const Case kChoiceCases[] = {
    // Basic
    {P::Basic, K::BasicImageFlip, 0, kStd, "81 01 04 66 02 ff"},
    {P::Basic, K::BasicImageFlip, 1, kStd, "81 01 04 66 03 ff"},
    {P::Basic, K::BasicDirection, 0, kStd, "81 01 16 07 02 ff"},
    {P::Basic, K::BasicDirection, 1, kStd, "81 01 16 07 03 ff"},
    {P::Basic, K::BasicFocusMode, 0, kStd, "81 01 04 38 02 ff"},
    {P::Basic, K::BasicFocusMode, 1, kStd, "81 01 04 38 03 ff"},
    {P::Basic, K::BasicFocusMode, 2, kStd, "81 01 04 38 22 ff"},
    {P::Basic, K::BasicDZoom, 0, kStd, "81 01 04 06 02 ff"},
    {P::Basic, K::BasicDZoom, 1, kStd, "81 01 04 06 03 ff"},
    {P::Basic, K::BasicWBMode, 0, kStd, "81 01 04 35 00 ff"},
    {P::Basic, K::BasicWBMode, 1, kStd, "81 01 04 35 09 ff"},
    {P::Basic, K::BasicWBMode, 2, kStd, "81 01 04 35 08 ff"},
    {P::Basic, K::BasicWBMode, 3, kStd, "81 01 04 35 07 ff"},
    {P::Basic, K::BasicWBMode, 4, kStd, "81 01 04 35 06 ff"},
    {P::Basic, K::BasicWBMode, 5, kStd, "81 01 04 35 05 ff"},
    {P::Basic, K::BasicWBMode, 6, kStd, "81 01 04 35 04 ff"},
    {P::Basic, K::BasicWBMode, 7, kStd, "81 01 04 35 03 ff"},
    {P::Basic, K::BasicWBMode, 8, kStd, "81 01 04 35 02 ff"},
    {P::Basic, K::BasicWBMode, 9, kStd, "81 01 04 35 01 ff"},
    {P::Basic, K::BasicExposureMode, 0, kStd, "81 01 04 39 00 ff"},
    {P::Basic, K::BasicExposureMode, 1, kStd, "81 01 04 39 0d ff"},
    {P::Basic, K::BasicExposureMode, 2, kStd, "81 01 04 39 0a ff"},
    {P::Basic, K::BasicExposureMode, 3, kStd, "81 01 04 39 0b ff"},
    {P::Basic, K::BasicExposureMode, 4, kStd, "81 01 04 39 03 ff"},
    {P::Basic, K::BasicTally, 0, kStd, "81 01 7e 01 0a 01 05 ff"},
    {P::Basic, K::BasicTally, 1, kStd, "81 01 7e 01 0a 01 0f ff"},
    {P::Basic, K::BasicTally, 2, kStd, "81 01 7e 01 0a 01 00 ff"},
    {P::Basic, K::Display, 0, kStd, "81 01 14 05 00 ff"},
    {P::Basic, K::Display, 1, kStd, "81 01 14 05 02 ff"},
    {P::Basic, K::Display, 2, kStd, "81 01 14 05 03 ff"},
    // Picture
    {P::Picture, K::PictureFocusMode, 0, kStd, "81 01 04 38 02 ff"},
    {P::Picture, K::PictureFocusMode, 1, kStd, "81 01 04 38 03 ff"},
    {P::Picture, K::PictureFocusMode, 2, kStd, "81 01 04 38 22 ff"},
    {P::Picture, K::PictureDZoom, 0, kStd, "81 01 04 06 02 ff"},
    {P::Picture, K::PictureDZoom, 1, kStd, "81 01 04 06 03 ff"},
    {P::Picture, K::PictureWBMode, 0, kStd, "81 01 04 35 00 ff"},
    {P::Picture, K::PictureWBMode, 1, kStd, "81 01 04 35 09 ff"},
    {P::Picture, K::PictureWBMode, 2, kStd, "81 01 04 35 08 ff"},
    {P::Picture, K::PictureWBMode, 3, kStd, "81 01 04 35 07 ff"},
    {P::Picture, K::PictureWBMode, 4, kStd, "81 01 04 35 06 ff"},
    {P::Picture, K::PictureWBMode, 5, kStd, "81 01 04 35 05 ff"},
    {P::Picture, K::PictureWBMode, 6, kStd, "81 01 04 35 04 ff"},
    {P::Picture, K::PictureWBMode, 7, kStd, "81 01 04 35 03 ff"},
    {P::Picture, K::PictureWBMode, 8, kStd, "81 01 04 35 02 ff"},
    {P::Picture, K::PictureWBMode, 9, kStd, "81 01 04 35 01 ff"},
    {P::Picture, K::PictureExposureMode, 0, kStd, "81 01 04 39 00 ff"},
    {P::Picture, K::PictureExposureMode, 1, kStd, "81 01 04 39 0d ff"},
    {P::Picture, K::PictureExposureMode, 2, kStd, "81 01 04 39 0a ff"},
    {P::Picture, K::PictureExposureMode, 3, kStd, "81 01 04 39 0b ff"},
    {P::Picture, K::PictureExposureMode, 4, kStd, "81 01 04 39 03 ff"},
    {P::Picture, K::SlowShutter, 0, kStd, "81 01 04 5a 02 ff"},
    {P::Picture, K::SlowShutter, 1, kStd, "81 01 04 5a 03 ff"},
    {P::Picture, K::BLC, 0, kStd, "81 01 04 33 02 ff"},
    {P::Picture, K::BLC, 1, kStd, "81 01 04 33 03 ff"},
    {P::Picture, K::WDR, 0, kStd, "81 01 04 3d 06 ff"},
    {P::Picture, K::WDR, 1, kStd, "81 01 04 3d 03 ff"},
    {P::Picture, K::HRMode, 0, kStd, "81 01 04 52 02 ff"},
    {P::Picture, K::HRMode, 1, kStd, "81 01 04 52 03 ff"},
    {P::Picture, K::Stabilizer, 0, kStd, "81 01 04 34 03 ff"},
    {P::Picture, K::Stabilizer, 1, kStd, "81 01 04 34 02 ff"},
    {P::Picture, K::Stabilizer, 2, kStd, "81 01 04 34 00 ff"},
    {P::Picture, K::DayNight, 0, kStd, "81 01 04 01 03 ff"},
    {P::Picture, K::DayNight, 1, kStd, "81 01 04 01 02 ff"},
    {P::Picture, K::DayNight, 2, kStd, "81 01 04 51 02 ff"},
    {P::Picture, K::PictureImageFlip, 0, kStd, "81 01 04 66 02 ff"},
    {P::Picture, K::PictureImageFlip, 1, kStd, "81 01 04 66 03 ff"},
    {P::Picture, K::Defog, 0, kStd, "81 01 04 37 03 00 ff"},
    {P::Picture, K::Defog, 1, kStd, "81 01 04 37 02 01 ff"},
    {P::Picture, K::Defog, 2, kStd, "81 01 04 37 02 02 ff"},
    {P::Picture, K::Defog, 3, kStd, "81 01 04 37 02 03 ff"},
    {P::Picture, K::PictureEffect, 0, kStd, "81 01 04 63 00 ff"},
    {P::Picture, K::PictureEffect, 1, kStd, "81 01 04 63 02 ff"},
    {P::Picture, K::PictureEffect, 2, kStd, "81 01 04 63 04 ff"},
    {P::Picture, K::HighSensitivity, 0, kStd, "81 01 04 5e 02 ff"},
    {P::Picture, K::HighSensitivity, 1, kStd, "81 01 04 5e 03 ff"},
    {P::Picture, K::GammaMode, 0, kStd, "81 01 04 5b 00 ff"},
    {P::Picture, K::GammaMode, 1, kStd, "81 01 04 5b 01 ff"},
    {P::Picture, K::FreezeInPreset, 0, kStd, "81 01 14 06 02 ff"},
    {P::Picture, K::FreezeInPreset, 1, kStd, "81 01 14 06 03 ff"},
    // Advanced
    {P::Advanced, K::ChromaSuppress, 0, kStd, "81 01 04 5f 00 ff"},
    {P::Advanced, K::ChromaSuppress, 1, kStd, "81 01 04 5f 01 ff"},
    {P::Advanced, K::ChromaSuppress, 2, kStd, "81 01 04 5f 02 ff"},
    {P::Advanced, K::ChromaSuppress, 3, kStd, "81 01 04 5f 03 ff"},
    {P::Advanced, K::ActionLock, 0, kStd, "81 01 16 08 02 ff"},
    {P::Advanced, K::ActionLock, 1, kStd, "81 01 16 08 03 ff"},
    {P::Advanced, K::PowerUpAction, 0, kStd, "81 11 04 07 03 ff"},
    {P::Advanced, K::PowerUpAction, 1, kStd, "81 11 04 07 02 ff"},
    {P::Advanced, K::PowerUpAction, 2, kStd, "81 11 04 07 01 ff"},
    {P::Advanced, K::PowerUpAction, 3, kStd, "81 11 04 07 00 ff"},
    {P::Advanced, K::SmartFlip, 0, kStd, "81 11 04 06 02 ff"},
    {P::Advanced, K::SmartFlip, 1, kStd, "81 11 04 06 03 ff"},
    {P::Advanced, K::AdvancedDirection, 0, kStd, "81 01 16 07 02 ff"},
    {P::Advanced, K::AdvancedDirection, 1, kStd, "81 01 16 07 03 ff"},
    {P::Advanced, K::PTWithZoom, 0, kStd, "81 01 16 00 02 ff"},
    {P::Advanced, K::PTWithZoom, 1, kStd, "81 01 16 00 03 ff"},
    {P::Advanced, K::Acceleration, 0, kStd, "81 01 16 09 00 ff"},
    {P::Advanced, K::Acceleration, 1, kStd, "81 01 16 09 01 ff"},
    {P::Advanced, K::Acceleration, 2, kStd, "81 01 16 09 02 ff"},
    {P::Advanced, K::AudioInput, 0, kStd, "81 01 14 01 00 ff"},
    {P::Advanced, K::AudioInput, 1, kStd, "81 01 14 01 01 ff"},
    {P::Advanced, K::AudioInput, 2, kStd, "81 01 14 01 02 ff"},
    {P::Advanced, K::AdvancedTally, 0, kStd, "81 01 7e 01 0a 01 05 ff"},
    {P::Advanced, K::AdvancedTally, 1, kStd, "81 01 7e 01 0a 01 0f ff"},
    {P::Advanced, K::AdvancedTally, 2, kStd, "81 01 7e 01 0a 01 00 ff"},
};

// The names are indexed by the page's enum value, so their order has to follow ControlPage; a page
// added there needs its name at the same place here.
const char* PageName(ControlPage p)
{
    static const char* names[] = {"Basic", "Picture", "Advanced", "Color", "WriteBack"};
    return names[static_cast<int>(p)];
}

// Finds the row for a page and key. A missing row is recorded as a failure, and the empty static
// row is returned in its place, so the caller gets a valid reference and goes on without reading
// through null.
const ControlRow& Row(ControlPage page, ControlKey key)
{
    const ControlRow* row = FindControlRow(page, key);
    EXPECT_NE(row, nullptr) << PageName(page) << " " << static_cast<int>(key);
    static const ControlRow none{};
    return row ? *row : none;
}

// Feeds a reply, written as hex, to one read-back slot of a row and lets it fill settings. The
// argument which picks the slot for rows with several inquiries: white balance has the mode in 0,
// the red gain in 1 and the blue gain in 2.
std::string Reply(const ControlRow& row, const char* hex, MyCameraSettings& settings, int which = 0)
{
    std::vector<unsigned char> msg;
    std::string error;
    EXPECT_TRUE(ParseHexBytes(hex, msg, error)) << hex;
    const bool ok = ControlApplyReadBack(row.readBack[which], msg.data(), static_cast<int>(msg.size()), settings);
    return ok ? "ok" : "refused";
}

} // namespace

TEST(ControlTable, EverySliderRowSendsTheCatalogueBytesAtItsEndsAndMiddle)
{
    std::set<std::pair<int, int>> covered;
    // Each case runs the path of a moved slider: position to value, value to commands, commands to
    // bytes, and then value back to position.
    for (const Case& c : kSliderCases) {
        const ControlRow& row = Row(c.page, c.key);
        const MyCameraInfo current = Record();
        // The value is what the camera gets, and it is often not the position. Exposure
        // compensation at position 0 is -1 (off) and at 128 is 127, bytes 07 0f; gamma offset at 0
        // is -16 and at 81 is 65, bytes 04 01; iris at 6 is 10.
        const int value = ControlValueOfPosition(row, c.position, c.context);
        EXPECT_EQ(Bytes(ControlCommandsFor(row, value, current, c.context)), c.bytes)
            << PageName(c.page) << " " << row.label << " at " << c.position;
        // The value is shown at the position it came from (drive speeds: 0 is sent as 1).
        int shown = -1;
        // shown starts at -1, so a call that claims success without storing a position is caught
        // by the comparison that follows.
        EXPECT_TRUE(ControlPositionOfValue(row, value, c.context, shown)) << row.label << " " << value;
        if (row.mapping != ControlMapping::DriveSpeed) {
            EXPECT_EQ(shown, c.position) << row.label;
        }
        EXPECT_LE(c.position, ControlMaximum(row, c.context)) << row.label;
        covered.insert({static_cast<int>(c.page), static_cast<int>(c.key)});
    }
    // The second half looks for gaps: each Slider, SliderSteps and Local row of the control table
    // must have turned up among the cases, so a row added there without a case fails here. The
    // pair leaves out position and context, so one case is enough to satisfy it.
    int count = 0;
    const ControlRow* rows = ControlRows(&count);
    for (int i = 0; i < count; ++i) {
        const ControlRow& r = rows[i];
        if (r.kind == ControlKind::Slider || r.kind == ControlKind::SliderSteps || r.kind == ControlKind::Local) {
            EXPECT_TRUE(covered.count({static_cast<int>(r.page), static_cast<int>(r.key)}))
                << PageName(r.page) << " " << r.label;
        }
    }
}

TEST(ControlTable, EveryChoiceOfEveryToggleAndComboSendsItsCatalogueBytes)
{
    std::set<std::pair<int, int>> covered;
    for (const Case& c : kChoiceCases) {
        const ControlRow& row = Row(c.page, c.key);
        // This has to stop the test when it fails, since the next statement reads the choices at
        // that position.
        ASSERT_LT(c.position, row.choiceCount) << row.label;
        const ControlChoice& choice = row.choices[c.position];
        const MyCameraInfo current = Record();
        EXPECT_EQ(Bytes(ControlCommandsFor(row, choice.value, current, c.context)), c.bytes)
            << PageName(c.page) << " " << row.label << " " << choice.text;
        // Value, choice and text map into each other.
        EXPECT_EQ(ControlChoiceOf(row, choice.value), c.position) << row.label;
        // A text or value used twice in one row would break these checks, as two positions cannot
        // both be the answer for it.
        EXPECT_EQ(ControlChoiceByText(row, choice.text), c.position) << row.label;
        EXPECT_EQ(ControlValueText(row, choice.value, c.context), choice.text) << row.label;
        // Key and choice are packed into one number, key * 100 + position, so choice 2 of key 7 is
        // 702. This stays unambiguous while a row has no more than 100 choices.
        covered.insert({static_cast<int>(c.page), static_cast<int>(c.key) * 100 + c.position});
    }
    int count = 0;
    const ControlRow* rows = ControlRows(&count);
    for (int i = 0; i < count; ++i) {
        const ControlRow& r = rows[i];
        if (r.kind != ControlKind::Toggle && r.kind != ControlKind::Choice)
            continue;
        // A toggle is a row with exactly two choices; a Choice row with two, or a toggle with
        // three, fails.
        EXPECT_EQ(r.kind == ControlKind::Toggle, r.choiceCount == 2) << r.label;
        // Unlike the slider check, this asks for a case for each single choice, so a new entry in
        // a combo row needs its line in kChoiceCases.
        for (int k = 0; k < r.choiceCount; ++k)
            EXPECT_TRUE(covered.count({static_cast<int>(r.page), static_cast<int>(r.key) * 100 + k}))
                << PageName(r.page) << " " << r.label << " " << r.choices[k].text;
    }
}

TEST(ControlTable, JogsDriveAtTheirSpeedAndStopWhenReleasedStepButtonsNudge)
{
    const ControlRow& focus = Row(P::Basic, K::FocusJog);
    const ControlRow& zoom = Row(P::Basic, K::ZoomJog);
    // One jog position, and whether the jog has been let go. In the last data byte the high digit
    // is the direction (focus 3 near and 2 far, zoom 2 tele and 3 wide) and the low digit the
    // speed, 4 here; 00 stops the drive.
    struct Jog {
        const ControlRow* row;
        int position;
        bool released;
        const char* bytes;
    } jogs[] = {
        {&focus, 0, false, "81 01 04 08 34 ff"},                                         // near, speed 4
        {&focus, 1, false, "81 01 04 08 34 ff"},                                         // the centre drives near
        {&focus, 2, false, "81 01 04 08 24 ff"},                                         // far
        {&focus, 1, true, "81 01 04 08 00 ff"},  {&zoom, 0, false, "81 01 04 07 24 ff"}, // tele
        {&zoom, 1, false, "81 01 04 07 24 ff"},  {&zoom, 2, false, "81 01 04 07 34 ff"}, // wide
        {&zoom, 1, true, "81 01 04 07 00 ff"},
    };
    // The centre, position 1, drives like position 0 while the jog is held and sends the stop once
    // it is released. It is the released flag that stops the drive, not the return to the centre.
    for (const Jog& j : jogs)
        EXPECT_EQ(Bytes({ControlJogCommand(*j.row, j.position, 2, 4, j.released)}), j.bytes)
            << j.row->label << " at " << j.position;

    // A focus step is a drive and a stop in one list. The order matters: without the stop after it
    // the lens would keep moving. The low digit 0 in 20 and 30 is the slowest speed.
    EXPECT_EQ(Bytes(ControlStepCommands(focus, true, 0)), "81 01 04 08 20 ff | 81 01 04 08 00 ff");
    EXPECT_EQ(Bytes(ControlStepCommands(focus, false, 0)), "81 01 04 08 30 ff | 81 01 04 08 00 ff");
    const ControlRow& red = Row(P::Basic, K::BasicRedGain);
    const ControlRow& blue = Row(P::Basic, K::BasicBlueGain);
    // The gains have a step command of their own, 02 for up and 03 for down, so one message is
    // enough and no stop follows. The last argument is the present gain; it serves to notice the
    // ends of the range, 0 and 255, where a further step sends nothing.
    EXPECT_EQ(Bytes(ControlStepCommands(red, true, 100)), "81 01 04 03 02 ff");
    EXPECT_EQ(Bytes(ControlStepCommands(red, false, 100)), "81 01 04 03 03 ff");
    EXPECT_EQ(Bytes(ControlStepCommands(blue, true, 254)), "81 01 04 04 02 ff");
    EXPECT_EQ(Bytes(ControlStepCommands(blue, false, 1)), "81 01 04 04 03 ff");
    EXPECT_EQ(Bytes(ControlStepCommands(red, true, 255)), "") << "R GAIN > at 255 sends nothing";
    EXPECT_EQ(Bytes(ControlStepCommands(blue, false, 0)), "");
    // The step message carries no number, so the gain to expect after it is worked out separately:
    // 100 becomes 101 or 99.
    EXPECT_EQ(ControlStepValue(red, true, 100), 101);
    EXPECT_EQ(ControlStepValue(red, false, 100), 99);
}

TEST(ControlTable, CommandsFollowWhatTheCameraHoldsNow)
{
    MyCameraInfo off = Record();
    // -1 marks compensation as off. The commands depend on this record and not on the value alone,
    // so a level takes one message while compensation is on and two while it is off.
    off.m_nExpComp = -1;
    const ControlRow& comp = Row(P::Basic, K::BasicExpComp);
    // Compensation off: moving to 129 turns it on first, then sets 128 ("0.0dB").
    EXPECT_EQ(Bytes(ControlCommandsFor(comp, 128, off, kStd)), "81 01 04 3e 02 ff | 81 01 04 4e 00 00 08 00 ff");
    // The texts fit (value - 128) / 5: 128 is 0.0dB, 0 is -25.6dB and 255 is 25.4dB.
    EXPECT_EQ(ControlValueText(comp, 128, kStd), "0.0dB");
    // Switching off needs no level, so -1 gives one message even with compensation on in the
    // record.
    EXPECT_EQ(Bytes(ControlCommandsFor(comp, -1, Record(), kStd)), "81 01 04 3e 03 ff");

    MyCameraInfo automatic = Record();
    // Automatic switching and the day or night value are separate members. While the flag is set,
    // ControlGet answers 0, shown as AUTO, and the stored 3 is hidden but not lost.
    automatic.m_bDayNightAuto = true;
    automatic.m_nDayNight = 3;
    const ControlRow& dayNight = Row(P::Picture, K::DayNight);
    EXPECT_EQ(ControlGet(dayNight, automatic), 0);
    EXPECT_EQ(ControlValueText(dayNight, ControlGet(dayNight, automatic), kStd), "AUTO");
    // A manual choice ends the automatic switching first.
    EXPECT_EQ(Bytes(ControlCommandsFor(dayNight, 3, automatic, kStd)), "81 01 04 51 03 ff | 81 01 04 01 03 ff");
    EXPECT_EQ(Bytes(ControlCommandsFor(dayNight, 0, automatic, kStd)), "81 01 04 51 02 ff");
    MyCameraSettings s = automatic;
    // Setting 2 clears the flag and stores 2. Setting 0 afterwards sets the flag but leaves the
    // stored 2 alone, so the 0 that means AUTO does not get into m_nDayNight.
    ControlSet(dayNight, s, 2);
    EXPECT_FALSE(s.m_bDayNightAuto);
    EXPECT_EQ(s.m_nDayNight, 2);
    ControlSet(dayNight, s, 0);
    EXPECT_TRUE(s.m_bDayNightAuto);
    EXPECT_EQ(s.m_nDayNight, 2);

    // A value no choice stands for cannot be sent.
    EXPECT_EQ(Bytes(ControlCommandsFor(Row(P::Basic, K::BasicWBMode), 12, Record(), kStd)), "");
    EXPECT_EQ(Bytes(ControlCommandsFor(Row(P::Advanced, K::AdvancedTally), 7, Record(), kStd)), "");
}

TEST(ControlTable, ValuesShowTheLabelsOfTheValueTablesAndComeBack)
{
    // A slider row with the label list it has to show, one label per position, and some values
    // that fall outside the list. The near limit has an entry for both lens kinds, since they use
    // lists of different length, 15 and 7.
    struct Table {
        ControlPage page;
        ControlKey key;
        ControlContext context;
        const wxString* labels;
        int count;
        std::vector<int> outside; // values read from a camera that no label stands for
    } tables[] = {
        {P::Basic, K::BasicShutter, kStd, table_shutter_speed5994, 22, {22, 25, -1}},
        {P::Picture, K::PictureShutter, kStd, table_shutter_speed5994, 22, {22, 31}},
        {P::Basic, K::BasicIris, kStd, table_iris, 14, {1, 4, 18}},
        {P::Picture, K::PictureIris, kStd, table_iris, 14, {2, 30}},
        {P::Basic, K::BasicGain, kStd, table_exposure_gain, 15, {0, 16}},
        {P::Picture, K::PictureGain, kStd, table_exposure_gain, 15, {0, 17}},
        {P::Basic, K::BasicGainLimit, kStd, table_exposure_gain_limit, 12, {3, 16}},
        {P::Picture, K::PictureGainLimit, kStd, table_exposure_gain_limit, 12, {0, 16}},
        {P::Picture, K::NearLimit, kStd, table_near_limit, 15, {0, 16}},
        {P::Picture, K::NearLimit, kQLB, table_near_limit_QLB, 7, {1, 5, 7, 9, 10, 11, 14}},
    };
    for (const Table& t : tables) {
        const ControlRow& row = Row(t.page, t.key);
        // The slider must end on the last label. A failure stops the test here, so the loop does
        // not ask about positions the slider lacks.
        ASSERT_EQ(ControlMaximum(row, t.context), t.count - 1) << row.label;
        for (int p = 0; p < t.count; ++p) {
            // The labels are indexed by position and not by value. Gain position 0 is value 1 and
            // shows the first label; gain value 0 has no label and belongs to the outside list.
            const int value = ControlValueOfPosition(row, p, t.context);
            EXPECT_EQ(ControlValueText(row, value, t.context), t.labels[p]) << row.label << " " << p;
            int back = -1;
            EXPECT_TRUE(ControlPositionOfValue(row, value, t.context, back)) << row.label << " " << value;
            EXPECT_EQ(back, p) << row.label << " " << value;
        }
        // Gaps inside the range count as outside as well. A camera may report 4 for the iris,
        // which lies between the labelled 0 and 5; the slider has no place for it and the box
        // shows "(4)".
        for (int value : t.outside) {
            int back = -1;
            EXPECT_FALSE(ControlPositionOfValue(row, value, t.context, back)) << row.label << " " << value;
            EXPECT_EQ(ControlValueText(row, value, t.context), wxString::Format("(%d)", value))
                << row.label << ": the raw value, never another value's label";
        }
    }
    // Values whose labels are the table's own order: white balance modes and the stabiliser.
    const ControlRow& wb = Row(P::Basic, K::BasicWBMode);
    // The white balance labels are indexed by value, while the choices are listed in another
    // order: choice 1 sends 9. Comparing by value catches a mix-up of the two orders.
    for (int v = 0; v < 10; ++v)
        EXPECT_EQ(ControlValueText(wb, v, kStd), table_WB_mode[v]);
    const ControlRow& stabilizer = Row(P::Picture, K::Stabilizer);
    for (int v : {0, 2, 3})
        EXPECT_EQ(ControlValueText(stabilizer, v, kStd), table_stabilizer[v]);
    EXPECT_EQ(ControlValueText(wb, 12, kStd), "(12)");

    // The preset speed: the first entry of a value; 33 sits at 43 and 44.
    const ControlRow& preset = Row(P::Advanced, K::PresetSpeed);
    // Positions map to the table's entries, which are not in numeric order: position 0 is 101, 23
    // is 13 and 47 is 36. Going back, the first matching entry wins, so position 44 returns as 43.
    for (int p = 0; p < 48; ++p) {
        int back = -1;
        EXPECT_EQ(ControlValueOfPosition(preset, p, kStd), table_preset_speed[p]);
        ASSERT_TRUE(ControlPositionOfValue(preset, table_preset_speed[p], kStd, back));
        EXPECT_EQ(back, p == 44 ? 43 : p);
    }
    // The first number of each pair is a position, turned into a value through the table. A label
    // can repeat: 9 and 10 both read "10/sec" although their values differ, while 43 and 44 share
    // one value as well as the label.
    const std::pair<int, const char*> speeds[] = {{0, "1/sec"},    {9, "10/sec"},   {10, "10/sec"},
                                                  {11, "20/sec"},  {12, "25/sec"},  {13, "30/sec"},
                                                  {43, "330/sec"}, {44, "330/sec"}, {47, "360/sec"}};
    for (const auto& s : speeds)
        EXPECT_EQ(ControlValueText(preset, table_preset_speed[s.first], kStd), s.second) << s.first;
    int none = -1;
    EXPECT_FALSE(ControlPositionOfValue(preset, 50, kStd, none));
    EXPECT_EQ(ControlValueText(preset, 50, kStd), "(50)");

    // One value and the text its box shows. Rows differ in how they treat a value the slider
    // cannot reach: line volume 40 is past the end at 32 and still reads "40", while bright 3
    // falls in a gap and reads "(3)".
    struct Text {
        ControlPage page;
        ControlKey key;
        ControlContext context;
        int value;
        const char* text;
    } texts[] = {
        {P::Basic, K::BasicIris, kStd, 0, "CLOSE"},
        {P::Basic, K::BasicIris, kStd, 5, "F14"},
        {P::Basic, K::BasicExpComp, kStd, -1, "OFF"},
        {P::Basic, K::BasicExpComp, kStd, 0, "-25.6dB"},
        {P::Basic, K::BasicExpComp, kStd, 255, "25.4dB"},
        {P::Basic, K::BasicExpComp, kStd, 300, "(300)"},
        {P::Basic, K::BasicNR, kStd, 0, "OFF"},
        {P::Basic, K::BasicNR, kStd, 3, "3"},
        {P::Basic, K::BasicBright, kStd, 0, "0"},
        {P::Basic, K::BasicBright, kStd, 5, "1"},
        {P::Basic, K::BasicBright, kStd, 21, "17"},
        {P::Basic, K::BasicBright, kStd, 3, "(3)"},
        {P::Advanced, K::PTMaxSpeed, kStd, 0, "5/sec"},
        {P::Advanced, K::PTMaxSpeed, kStd, 18, "180/sec"},
        {P::Advanced, K::GammaOffset, kStd, -16, "-16"},
        {P::Advanced, K::GammaOffset, kStd, 65, "65"},
        {P::Advanced, K::LineVolume, kStd, 40, "40"},
        {P::Color, K::ColorGainMaster, kStd, 128, "100"},
        {P::Color, K::ColorGainMaster, kStd, 255, "200"},
        {P::Color, K::ColorGainMaster, kStd, 64, "50"},
        {P::Color, K::ColorGainMaster, kPlain, 7, "100"},
        {P::Color, K::ColorGainMaster, kPlain, 14, "200"},
        {P::Color, K::ColorHueMaster, kStd, 0, "-128"},
        {P::Color, K::ColorHueMaster, kPlain, 7, "0"},
        {P::Color, K::ColorGainMaster, kPlain, 20, "(20)"},
        {P::Picture, K::NearLimit, kQLB, 2, "Over Inf"},
    };
    // The bright label is the position, not the value: 5 reads "1" and 21 reads "17". With
    // per-colour control the gain text runs to 200 over the values up to 255, so 128 is 128 * 200
    // / 255 = 100.4 and reads "100"; without that control the middle value 7 reads "100".
    for (const Text& t : texts)
        EXPECT_EQ(ControlValueText(Row(t.page, t.key), t.value, t.context), t.text)
            << PageName(t.page) << " " << Row(t.page, t.key).label << " " << t.value;

    // Colour gains with per-colour control: position 100 is 128 and back, 50 is 64, 199 is 254.
    const ControlRow& master = Row(P::Color, K::ColorGainMaster);
    // The numbers fit position * 255 / 200, rounded: 100 gives 127.5 and becomes 128, 199 gives
    // 253.7 and becomes 254. The rounding has to suit both directions, or a slider would shift
    // when its own value is read back.
    EXPECT_EQ(ControlValueOfPosition(master, 100, kStd), 128);
    EXPECT_EQ(ControlValueOfPosition(master, 50, kStd), 64);
    EXPECT_EQ(ControlValueOfPosition(master, 199, kStd), 254);
    int p = -1;
    EXPECT_TRUE(ControlPositionOfValue(master, 128, kStd, p));
    EXPECT_EQ(p, 100);
    // A gamma offset outside the slider's range leaves the slider, the box shows it.
    EXPECT_FALSE(ControlPositionOfValue(Row(P::Advanced, K::GammaOffset), -20, kStd, p));
    EXPECT_FALSE(ControlPositionOfValue(Row(P::Advanced, K::LineVolume), 40, kStd, p));
}

TEST(ControlTable, ReadBackRepliesFillTheirMembersAndOthersAreRefused)
{
    // The replies go into one record, so later checks also see what earlier replies left: the
    // refused ones must leave image flip and shutter as they were.
    MyCameraInfo s = Record();
    // A number comes as low nibbles, so 00 00 01 05 is 0x15, or 21.
    EXPECT_EQ(Reply(Row(P::Basic, K::BasicShutter), "90 50 00 00 01 05 ff", s), "ok");
    EXPECT_EQ(s.m_nShutter, 21);
    EXPECT_EQ(Reply(Row(P::Basic, K::BasicImageFlip), "90 50 02 ff", s), "ok");
    EXPECT_TRUE(s.m_bImageFlip);
    EXPECT_EQ(Reply(Row(P::Basic, K::BasicImageFlip), "90 50 03 ff", s), "ok");
    EXPECT_FALSE(s.m_bImageFlip);
    s.m_bImageFlip = true;
    EXPECT_EQ(Reply(Row(P::Basic, K::BasicImageFlip), "90 50 02 00 ff", s), "refused") << "not 4 bytes";
    EXPECT_EQ(Reply(Row(P::Basic, K::BasicImageFlip), "90 60 02 ff", s), "refused") << "an error";
    // The shutter inquiry is answered with four digits, so a reply with one data byte is refused
    // instead of being read as 2.
    EXPECT_EQ(Reply(Row(P::Basic, K::BasicShutter), "90 50 02 ff", s), "refused");
    EXPECT_TRUE(s.m_bImageFlip);
    EXPECT_EQ(s.m_nShutter, 21);

    // The fourth data byte is the sign, 01 for minus, and the digits 01 04 make 0x14: the offset
    // is -20, beyond the slider's lowest value of -16. Reading back keeps such a value as it came
    // instead of pulling it into range.
    EXPECT_EQ(Reply(Row(P::Advanced, K::GammaOffset), "90 50 00 00 00 01 01 04 ff", s), "ok");
    EXPECT_EQ(s.m_nGammaOffset, -20);
    // The first data byte says on or off and the second gives the level: 02 03 is on at level 3.
    EXPECT_EQ(Reply(Row(P::Picture, K::Defog), "90 50 02 03 ff", s), "ok");
    EXPECT_EQ(s.m_nDefog, 3);
    // The speed is a whole byte and not two nibbles: hexadecimal 18 is stored as 24, which also
    // lies past the slider's end at 18.
    EXPECT_EQ(Reply(Row(P::Advanced, K::PTMaxSpeed), "90 50 18 18 ff", s), "ok");
    EXPECT_EQ(s.m_nPTMaxSpeed, 24);
    EXPECT_EQ(Reply(Row(P::Color, K::ColorGainYellow), "90 50 08 00 ff", s), "ok");
    // Yellow is entry 3 of the gain array, and the same 3 goes out as the argument of its inquiry.
    // If the two differed, the reply for one colour would land in another.
    EXPECT_EQ(s.m_nColorGain[3], 128);
    EXPECT_EQ(ControlReadBackArgs(Row(P::Color, K::ColorGainYellow))[0], 3);
    // The near limit is taken from the first data byte, 0c, and not put together from four
    // nibbles.
    EXPECT_EQ(Reply(Row(P::Picture, K::NearLimit), "90 50 0c 00 00 00 ff", s), "ok");
    EXPECT_EQ(s.m_nNearLimit, 12);
    // 06 is the code for on, the same one that the row's first choice sends. A 02 leaves this
    // setting off, although for image flip 02 means on.
    EXPECT_EQ(Reply(Row(P::Picture, K::WDR), "90 50 06 ff", s), "ok");
    EXPECT_TRUE(s.m_bWDR);
    EXPECT_EQ(Reply(Row(P::Picture, K::WDR), "90 50 02 ff", s), "ok");
    EXPECT_FALSE(s.m_bWDR);
    // White balance: the mode, then both gains.
    const ControlRow& wb = Row(P::Picture, K::PictureWBMode);
    EXPECT_EQ(Reply(wb, "90 50 05 ff", s, 0), "ok");
    EXPECT_EQ(Reply(wb, "90 50 00 00 0a 0b ff", s, 1), "ok");
    EXPECT_EQ(Reply(wb, "90 50 00 00 01 02 ff", s, 2), "ok");
    EXPECT_EQ(s.m_nWBMode, 5);
    EXPECT_EQ(s.m_nRedGain, 0xAB);
    EXPECT_EQ(s.m_nBlueGain, 0x12);

    // Every member the table names is a member of the record.
    int count = 0;
    const ControlRow* rows = ControlRows(&count);
    for (int i = 0; i < count; ++i) {
        // The rows name their members by text, so a misspelt name would still compile; this loop
        // finds it. A null name means that the row does not use that member.
        for (const char* m : {rows[i].member, rows[i].member2}) {
            if (m) {
                EXPECT_NE(FindCameraField(m), nullptr) << m;
            }
        }
        // Slots without an inquiry are unused, so their member name is not looked up.
        for (const ControlReadBack& r : rows[i].readBack) {
            if (r.inquiry) {
                EXPECT_NE(FindCameraField(r.member), nullptr) << rows[i].label;
            }
        }
    }
}

namespace {

// Joins the steps with " / ", while Bytes puts " | " between the commands of one step. The
// expected strings thus show both the order of the settings and which messages belong together.
std::string StepBytes(const std::vector<ApplyStep>& steps)
{
    std::string out;
    for (const ApplyStep& s : steps) {
        if (!out.empty())
            out += " / ";
        out += Bytes(s.commands);
    }
    return out;
}

// A camera's state, used as the saved or the wanted side. The tests copy it and change a few
// members, so the differences between two records come from those changes alone.
MyCameraInfo Camera()
{
    MyCameraInfo c = Record();
    c.m_nWBMode = 5;
    c.m_nRedGain = 0x80;
    c.m_nBlueGain = 0x70;
    c.m_nExposureMode = 3;
    c.m_nGainLimit = 7;
    c.m_nExpComp = 7;
    c.m_nShutter = 11;
    c.m_nIris = 12;
    c.m_nGain = 3;
    c.m_nBright = 16;
    c.m_nNR = 2;
    c.m_nAperture = 5;
    c.m_nTally = 5;
    c.m_nDisplay = 2;
    c.m_nPTDirection = 2;
    c.m_nNearLimit = 2;
    c.m_nStabilizer = 3;
    c.m_nDayNight = 3;
    c.m_nDayNightThreshold = 8;
    c.m_nPowerUpAction = 3;
    c.m_nPresetSpeed = 24;
    c.m_nPTMaxSpeed = 18;
    c.m_nAudioLineVol = 20;
    c.m_nAudioMicVol = 20;
    // Positions hold one digit per byte, so 0x00000102 goes out as 00 00 01 02 and 0x0000000F as
    // 00 00 00 0f.
    c.m_nZoomPos = 0x00000102;
    c.m_nPanPos = 0x0000000F;
    c.m_nTiltPos = 0x00000001;
    // Entry 0 is the master and entries 1 to 6 are the single colours; 128 goes out as 08 00.
    for (int k = 0; k < 7; ++k)
        c.m_nColorGain[k] = c.m_nColorHue[k] = 128;
    return c;
}

} // namespace

TEST(ControlTable, RevertSendsOnlyWhatDiffersInThePagesOrder)
{
    // The snapshot to go back to is passed first; live is what the camera holds now.
    const MyCameraInfo saved = Camera();
    for (ApplyOrder order :
         {ApplyOrder::BasicRevert, ApplyOrder::PictureRevert, ApplyOrder::AdvancedRevert, ApplyOrder::ColorRevert})
        EXPECT_TRUE(StepsToApply(order, saved, saved).empty()) << "nothing differs, nothing is sent";

    MyCameraInfo live = saved;
    live.m_nRedGain = 0x20;
    // The message carries the saved 0x80 as 08 00, not the live 0x20.
    EXPECT_EQ(StepBytes(StepsToApply(ApplyOrder::BasicRevert, saved, live)), "81 01 04 43 00 00 08 00 ff");

    // The Basic page leaves shutter, iris, gain and bright alone; the Picture page sends them.
    live = saved;
    live.m_nShutter = 15;
    EXPECT_EQ(StepBytes(StepsToApply(ApplyOrder::BasicRevert, saved, live)), "");
    EXPECT_EQ(StepBytes(StepsToApply(ApplyOrder::PictureRevert, saved, live)), "81 01 04 4a 00 00 00 0b ff");

    // Several settings go back in the page's order, whatever the order they changed in.
    live = saved;
    live.m_bFreezeInPreset = true;
    live.m_bImageFlip = true;
    live.m_nFocusMode = 3;
    live.m_nDayNightThreshold = 20;
    // The members were changed in the order freeze, flip, focus, threshold, and the steps come as
    // focus, threshold, flip, freeze.
    EXPECT_EQ(StepBytes(StepsToApply(ApplyOrder::PictureRevert, saved, live)),
              "81 01 04 38 02 ff / 81 01 04 21 00 00 00 08 ff / 81 01 04 66 03 ff / 81 01 14 06 03 ff");
    // The same differences on the Basic page: flip now comes before focus, and threshold and
    // freeze are left out, as that page does not revert them.
    EXPECT_EQ(StepBytes(StepsToApply(ApplyOrder::BasicRevert, saved, live)), "81 01 04 66 03 ff / 81 01 04 38 02 ff");

    // Compensation switched on since the snapshot: it is switched off again.
    MyCameraInfo offSaved = saved;
    offSaved.m_nExpComp = -1;
    live = saved;
    live.m_nExpComp = 100;
    // The snapshot says -1, so one message is enough; the level 100 needs no clearing first.
    EXPECT_EQ(StepBytes(StepsToApply(ApplyOrder::BasicRevert, offSaved, live)), "81 01 04 3e 03 ff");
    // Day turned to night (automatic switching off in both): day again.
    live = saved;
    // With the automatic flag off in the live record too, only the day message 01 03 is sent; the
    // 51 03 that ends automatic switching is not needed.
    live.m_nDayNight = 2;
    EXPECT_EQ(StepBytes(StepsToApply(ApplyOrder::PictureRevert, saved, live)), "81 01 04 01 03 ff");

    // Advanced: gamma offset, power-up action; an unknown tally value sends nothing.
    MyCameraInfo advSaved = saved;
    advSaved.m_nGammaOffset = -20;
    // No choice stands for tally 7, so although it differs from the live 5 it adds nothing to the
    // messages, and the other settings still go.
    advSaved.m_nTally = 7;
    live = saved;
    live.m_nPowerUpAction = 1;
    EXPECT_EQ(StepBytes(StepsToApply(ApplyOrder::AdvancedRevert, advSaved, live)),
              "81 01 04 1e 00 00 00 01 01 04 ff / 81 11 04 07 03 ff");

    // Color: the gains first, then the hues.
    live = saved;
    live.m_nColorHue[0] = 100;
    live.m_nColorGain[3] = 200;
    // Both settings go back to 128, bytes 08 00. The byte before them is the array entry: 03 for
    // the yellow gain, 00 for the master hue.
    EXPECT_EQ(StepBytes(StepsToApply(ApplyOrder::ColorRevert, saved, live)),
              "81 01 04 1f 49 00 03 08 00 ff / 81 01 04 1f 4f 00 00 08 00 ff");
}

TEST(ControlTable, WriteBackSendsTheDifferencesThenTheZoomAndPanTiltPositions)
{
    // The record to bring the camera to is passed first, the camera's present state second. Equal
    // records still give two steps, because the zoom and the pan and tilt positions are sent
    // whether or not they differ.
    const MyCameraInfo target = Camera();
    // Equal records: only the two positions.
    EXPECT_EQ(StepBytes(StepsToApply(ApplyOrder::WriteBack, target, target)),
              "81 01 04 47 00 00 01 02 ff / 81 01 06 02 17 17 00 00 00 0f 00 00 00 01 ff");

    // The near limit goes only between equal lenses.
    MyCameraInfo other = target;
    other.m_nNearLimit = 5;
    // Three steps are the near limit and the two positions.
    EXPECT_EQ(StepsToApply(ApplyOrder::WriteBack, target, other).size(), 3u);
    // The same near limit difference counts for nothing once the lens models differ: a QLB lens
    // reads the value against another table, so the number would not carry over.
    other.m_strLensModel = "QLB-01";
    EXPECT_EQ(StepsToApply(ApplyOrder::WriteBack, target, other).size(), 2u);

    // The focus position only in manual focus.
    other = target;
    // The focus positions differ here, but the mode is 2 and not manual, so no step is added for
    // them.
    other.m_nFocusPos = 0x01020304;
    EXPECT_EQ(StepsToApply(ApplyOrder::WriteBack, target, other).size(), 2u);
    MyCameraInfo manual = target;
    // Both records are set to 3, so the mode itself is no difference and the extra step can only
    // be the focus position.
    manual.m_nFocusMode = 3;
    other.m_nFocusMode = 3;
    const auto steps = StepsToApply(ApplyOrder::WriteBack, manual, other);
    ASSERT_EQ(steps.size(), 3u);
    // The focus position goes out before zoom and pan and tilt, and with the target's value: 00 00
    // 00 00, not the 01 02 03 04 of the other record.
    EXPECT_EQ(Bytes(steps[0].commands), "81 01 04 48 00 00 00 00 ff");

    // Forced: every setting with a command, but never the image flip when it is equal.
    const auto forced = StepsToApply(ApplyOrder::WriteBack, target, target, true);
    for (const ApplyStep& s : forced)
        EXPECT_STRNE(s.row->member, "m_bImageFlip");
    EXPECT_EQ(forced.size(), 29u) << "27 settings, the preset speed and the two positions, less the image flip"
                                  << " ... " << StepBytes(forced);

    // The progress number belongs to the row and is not a count of steps: the last step stands at
    // 100 even though only two went before it. The near limit row answers -1, which is no
    // percentage, so a caller has to tell it apart.
    EXPECT_EQ(WriteBackProgress(*steps.back().row), 100);
    EXPECT_EQ(WriteBackProgress(Row(P::Picture, K::PictureGainLimit)), 23);
    EXPECT_EQ(WriteBackProgress(Row(P::Picture, K::NearLimit)), -1);
}

TEST(ControlTable, ValueBoxesAreSizedFromTheWidestTextsOfTheirRow)
{
    // A row to check. mustHold may stay empty; the general checks on length and shape still run
    // for that row.
    struct Case {
        ControlPage page;
        ControlKey key;
        std::vector<wxString> mustHold; // texts the box shows that the widest must cover
    } cases[] = {
        // "-25.6dB" is seven characters; a short "0.0dB" must not be the measure.
        {P::Basic, K::BasicExpComp, {"-25.6dB"}},
        {P::Picture, K::NearLimit, {}},
        {P::Basic, K::BasicShutter, {}},
    };
    for (const Case& c : cases) {
        const ControlRow& row = Row(c.page, c.key);
        SCOPED_TRACE(row.label);
        // The list is asked for without a context, so it has to cover each lens and colour variant
        // of the row.
        const std::vector<wxString> widest = ControlWidestValueTexts(row);
        ASSERT_FALSE(widest.empty());
        // No text of any position in any model's table is longer than the widest.
        size_t longest = 0;
        // Several contexts are walked, as the lens kind can change a row's maximum and its texts.
        // The near limit, for one, has 15 labels with an ordinary lens and 7 with a QLB one.
        for (const ControlContext& context :
             {kStd, kQLB, ControlContext{false, false, true}, ControlContext{true, true, false}}) {
            for (int p = 0; p <= ControlMaximum(row, context); ++p)
                longest =
                    std::max(longest, ControlValueText(row, ControlValueOfPosition(row, p, context), context).length());
        }
        // Width is measured in characters here. Each text offered must have the full length; a
        // shorter one beside the longest would fail.
        for (const wxString& w : widest)
            EXPECT_EQ(w.length(), longest) << w;
        // Texts of one shape (digits alike) are offered once.
        std::set<wxString> shapes;
        // w is a copy, so writing '0' over its digits leaves widest as it was. "-25.6dB" and
        // "-13.4dB" both become "-00.0dB", and the insert of the second would report false.
        for (wxString w : widest) {
            for (wxUniCharRef ch : w)
                if (ch >= '0' && ch <= '9')
                    ch = '0';
            EXPECT_TRUE(shapes.insert(w).second) << w;
        }
        for (const wxString& text : c.mustHold) {
            // The wanted text is brought to the same shape before it is looked up, so "-25.4dB" in
            // the list would cover "-25.6dB".
            wxString shape = text;
            for (wxUniCharRef ch : shape)
                if (ch >= '0' && ch <= '9')
                    ch = '0';
            EXPECT_TRUE(shapes.count(shape)) << text;
        }
    }
}
