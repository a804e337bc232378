/*
 * Plans how a camera is brought from one record to another, without sending anything itself.
 * ApplyOrderRows lists the rows an operation visits, Applies decides for each whether it has to be
 * set, and StepsToApply asks the encoder for the commands of those that do. ControlRowsOutOfRange
 * makes the same choice of rows, so a caller can learn which values would yield no command. The
 * write-back has its own exceptions, and WriteBackProgress gives its progress marks.
 */
#include "ControlApply.h"

#include <cstring>

namespace {

using P = ControlPage;
using Key = ControlKey;

// Whether ORDER sets ROW when the camera holding CURRENT is brought to TARGET.
bool Applies(ApplyOrder order, const ControlRow& row, const MyCameraInfo& target, const MyCameraInfo& current,
             bool force)
{
    const bool writeBack = order == ApplyOrder::WriteBack;
    // FORCE counts for the write-back only; a revert sends nothing but differences. The tests
    // below may override this result, so they have to come after it.
    bool send = ControlDiffers(row, target, current) || (writeBack && force);
    if (writeBack) {
        // Beats FORCE as well: between different lens models the near limit is never sent.
        if (row.mapping == ControlMapping::NearLimit && target.m_strLensModel != current.m_strLensModel)
            send = false;
        // Computed again without FORCE, so a forced write-back does not set a flip that the camera
        // already has.
        if (row.member && std::strcmp(row.member, "m_bImageFlip") == 0)
            send = ControlDiffers(row, target, current);
        // Zoom and pan/tilt are sent even when both records agree. Focus needs manual mode in
        // TARGET, value 3, and also a difference or FORCE.
        if (row.kind == ControlKind::Position)
            send = row.command != COM_FOCUS_DIRECT || (target.m_nFocusMode == 3 && send);
    }
    return send;
}

} // namespace

// The pointers come straight from FindControlRow, and the users below test each for null before
// using it.
std::vector<const ControlRow*> ApplyOrderRows(ApplyOrder order)
{
    static const Key basic[] = {Key::BasicImageFlip, Key::BasicDirection, Key::BasicFocusMode, Key::BasicDZoom,
                                Key::BasicWBMode,    Key::BasicRedGain,   Key::BasicBlueGain,  Key::BasicExposureMode,
                                Key::BasicGainLimit, Key::BasicExpComp,   Key::BasicNR,        Key::BasicAperture,
                                Key::BasicTally,     Key::Display};
    // The steps are emitted in this order, and modes stand ahead of the values that belong to
    // them: white balance mode before red and blue gain, exposure mode before shutter, iris and
    // gain. The write-back reuses the list, so a change here alters both operations.
    static const Key picture[] = {Key::PictureFocusMode,
                                  Key::NearLimit,
                                  Key::PictureDZoom,
                                  Key::PictureWBMode,
                                  Key::PictureRedGain,
                                  Key::PictureBlueGain,
                                  Key::PictureExposureMode,
                                  Key::PictureGainLimit,
                                  Key::PictureExpComp,
                                  Key::PictureShutter,
                                  Key::PictureIris,
                                  Key::PictureGain,
                                  Key::PictureBright,
                                  Key::SlowShutter,
                                  Key::BLC,
                                  Key::WDR,
                                  Key::HRMode,
                                  Key::Stabilizer,
                                  Key::DayNight,
                                  Key::DayNightThreshold,
                                  Key::PictureImageFlip,
                                  Key::Defog,
                                  Key::PictureEffect,
                                  Key::HighSensitivity,
                                  Key::PictureNR,
                                  Key::GammaMode,
                                  Key::PictureAperture,
                                  Key::FreezeInPreset};
    static const Key advanced[] = {Key::ChromaSuppress, Key::GammaOffset,       Key::ActionLock,  Key::PowerUpAction,
                                   Key::SmartFlip,      Key::AdvancedDirection, Key::PresetSpeed, Key::PTMaxSpeed,
                                   Key::PTWithZoom,     Key::Acceleration,      Key::AudioInput,  Key::LineVolume,
                                   Key::MicVolume,      Key::AdvancedTally};
    std::vector<const ControlRow*> out;
    // Looks keys up within one page, as the same setting can have a row on more than one page,
    // such as BasicNR and PictureNR.
    auto take = [&](ControlPage page, const Key* keys, size_t n) {
        for (size_t i = 0; i < n; ++i)
            out.push_back(FindControlRow(page, keys[i]));
    };
    switch (order) {
    case ApplyOrder::BasicRevert:
        take(P::Basic, basic, sizeof basic / sizeof *basic);
        break;
    case ApplyOrder::PictureRevert:
        take(P::Picture, picture, sizeof picture / sizeof *picture);
        break;
    case ApplyOrder::AdvancedRevert:
        take(P::Advanced, advanced, sizeof advanced / sizeof *advanced);
        break;
    // The colour page has no list of its own; its rows are taken in the order ControlRowsOf gives
    // them.
    case ApplyOrder::ColorRevert:
        for (const ControlRow* r : ControlRowsOf(P::Color))
            out.push_back(r);
        break;
    case ApplyOrder::WriteBack:
        // The picture settings without the stabiliser, then the preset
        // speed, then the positions.
        for (const Key key : picture)
            if (key != Key::Stabilizer)
                out.push_back(FindControlRow(P::Picture, key));
        out.push_back(FindControlRow(P::Advanced, Key::PresetSpeed));
        for (const ControlRow* r : ControlRowsOf(P::WriteBack))
            out.push_back(r);
        break;
    }
    return out;
}

