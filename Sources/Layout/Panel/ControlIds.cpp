/*
 * Ties the rows of the control table to window ids and finds the row again from an id. One static
 * table holds a control id and a label id per key, and IdsOf searches it for the two getters. The
 * two Find functions go the other way: they walk the rows of one page, ask the getters for each
 * row's ids and compare. Ids go in and come out without the page's offset, so a caller has to take
 * it off first.
 */
#include "ControlIds.h"

namespace {

using Key = ControlKey;

// In each row of the table the label's id is the control's less one; a new row should keep to that
// and leave room for the ids its kind uses after N.
struct Ids {
    ControlKey key;
    int control;
    int label;
};

// Each row's control and label, page by page.
const Ids kIds[] = {
    // Basic
    {Key::BasicImageFlip, 9105, 9104},
    {Key::PTSpeed, 9102, 9101},
    {Key::BasicDirection, 9109, 9108},
    {Key::BasicFocusMode, 9113, 9112},
    {Key::FocusSpeed, 9115, 9114},
    {Key::FocusJog, 9118, 9117},
    {Key::BasicZoomSpeed, 9122, 9121},
    {Key::ZoomJog, 9125, 9124},
    {Key::BasicDZoom, 9127, 9126},
    {Key::BasicWBMode, 9131, 9130},
    {Key::BasicRedGain, 9133, 9132},
    {Key::BasicBlueGain, 9138, 9137},
    {Key::BasicExposureMode, 9146, 9145},
    {Key::BasicGainLimit, 9148, 9147},
    {Key::BasicExpComp, 9151, 9150},
    {Key::BasicShutter, 9154, 9153},
    {Key::BasicIris, 9157, 9156},
    {Key::BasicGain, 9160, 9159},
    {Key::BasicBright, 9163, 9162},
    {Key::BasicNR, 9166, 9165},
    {Key::BasicAperture, 9169, 9168},
    {Key::BasicTally, 9172, 9171},
    {Key::Display, 9174, 9173},
    // Picture
    {Key::PictureFocusMode, 10002, 10001},
    {Key::NearLimit, 10004, 10003},
    {Key::PictureDZoom, 10010, 10009},
    {Key::PictureZoomSpeed, 10014, 10013},
    {Key::PictureWBMode, 10017, 10016},
    {Key::PictureRedGain, 10019, 10018},
    {Key::PictureBlueGain, 10022, 10021},
    {Key::PictureExposureMode, 10028, 10027},
    {Key::PictureGainLimit, 10030, 10029},
    {Key::PictureExpComp, 10033, 10032},
    {Key::PictureShutter, 10036, 10035},
    {Key::PictureIris, 10039, 10038},
    {Key::PictureGain, 10042, 10041},
    {Key::PictureBright, 10045, 10044},
    {Key::SlowShutter, 10048, 10047},
    {Key::BLC, 10052, 10051},
    {Key::WDR, 10056, 10055},
    {Key::HRMode, 10060, 10059},
    {Key::Stabilizer, 10064, 10063},
    {Key::DayNight, 10066, 10065},
    {Key::DayNightThreshold, 10068, 10067},
    {Key::PictureImageFlip, 10071, 10070},
    {Key::Defog, 10075, 10074},
    {Key::PictureEffect, 10077, 10076},
    {Key::HighSensitivity, 10079, 10078},
    {Key::PictureNR, 10083, 10082},
    {Key::GammaMode, 10086, 10085},
    {Key::PictureAperture, 10090, 10089},
    {Key::FreezeInPreset, 10093, 10092},
    // Advanced
    {Key::ChromaSuppress, 11008, 11007},
    {Key::GammaOffset, 11010, 11009},
    {Key::ActionLock, 11013, 11012},
    {Key::PowerUpAction, 11017, 11016},
    {Key::SmartFlip, 11019, 11018},
    {Key::AdvancedDirection, 11023, 11022},
    {Key::PresetSpeed, 11027, 11026},
    {Key::PTMaxSpeed, 11030, 11029},
    {Key::PTWithZoom, 11033, 11032},
    {Key::Acceleration, 11037, 11036},
    {Key::AudioInput, 11048, 11047},
    {Key::LineVolume, 11050, 11049},
    {Key::MicVolume, 11053, 11052},
    {Key::AdvancedTally, 11056, 11055},
    // Color
    {Key::ColorGainMaster, 12000, 11999},
    {Key::ColorGainMagenta, 12003, 12002},
    {Key::ColorGainRed, 12006, 12005},
    {Key::ColorGainYellow, 12009, 12008},
    {Key::ColorGainGreen, 12012, 12011},
    {Key::ColorGainCyan, 12015, 12014},
    {Key::ColorGainBlue, 12018, 12017},
    {Key::ColorHueMaster, 12021, 12020},
    {Key::ColorHueMagenta, 12024, 12023},
    {Key::ColorHueRed, 12027, 12026},
    {Key::ColorHueYellow, 12030, 12029},
    {Key::ColorHueGreen, 12033, 12032},
    {Key::ColorHueCyan, 12036, 12035},
    {Key::ColorHueBlue, 12039, 12038},
};

// A plain search from the top, so the first row with KEY would win if a key stood there twice. The
// pointer leads into the static table and stays valid; nullptr means that KEY has no row.
const Ids* IdsOf(ControlKey key)
{
    for (const Ids& ids : kIds)
        if (ids.key == key)
            return &ids;
    return nullptr;
}

} // namespace

// For example, PTSpeed gives 9102, and LabelIdOf gives 9101 for it.
int ControlIdOf(ControlKey key)
{
    const Ids* ids = IdsOf(key);
    return ids ? ids->control : -1;
}

int LabelIdOf(ControlKey key)
{
    const Ids* ids = IdsOf(key);
    return ids ? ids->label : -1;
}

const ControlRow* FindControlRowById(ControlPage page, int id)
{
    for (const ControlRow* r : ControlRowsOf(page)) {
        const int n = ControlIdOf(r->key);
        // A row without ids must be passed over: with n = -1, an ID of -1 would match it, and for
        // a toggle 0 and 1 would match as well.
        if (n < 0)
            continue;
        // Which ids belong to a row depends on its kind, since the value box takes a number of its
        // own.
        switch (r->kind) {
        case ControlKind::Toggle:
            if (id == n || id == n + 1 || id == n + 2)
                return r;
            break;
        case ControlKind::SliderSteps:
            // N + 1 is the value box and does not match; the step buttons come after it. With N =
            // 100 the ids 100, 102 and 103 match, 101 does not.
            if (id == n || id == n + 2 || id == n + 3)
                return r;
            break;
        case ControlKind::JogSteps:
            // No id is left out for a box here, so the buttons follow at N + 1 and N + 2.
            if (id == n || id == n + 1 || id == n + 2)
                return r;
            break;
        default:
            // Other kinds answer to the control's own id alone.
            if (id == n)
                return r;
            break;
        }
    }
    return nullptr;
}

const ControlRow* FindControlRowByLabel(ControlPage page, int labelId)
{
    for (const ControlRow* r : ControlRowsOf(page)) {
        const int label = LabelIdOf(r->key);
        // The first test keeps a LABEL_ID of -1 from matching a row that has no label.
        if (label >= 0 && label == labelId)
            return r;
    }
    return nullptr;
}