// Rows are matched by key alone. A row without a mark, such as the near limit, gives -1, and a
// caller should leave the display as it was.
int WriteBackProgress(const ControlRow& row)
{
    struct Mark {
        ControlKey key;
        int progress;
    };
    // The marks rise in the order of the picture list and end with the positions, so the display
    // does not run backwards. When that list is reordered, these numbers have to follow.
    static const Mark marks[] = {{Key::PictureFocusMode, 2}, {Key::PictureDZoom, 9},
                                 {Key::PictureRedGain, 16},  {Key::PictureGainLimit, 23},
                                 {Key::PictureShutter, 30},  {Key::PictureGain, 37},
                                 {Key::SlowShutter, 44},     {Key::WDR, 51},
                                 {Key::HRMode, 58},          {Key::DayNightThreshold, 65},
                                 {Key::Defog, 72},           {Key::HighSensitivity, 79},
                                 {Key::GammaMode, 86},       {Key::FreezeInPreset, 90},
                                 {Key::FocusPosition, 92},   {Key::ZoomPosition, 95},
                                 {Key::PanTiltPosition, 100}};
    for (const Mark& m : marks)
        if (m.key == row.key)
            return m.progress;
    return -1;
}

std::vector<const ControlRow*> ControlRowsOutOfRange(ApplyOrder order, const MyCameraInfo& target,
                                                     const MyCameraInfo& current, bool force)
{
    // Ranges are judged for the camera as it is now, hence the context of CURRENT and not of
    // TARGET. StepsToApply does the same, so both agree on what is in range.
    const ControlContext context = ControlContextOf(current);
    std::vector<const ControlRow*> out;
    for (const ControlRow* row : ApplyOrderRows(order)) {
        // Must use the same Applies test as StepsToApply, or the list would name rows that are not
        // going to be set. Rows without a member are left out.
        if (row && row->member && Applies(order, *row, target, current, force) &&
            !ControlValueInRange(*row, target, context))
            out.push_back(row);
    }
    return out;
}

// All steps are computed against the same CURRENT: a step does not see the effect of those before
// it. Once the camera's record changes in some other way, the plan has to be made anew.
std::vector<ApplyStep> StepsToApply(ApplyOrder order, const MyCameraInfo& target, const MyCameraInfo& current,
                                    bool force)
{
    const ControlContext context = ControlContextOf(current);
    std::vector<ApplyStep> steps;
    for (const ControlRow* row : ApplyOrderRows(order)) {
        if (!row || !Applies(order, *row, target, current, force))
            continue;
        ApplyStep step;
        step.row = row;
        step.commands = ControlCommandsTo(*row, target, current, context);
        // A row can differ and still yield no command, for instance when its value is out of
        // range; such a row gets no step.
        if (!step.commands.empty())
            steps.push_back(std::move(step));
    }
    return steps;
}
