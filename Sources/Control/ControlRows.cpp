/*
 * Holds the table of camera controls and the access to the settings they stand for. BuildRows
 * describes the controls by chaining calls on the builder R, which fill in the settings member,
 * the range or choices, the commands and the inquiries that read the value back. Rows builds the
 * table on first use and keeps it unchanged, and the lookup functions hand out pointers into it.
 * ControlGet, ControlSet, ControlCopy and ControlDiffers reach the settings through the member
 * names stored as text in the rows. The day/night row is a special case, as its one value stands
 * for two members.
 */
#include "ControlRows.h"

#include "CameraFields.h"

namespace {

using P = ControlPage;
using K = ControlKind;
using Key = ControlKey;
using M = ControlMapping;
using F = ReadBackForm;

// Stands for "no command" in a row and also marks a free read-back slot: Read tests for 0, so an
// inquiry of that number could not be told from an empty slot.
constexpr VISCA_COMMAND_TYPE kNone = static_cast<VISCA_COMMAND_TYPE>(0);

// Choices, in the order the pages show them.
const ControlChoice kImageFlip[] = {{"ON", 1, COM_PICTURE_FLIP_ON, 0}, {"OFF", 0, COM_PICTURE_FLIP_OFF, 0}};
// The number after the text is the value the settings hold, not an index: 2 and 3 have to be
// looked up with ControlChoiceOf to find the first or second button.
const ControlChoice kDirection[] = {{"NORMAL", 2, COM_PT_DIRECTION_NORMAL, 0},
                                    {"INVERSE", 3, COM_PT_DIRECTION_INVERSE, 0}};
const ControlChoice kDZoom[] = {{"ON", 1, COM_D_ZOOM_ON, 0}, {"OFF", 0, COM_D_ZOOM_OFF, 0}};
// Index and value are easily mixed up here: 2 is AUTO as a value but SEMIAUTO as an index.
const ControlChoice kFocusMode[] = {
    {"AUTO", 2, COM_FOCUS_AUTO, 0}, {"MANUAL", 3, COM_FOCUS_MANUAL, 0}, {"SEMIAUTO", 34, COM_FOCUS_AUTO_MANUAL, 0}};
// The order shown is not the order of the values: value 9 stands at index 1 and value 1 at index
// 9. Moving an entry changes its index but not what the settings hold.
const ControlChoice kWBMode[] = {{"AUTO", 0, COM_WB_AUTO, 0},
                                 {"SODIUM OUT AUTO", 9, COM_WB_SODIUM_LAMP_OUTDOOR_AUTO, 0},
                                 {"SODIUM", 8, COM_WB_SODIUM_LAMP, 0},
                                 {"SODIUM AUTO", 7, COM_WB_SODIUM_LAMP_AUTO, 0},
                                 {"OUT AUTO", 6, COM_WB_OUTDOOR_AUTO, 0},
                                 {"MANUAL", 5, COM_WB_MANUAL, 0},
                                 {"ATW", 4, COM_WB_ATW, 0},
                                 {"ONE PUSH", 3, COM_WB_ONE_PUSH_WB, 0},
                                 {"OUTDOOR", 2, COM_WB_OUTDOOR, 0},
                                 {"INDOOR", 1, COM_WB_INDOOR, 0}};
// The values have gaps. 0, 3, 10, 11 and 13 pass ControlValueInRange, while 4, for example, has no
// choice and is refused.
const ControlChoice kAEMode[] = {{"FULL AUTO", 0, COM_AE_FULL_AUTO, 0},
                                 {"BRIGHT", 13, COM_AE_BRIGHT, 0},
                                 {"SHUTTER PRI", 10, COM_AE_SHUTTER_PRIORITY, 0},
                                 {"IRIS PRI", 11, COM_AE_IRIS_PRIORITY, 0},
                                 {"MANUAL", 3, COM_AE_MANUAL, 0}};
const ControlChoice kTally[] = {{"ENABLE", 5, COM_TALLY_ENABLE, 0},
                                {"ALWAYS ON", 15, COM_TALLY_ALWAYS_ON, 0},
                                {"ALWAYS OFF", 0, COM_TALLY_ALWAYS_OFF, 0}};
const ControlChoice kDisplay[] = {
    {"AUTO", 0, COM_DISPLAY_AUTO, 0}, {"ON", 2, COM_DISPLAY_ON, 0}, {"OFF", 3, COM_DISPLAY_OFF, 0}};
const ControlChoice kSlowShutter[] = {{"ON", 1, COM_AUTO_SLOW_SHUTTER_ON, 0}, {"OFF", 0, COM_AUTO_SLOW_SHUTTER_OFF, 0}};
const ControlChoice kBLC[] = {{"ON", 1, COM_BACK_LIGHT_ON, 0}, {"OFF", 0, COM_BACK_LIGHT_OFF, 0}};
const ControlChoice kWDR[] = {{"VE", 1, COM_WD_VE_ON, 0}, {"OFF", 0, COM_WD_OFF, 0}};
const ControlChoice kHRMode[] = {{"ON", 1, COM_HR_ON, 0}, {"OFF", 0, COM_HR_OFF, 0}};
// All three choices use the same command; the last number, equal to the value here, tells them
// apart. The lists that give each choice its own command leave it 0.
const ControlChoice kStabilizer[] = {
    {"OFF", 3, COM_IMAGE_STABILIZER, 3}, {"ON", 2, COM_IMAGE_STABILIZER, 2}, {"HOLD", 0, COM_IMAGE_STABILIZER, 0}};
// The day/night row's commands depend on the camera's automatic switching (DayNightCommands).
const ControlChoice kDayNight[] = {
    {"DAY", 3, COM_ICR_OFF, 0}, {"NIGHT", 2, COM_ICR_ON, 0}, {"AUTO", 0, COM_AUTO_ICR_ON, 0}};
// OFF has a command of its own, while the three levels share COM_DE_FOG_ON and differ in the last
// number, 1 to 3.
const ControlChoice kDefog[] = {{"OFF", 0, COM_DE_FOG_OFF, 0},
                                {"LOW", 1, COM_DE_FOG_ON, 1},
                                {"MID", 2, COM_DE_FOG_ON, 2},
                                {"HIGH", 3, COM_DE_FOG_ON, 3}};
const ControlChoice kPictureEffect[] = {{"OFF", 0, COM_PICTURE_EFFECT_OFF, 0},
                                        {"NEG.ART", 2, COM_PICTURE_EFFECT_NEG_ART, 0},
                                        {"B/W", 4, COM_PICTURE_EFFECT_BN_W, 0}};
const ControlChoice kHighSensitivity[] = {{"ON", 1, COM_HIGH_SENSITIVITY_ON, 0},
                                          {"OFF", 0, COM_HIGH_SENSITIVITY_OFF, 0}};
const ControlChoice kGammaMode[] = {{"STANDARD", 0, COM_GAMMA_MODE, 0}, {"STRAIGHT", 1, COM_GAMMA_MODE, 1}};
const ControlChoice kFreeze[] = {{"ON", 1, COM_FREEZE_ON, 0}, {"OFF", 0, COM_FREEZE_OFF, 0}};
const ControlChoice kChroma[] = {{"OFF", 0, COM_CHROMA_SUPPRESS, 0},
                                 {"1", 1, COM_CHROMA_SUPPRESS, 1},
                                 {"2", 2, COM_CHROMA_SUPPRESS, 2},
                                 {"3", 3, COM_CHROMA_SUPPRESS, 3}};
const ControlChoice kActionLock[] = {{"ON", 1, COM_ACTION_LOCK_ON, 0}, {"OFF", 0, COM_ACTION_LOCK_OFF, 0}};
// The values run against the order shown: index 0 holds 3 and index 3 holds 0. Taking an index for
// a value would turn OFF into PRESET1.
const ControlChoice kPowerUp[] = {{"OFF", 3, COM_POWER_UP_ACTION_OFF, 0},
                                  {"ON", 2, COM_POWER_UP_ACTION_ON, 0},
                                  {"HOME", 1, COM_POWER_UP_ACTION_HOME, 0},
                                  {"PRESET1", 0, COM_POWER_UP_ACTION_PRESET1, 0}};
const ControlChoice kSmartFlip[] = {{"ON", 1, COM_SMART_FLIP_ON, 0}, {"OFF", 0, COM_SMART_FLIP_OFF, 0}};
const ControlChoice kPTWithZoom[] = {{"ON", 1, COM_PAN_TILT_DRIVE_ZOOM_ON, 0},
                                     {"OFF", 0, COM_PAN_TILT_DRIVE_ZOOM_OFF, 0}};
const ControlChoice kAcceleration[] = {{"LOW", 0, COM_MOTION_ACCELLERATION, 0},
                                       {"MIDDLE", 1, COM_MOTION_ACCELLERATION, 1},
                                       {"HIGH", 2, COM_MOTION_ACCELLERATION, 2}};
const ControlChoice kAudioInput[] = {
    {"OFF", 0, COM_AUDIO_INPUT, 0}, {"LINE", 1, COM_AUDIO_INPUT, 1}, {"MIC", 2, COM_AUDIO_INPUT, 2}};

// Builds one row.
struct R {
    // The braces value-initialise the row, so that what the chain does not set is not left
    // indeterminate; ControlGet, for one, relies on a null member in rows without a setting.
    ControlRow row{};
    R(ControlPage page, ControlKind kind, ControlKey key, const char* label)
    {
        row.page = page;
        row.kind = kind;
        row.key = key;
        row.label = label;
        row.mapping = M::None;
        // Neither a position nor a choice, until Slide or Choose gives a start.
        row.initial = -1;
        row.command = row.stepUp = row.stepDown = row.stop = kNone;
        // Read takes the first slot whose inquiry is 0, so all slots have to be free before the
        // chain begins.
        for (ControlReadBack& r : row.readBack)
            r = {kNone, F::Byte, nullptr};
        row.followUp = ControlFollowUp::None;
    }
    // Called for the first row of a group; the rows that follow in the group leave the title
    // unset.
    R& Section(const char* title)
    {
        row.section = title;
        return *this;
    }
    // Has to come before Read, which falls back on this name when it is given none. The second
    // name is for rows that stand for two settings, day/night and pan/tilt. ControlCopy and
    // ControlDiffers handle both names, whereas ControlGet and ControlSet use the first, with
    // day/night treated apart.
    R& Member(const char* member, const char* member2 = nullptr)
    {
        row.member = member;
        row.member2 = member2;
        return *this;
    }
    // The range counts slider positions, not settings values: the gain limit's 0 to 11 stand for
    // the values 4 to 15. Local and jog rows pass kNone, as they have no direct command.
    R& Slide(ControlMapping mapping, int minimum, int maximum, int initial, VISCA_COMMAND_TYPE command)
    {
        row.mapping = mapping;
        row.minimum = minimum;
        row.maximum = maximum;
        row.initial = initial;
        row.command = command;
        return *this;
    }
    // N is deduced from the array, so the count cannot disagree with the list. The row keeps a
    // pointer to the array, which must live as long as the table; the lists above do. After Slide,
    // the initial given here replaces the one set there.
    template <int N> R& Choose(const ControlChoice (&choices)[N], int initial)
    {
        row.choices = choices;
        row.choiceCount = N;
        row.initial = initial;
        return *this;
    }
    // UP belongs to the right-hand end and DOWN to the left: the focus jog, labelled N and F,
    // takes COM_FOCUS_FAR as up and COM_FOCUS_NEAR as down. The jogs pass a stop command; the gain
    // rows leave it kNone.
    R& Steps(VISCA_COMMAND_TYPE up, VISCA_COMMAND_TYPE down, VISCA_COMMAND_TYPE stop = kNone)
    {
        row.stepUp = up;
        row.stepDown = down;
        row.stop = stop;
        return *this;
    }
    R& Read(VISCA_COMMAND_TYPE inquiry, ReadBackForm form, const char* member = nullptr)
    {
        // Slots are filled in the order of the calls. Without the break, one inquiry would fill
        // all the slots still free. Once none is free, a further call leaves the row as it is.
        for (ControlReadBack& r : row.readBack) {
            if (r.inquiry == 0) {
                r = {inquiry, form, member ? member : row.member};
                break;
            }
        }
        return *this;
    }
    R& Then(ControlFollowUp followUp, int delayMs)
    {
        row.followUp = followUp;
        row.followUpDelayMs = delayMs;
        return *this;
    }
    R& Right(const char* label)
    {
        row.rightLabel = label;
        return *this;
    }
    // The index has to be the same as that of the array element named in Member, since the
    // commands and inquiries use the one and the settings the other.
    R& Colour(int index)
    {
        row.index = index;
        return *this;
    }
    // Lets a finished chain be passed where a ControlRow is expected, as to push_back or the add
    // lambda. It yields a copy, so the temporary builder may end with the statement.
    operator ControlRow() const { return row; }
};

// The keys of the exposure rows of one page.
struct ExposureKeys {
    // The two pages fill this by position in a braced list. As the members share one type, the
    // compiler accepts swapped keys, so the order here and in those lists must agree.
    ControlKey mode, gainLimit, expComp, shutter, iris, gain, bright;
};

// The exposure rows the Basic and Picture pages share.
void AddExposure(std::vector<ControlRow>& rows, P page, const ExposureKeys& keys, int shutterMax, int modeDelayMs,
                 int brightDelayMs)
{
    // Shared by all rows of this block but GAIN, which asks for the bright level instead and is
    // the one row that brightDelayMs applies to.
    const ControlFollowUp reread = ControlFollowUp::ReadBlock;
    rows.push_back(R(page, K::Choice, keys.mode, "MODE")
                       .Section("EXPOSURE")
                       .Member("m_nExposureMode")
                       .Choose(kAEMode, 0)
                       .Read(INQ_AE_MODE, F::Byte)
                       .Then(reread, modeDelayMs));
    // Positions 0 to 11 stand for the values 4 to 15, and position 3 for the value 7.
    rows.push_back(R(page, K::Slider, keys.gainLimit, "GAIN LIMIT")
                       .Member("m_nGainLimit")
                       .Slide(M::GainLimit, 0, 11, 3, COM_GAIN_LIMIT)
                       .Read(INQ_AE_GAIN_LIMIT, F::Byte)
                       .Then(reread, 50));
    // 257 positions: 0 is the value -1, shown as OFF, and 1 to 256 are the values 0 to 255.
    // Position 7 is the value 6, or -24.4dB.
    rows.push_back(R(page, K::Slider, keys.expComp, "EXP. COMP.")
                       .Member("m_nExpComp")
                       .Slide(M::ExpComp, 0, 256, 7, COM_EXP_COMP_DIRECT)
                       .Read(INQ_EXP_COMP_POSITION, F::Nibbles)
                       .Then(reread, 50));
    // ShutterText has labels for positions 0 to 21, so a shutterMax above 21 would show raw
    // numbers at the added positions.
    rows.push_back(R(page, K::Slider, keys.shutter, "SHUTTER")
                       .Member("m_nShutter")
                       .Slide(M::Shutter, 0, shutterMax, 11, COM_SHUTTER_DIRECT)
                       .Read(INQ_SHUTTER_POSITION, F::Nibbles)
                       .Then(reread, 50));
    // Position 0 is the value 0, and 1 to 13 are the values 5 to 17; the values 1 to 4 are not on
    // the slider and fail the range check.
    rows.push_back(R(page, K::Slider, keys.iris, "IRIS")
                       .Member("m_nIris")
                       .Slide(M::Iris, 0, 13, 5, COM_IRIS_DIRECT)
                       .Read(INQ_IRIS_POSITION, F::Nibbles)
                       .Then(reread, 50));
    // Positions 0 to 14 stand for the values 1 to 15, so a stored 0 has no position and is out of
    // range.
    rows.push_back(R(page, K::Slider, keys.gain, "GAIN")
                       .Member("m_nGain")
                       .Slide(M::Gain, 0, 14, 6, COM_GAIN_DIRECT)
                       .Read(INQ_GAIN_POSITION, F::Nibbles)
                       .Then(ControlFollowUp::ReadBright, brightDelayMs));
    // Position 0 is the value 0, and 1 to 17 are the values 5 to 21. The value box shows the
    // position, so the value 21 reads 17.
    rows.push_back(R(page, K::Slider, keys.bright, "BRIGHT")
                       .Member("m_nBright")
                       .Slide(M::Bright, 0, 17, 9, COM_BRIGHT_DIRECT)
                       .Read(INQ_BRIGHT_POSITION, F::Nibbles)
                       .Then(reread, 50));
}

// The order of the calls matters: ControlRowsOf keeps it, and a section title has to precede the
// rest of its group. One setting may have a row on two pages, each with its own key but the same
// member.
std::vector<ControlRow> BuildRows()
{
    std::vector<ControlRow> rows;
    auto add = [&](const ControlRow& r) { rows.push_back(r); };

    // Basic
    add(R(P::Basic, K::Toggle, Key::BasicImageFlip, "IMAGE FLIP")
            .Section("MOTION")
            .Member("m_bImageFlip")
            .Choose(kImageFlip, 1)
            .Read(INQ_IMAGE_FLIP, F::IsTwo));
    // Has no command and no inquiry, so the value lives in the settings alone. DriveSpeed stores
    // position 0 as 1, and the slider then comes back at 1.
    add(R(P::Basic, K::Local, Key::PTSpeed, "PT SPEED").Member("m_nPTSpeed").Slide(M::DriveSpeed, 0, 18, 9, kNone));
    add(R(P::Basic, K::Toggle, Key::BasicDirection, "DIRECTION")
            .Member("m_nPTDirection")
            .Choose(kDirection, 0)
            .Read(INQ_PT_DIRECTION, F::Byte));
    add(R(P::Basic, K::Choice, Key::BasicFocusMode, "MODE")
            .Section("FOCUS")
            .Member("m_nFocusMode")
            .Choose(kFocusMode, 2)
            .Read(INQ_FOCUS_MODE, F::Byte));
    add(R(P::Basic, K::Local, Key::FocusSpeed, "FOCUS SPEED").Member("m_nFocusSpeed").Slide(M::Number, 0, 7, 4, kNone));
    // No Member is given, so ControlGet returns 0 for this row and ControlSet does nothing. The
    // limits of -1 mean that the row has no value texts to measure.
    add(R(P::Basic, K::JogSteps, Key::FocusJog, "N")
            .Right("F")
            .Slide(M::None, -1, -1, 50, kNone)
            .Steps(COM_FOCUS_FAR, COM_FOCUS_NEAR, COM_FOCUS_STOP));
    add(R(P::Basic, K::Local, Key::BasicZoomSpeed, "ZOOM SPEED")
            .Section("ZOOM")
            .Member("m_nZoomSpeed")
            .Slide(M::Number, 0, 7, 4, kNone));
    // The right-hand label is W, which makes COM_ZOOM_WIDE the up command and COM_ZOOM_TELE the
    // down command. Exchanging the labels means exchanging these as well.
    add(R(P::Basic, K::Jog, Key::ZoomJog, "T")
            .Right("W")
            .Slide(M::None, -1, -1, 50, kNone)
            .Steps(COM_ZOOM_WIDE, COM_ZOOM_TELE, COM_ZOOM_STOP));
    add(R(P::Basic, K::Toggle, Key::BasicDZoom, "D-ZOOM")
            .Member("m_bDZoom")
            .Choose(kDZoom, 1)
            .Read(INQ_D_ZOOM_MODE, F::IsTwo));
    // Takes three read-back slots: the mode and both gains. The gains name their members because
    // Read would otherwise enter them under m_nWBMode. The R GAIN and B GAIN rows have no inquiry
    // of their own and rely on this row for theirs.
    add(R(P::Basic, K::Choice, Key::BasicWBMode, "MODE")
            .Section("WHITE BALANCE")
            .Member("m_nWBMode")
            .Choose(kWBMode, 0)
            .Read(INQ_WB_MODE, F::Byte)
            .Read(INQ_R_GAIN, F::Nibbles, "m_nRedGain")
            .Read(INQ_B_GAIN, F::Nibbles, "m_nBlueGain")
            .Then(ControlFollowUp::ReadGains, 0));
    // With the Number mapping position and value are equal, so 0 to 255 is also the range of the
    // setting. The step commands come in addition to the direct one.
    add(R(P::Basic, K::SliderSteps, Key::BasicRedGain, "R GAIN")
            .Member("m_nRedGain")
            .Slide(M::Number, 0, 255, 128, COM_WB_R_GAIN_DIRECT)
            .Steps(COM_WB_R_GAIN_UP, COM_WB_R_GAIN_DOWN));
    add(R(P::Basic, K::SliderSteps, Key::BasicBlueGain, "B GAIN")
            .Member("m_nBlueGain")
            .Slide(M::Number, 0, 255, 128, COM_WB_B_GAIN_DIRECT)
            .Steps(COM_WB_B_GAIN_UP, COM_WB_B_GAIN_DOWN));
    const ExposureKeys basicExposure = {Key::BasicExposureMode, Key::BasicGainLimit, Key::BasicExpComp,
                                        Key::BasicShutter,      Key::BasicIris,      Key::BasicGain,
                                        Key::BasicBright};
    // 21 is the last shutter position; 100 and 50 are the delays in milliseconds after a change of
    // mode and of gain.
    AddExposure(rows, P::Basic, basicExposure, 21, 100, 50);
    add(R(P::Basic, K::Slider, Key::BasicNR, "NR")
            .Section("IMAGE")
            .Member("m_nNR")
            .Slide(M::NR, 0, 5, 3, COM_NR)
            .Read(INQ_NR, F::Byte));
    add(R(P::Basic, K::Slider, Key::BasicAperture, "APERTURE")
            .Member("m_nAperture")
            .Slide(M::Number, 0, 15, 10, COM_APERTURE_DIRECT)
            .Read(INQ_APERTURE, F::Nibbles));
    add(R(P::Basic, K::Choice, Key::BasicTally, "TALLY")
            .Section("MISCELLANEOUS")
            .Member("m_nTally")
            .Choose(kTally, 0)
            .Read(INQ_TALLY_LAMP_MODE, F::Byte));
    add(R(P::Basic, K::Choice, Key::Display, "DISPLAY ALL")
            .Member("m_nDisplay")
            .Choose(kDisplay, 0)
            .Read(INQ_DISPLAY_MODE, F::Byte));

    // Picture
    add(R(P::Picture, K::Choice, Key::PictureFocusMode, "MODE")
            .Section("FOCUS")
            .Member("m_nFocusMode")
            .Choose(kFocusMode, 2)
            .Read(INQ_FOCUS_MODE, F::Byte));
    // The 14 is not used as the slider's maximum, because the NearLimit mapping has its own
    // function for it: 14 normally, 6 with a "QLB" lens. A change of range has to be made there.
    add(R(P::Picture, K::Slider, Key::NearLimit, "NEAR LIMIT")
            .Member("m_nNearLimit")
            .Slide(M::NearLimit, 0, 14, 3, COM_FOCUS_NEAR_LIMIT)
            .Read(INQ_FOCUS_NEAR_LIMIT, F::FirstOfFour));
    add(R(P::Picture, K::Toggle, Key::PictureDZoom, "D-ZOOM")
            .Section("ZOOM")
            .Member("m_bDZoom")
            .Choose(kDZoom, -1)
            .Read(INQ_D_ZOOM_MODE, F::IsTwo));
    add(R(P::Picture, K::Local, Key::PictureZoomSpeed, "ZOOM SPEED")
            .Member("m_nZoomSpeed")
            .Slide(M::Number, 0, 7, 4, kNone));
    // Same setting and inquiries as the mode row of the Basic page, but followed by ReadBlock
    // where that one asks for ReadGains.
    add(R(P::Picture, K::Choice, Key::PictureWBMode, "MODE")
            .Section("WHITE BALANCE")
            .Member("m_nWBMode")
            .Choose(kWBMode, 0)
            .Read(INQ_WB_MODE, F::Byte)
            .Read(INQ_R_GAIN, F::Nibbles, "m_nRedGain")
            .Read(INQ_B_GAIN, F::Nibbles, "m_nBlueGain")
            .Then(ControlFollowUp::ReadBlock, 0));
    // A plain slider without the step commands of the Basic page. Both rows stand for m_nRedGain,
    // so their ranges have to agree, or a value set on one page would be out of range on the
    // other.
    add(R(P::Picture, K::Slider, Key::PictureRedGain, "R GAIN")
            .Member("m_nRedGain")
            .Slide(M::Number, 0, 255, 211, COM_WB_R_GAIN_DIRECT));
    add(R(P::Picture, K::Slider, Key::PictureBlueGain, "B GAIN")
            .Member("m_nBlueGain")
            .Slide(M::Number, 0, 255, 211, COM_WB_B_GAIN_DIRECT));
    const ExposureKeys pictureExposure = {Key::PictureExposureMode, Key::PictureGainLimit, Key::PictureExpComp,
                                          Key::PictureShutter,      Key::PictureIris,      Key::PictureGain,
                                          Key::PictureBright};
    // Differs from the Basic page in its keys and in the delay of 0 after a change of gain.
    AddExposure(rows, P::Picture, pictureExposure, 21, 100, 0);
    add(R(P::Picture, K::Toggle, Key::SlowShutter, "SLOW SHUTTER")
            .Section("PICTURE")
            .Member("m_bSlowShutter")
            .Choose(kSlowShutter, -1)
            .Read(INQ_SLOW_SHUTTER, F::IsTwo));
    add(R(P::Picture, K::Toggle, Key::BLC, "BLC")
            .Member("m_bBLC")
            .Choose(kBLC, -1)
            .Read(INQ_BACK_LIGHT_MODE, F::IsTwo));
    // Read as F::IsSix, while the other on/off toggles use F::IsTwo, so the form cannot be copied
    // from a neighbouring row.
    add(R(P::Picture, K::Toggle, Key::WDR, "WDR").Member("m_bWDR").Choose(kWDR, -1).Read(INQ_WDR_MODE, F::IsSix));
    add(R(P::Picture, K::Toggle, Key::HRMode, "HR MODE")
            .Member("m_bHRMode")
            .Choose(kHRMode, -1)
            .Read(INQ_HR_MODE, F::IsTwo));
    add(R(P::Picture, K::Choice, Key::Stabilizer, "IMAGE STABILIZER")
            .Member("m_nStabilizer")
            .Choose(kStabilizer, 0)
            .Read(INQ_IMAGE_STABILIZER, F::Byte));
    // Slide is called for its mapping alone: ControlGet and ControlSet recognise the row by
    // M::DayNight, and without it AUTO would not be derived from m_bDayNightAuto. As a Choice row
    // it is checked against kDayNight, not against the range of 0. The two inquiries each name the
    // member they fill.
    add(R(P::Picture, K::Choice, Key::DayNight, "DAY/NIGHT")
            .Member("m_nDayNight", "m_bDayNightAuto")
            .Slide(M::DayNight, 0, 0, 0, kNone)
            .Choose(kDayNight, 0)
            .Read(INQ_ICR_MODE, F::Byte, "m_nDayNight")
            .Read(INQ_AUTO_ICR_MODE, F::IsTwo, "m_bDayNightAuto"));
    add(R(P::Picture, K::Slider, Key::DayNightThreshold, "THRESHOLD")
            .Member("m_nDayNightThreshold")
            .Slide(M::Number, 0, 28, 0, COM_AUTO_ICR_THRESHOLD)
            .Read(INQ_AUTO_ICR_THRESHOLD, F::Nibbles));
    add(R(P::Picture, K::Toggle, Key::PictureImageFlip, "IMAGE FLIP")
            .Section("IMAGE")
            .Member("m_bImageFlip")
            .Choose(kImageFlip, -1)
            .Read(INQ_IMAGE_FLIP, F::IsTwo));
    add(R(P::Picture, K::Choice, Key::Defog, "DEFOG").Member("m_nDefog").Choose(kDefog, 0).Read(INQ_DEFOG, F::Second));
    add(R(P::Picture, K::Choice, Key::PictureEffect, "PICTURE EFFECT")
            .Member("m_nPictureEffect")
            .Choose(kPictureEffect, 0)
            .Read(INQ_PICTURE_EFFECT_MODEL, F::Byte));
    add(R(P::Picture, K::Toggle, Key::HighSensitivity, "HIGH SENSITIVITY")
            .Member("m_bHighSensitivity")
            .Choose(kHighSensitivity, -1)
            .Read(INQ_HIGH_SENSITIVITY, F::IsTwo));
    add(R(P::Picture, K::Slider, Key::PictureNR, "NR")
            .Member("m_nNR")
            .Slide(M::NR, 0, 5, 3, COM_NR)
            .Read(INQ_NR, F::Byte));
    add(R(P::Picture, K::Toggle, Key::GammaMode, "GAMMA MODE")
            .Member("m_nGammaMode")
            .Choose(kGammaMode, -1)
            .Read(INQ_GAMMA_MODE, F::Byte));
    add(R(P::Picture, K::Slider, Key::PictureAperture, "APERTURE")
            .Member("m_nAperture")
            .Slide(M::Number, 0, 15, 10, COM_APERTURE_DIRECT)
            .Read(INQ_APERTURE, F::Nibbles));
    add(R(P::Picture, K::Toggle, Key::FreezeInPreset, "FREEZE IN PRESET")
            .Member("m_bFreezeInPreset")
            .Choose(kFreeze, -1)
            .Read(INQ_FREEZE_MODE, F::IsTwo));

    // Advanced
    add(R(P::Advanced, K::Choice, Key::ChromaSuppress, "CHROMA SUPPRESS")
            .Section("COLOR")
            .Member("m_nChromaSuppress")
            .Choose(kChroma, 0)
            .Read(INQ_CAMERA_SUPPRESS, F::Byte));
    // Positions 0 to 81 stand for -16 to 65, and the initial 16 is an offset of 0. The range check
    // lets -255 to 255 through, so a stored value off the slider can still be sent.
    add(R(P::Advanced, K::Slider, Key::GammaOffset, "GAMMA OFFSET")
            .Member("m_nGammaOffset")
            .Slide(M::GammaOffset, 0, 81, 16, COM_GAMMA_OFFSET)
            .Read(INQ_GAMMA_OFFSET, F::GammaOffset));
    add(R(P::Advanced, K::Toggle, Key::ActionLock, "ACTION LOCK")
            .Section("MOTION")
            .Member("m_bActionLock")
            .Choose(kActionLock, 1)
            .Read(INQ_ACTION_LOCK, F::IsTwo));
    add(R(P::Advanced, K::Choice, Key::PowerUpAction, "POWER UP ACTION")
            .Member("m_nPowerUpAction")
            .Choose(kPowerUp, 0)
            .Read(INQ_POWER_UP_ACTION, F::Byte));
    add(R(P::Advanced, K::Toggle, Key::SmartFlip, "SMART FLIP")
            .Member("m_bSmartFlip")
            .Choose(kSmartFlip, 0)
            .Read(INQ_SMART_FLIP, F::IsTwo));
    add(R(P::Advanced, K::Toggle, Key::AdvancedDirection, "DIRECTION")
            .Member("m_nPTDirection")
            .Choose(kDirection, 0)
            .Read(INQ_PT_DIRECTION, F::Byte));
    // The positions index the 48 entries of table_preset_speed, hence the maximum of 47. The value
    // stored is the table's entry, not the position.
    add(R(P::Advanced, K::Slider, Key::PresetSpeed, "PRESET SPEED")
            .Member("m_nPresetSpeed")
            .Slide(M::PresetSpeed, 0, 47, 9, COM_PRESET_SPEED)
            .Read(INQ_PRESET_SPEED, F::Byte));
    // Positions and values are equal here; only the text is scaled, so 9 reads 90/sec and 0 reads
    // 5/sec.
    add(R(P::Advanced, K::Slider, Key::PTMaxSpeed, "PT MAX SPEED")
            .Member("m_nPTMaxSpeed")
            .Slide(M::PTMaxSpeed, 0, 18, 9, COM_PT_MAX_SPEED)
            .Read(INQ_PT_MAX_SPEED, F::First));
    add(R(P::Advanced, K::Toggle, Key::PTWithZoom, "PT WITH ZOOM")
            .Member("m_bPTWithZoom")
            .Choose(kPTWithZoom, 1)
            .Read(INQ_PT_DRIVE_ZOOM, F::IsTwo));
    add(R(P::Advanced, K::Choice, Key::Acceleration, "ACCELLERATION")
            .Member("m_nAcceleration")
            .Choose(kAcceleration, 2)
            .Read(INQ_MOTION_ACCELLERATON, F::Byte));
    add(R(P::Advanced, K::Choice, Key::AudioInput, "INPUT")
            .Section("AUDIO")
            .Member("m_nAudioInput")
            .Choose(kAudioInput, 0)
            .Read(INQ_AUDIO_INPUT, F::Byte));
    add(R(P::Advanced, K::Slider, Key::LineVolume, "LINE VOL.")
            .Member("m_nAudioLineVol")
            .Slide(M::Number, 0, 32, 1, COM_AUDIO_LINE_VOL)
            .Read(INQ_AUDIO_LINE_VOL, F::Byte));
    add(R(P::Advanced, K::Slider, Key::MicVolume, "MIC VOL.")
            .Member("m_nAudioMicVol")
            .Slide(M::Number, 0, 32, 1, COM_AUDIO_MIC_VOL)
            .Read(INQ_AUDIO_MIC_VOL, F::Byte));
    add(R(P::Advanced, K::Choice, Key::AdvancedTally, "TALLY")
            .Section("MISCELLANEOUS")
            .Member("m_nTally")
            .Choose(kTally, 1)
            .Read(INQ_TALLY_LAMP_MODE, F::Byte));

    // Color
    static const char* const colours[7] = {"MASTER", "MAGENTA", "RED", "YELLOW", "GREEN", "CYAN", "BLUE"};
    // The rows address array elements by these spelled-out names, looked up like any other member.
    // The number in the brackets has to match the place in the list, because the loops below pass
    // that place to Colour.
    static const char* const gains[7] = {"m_nColorGain[0]", "m_nColorGain[1]", "m_nColorGain[2]", "m_nColorGain[3]",
                                         "m_nColorGain[4]", "m_nColorGain[5]", "m_nColorGain[6]"};
    static const char* const hues[7] = {"m_nColorHue[0]", "m_nColorHue[1]", "m_nColorHue[2]", "m_nColorHue[3]",
                                        "m_nColorHue[4]", "m_nColorHue[5]", "m_nColorHue[6]"};
    // Runs in the same colour order as the labels; one index picks the label, the member and the
    // key, so a changed order must be made in all the lists.
    static const ControlKey gainKeys[7] = {Key::ColorGainMaster, Key::ColorGainMagenta, Key::ColorGainRed,
                                           Key::ColorGainYellow, Key::ColorGainGreen,   Key::ColorGainCyan,
                                           Key::ColorGainBlue};
    static const ControlKey hueKeys[7] = {Key::ColorHueMaster, Key::ColorHueMagenta, Key::ColorHueRed,
                                          Key::ColorHueYellow, Key::ColorHueGreen,   Key::ColorHueCyan,
                                          Key::ColorHueBlue};
    // The maximum of 200 gives way to the mapping's: 200 with per-colour control, 14 without. A
    // null title for all but the first colour keeps the seven rows in one section.
    for (int c = 0; c < 7; ++c)
        add(R(P::Color, K::Slider, gainKeys[c], colours[c])
                .Section(c == 0 ? "COLOR GAIN" : nullptr)
                .Member(gains[c])
                .Colour(c)
                .Slide(M::ColorGain, 0, 200, 100, COM_EX_COLOR_GAIN)
                .Read(INQ_COLOR_GAIN, F::ColorValue));
    // 128 is shown as 0, the middle of the hue range. Without per-colour control the mapping cuts
    // the maximum of 255 to 14.
    for (int c = 0; c < 7; ++c)
        add(R(P::Color, K::Slider, hueKeys[c], colours[c])
                .Section(c == 0 ? "COLOR HUE" : nullptr)
                .Member(hues[c])
                .Colour(c)
                .Slide(M::ColorHue, 0, 255, 128, COM_EX_COLOR_HUE)
                .Read(INQ_COLOR_HUE, F::ColorValue));

    // Positions the settings write-back sets.
    add(R(P::WriteBack, K::Position, Key::FocusPosition, "FOCUS POSITION")
            .Member("m_nFocusPos")
            .Slide(M::None, 0, 0, 0, COM_FOCUS_DIRECT));
    add(R(P::WriteBack, K::Position, Key::ZoomPosition, "ZOOM POSITION")
            .Member("m_nZoomPos")
            .Slide(M::None, 0, 0, 0, COM_ZOOM_DIRECT));
    // Two members, but one command carries both. ControlGet returns the pan alone, which is why
    // ControlValueInRange and ControlRangeError treat this command apart; the limits of 0 are not
    // used for positions.
    add(R(P::WriteBack, K::Position, Key::PanTiltPosition, "PAN TILT POSITION")
            .Member("m_nPanPos", "m_nTiltPos")
            .Slide(M::None, 0, 0, 0, COM_PAN_TILT_DRIVE_ABSOLUTE_POSITION));
    return rows;
}

const std::vector<ControlRow>& Rows()
{
    // Built on the first call and not changed afterwards. The vector is not resized again, so
    // pointers to its rows stay valid while the program runs.
    static const std::vector<ControlRow> rows = BuildRows();
    return rows;
}

const CameraField& Field(const char* name)
{
    // An unknown name gives the empty entry instead of a null pointer, so callers can use the
    // reference without a test of their own.
    const CameraField* f = FindCameraField(name);
    // Every member name of the table is a member of the settings block (checked by the tests).
    static const CameraField none{"", nullptr, nullptr, nullptr, 0};
    return f ? *f : none;
}

int FieldGet(const char* name, const MyCameraSettings& s)
{
    const CameraField& f = Field(name);
    // The empty entry has all three member pointers null and is caught here, so an unknown name
    // reads as 0 without calling Get. FieldSet has the same test and then changes nothing.
    return f.intMember || f.boolMember || f.arrayMember ? f.Get(s) : 0;
}

void FieldSet(const char* name, MyCameraSettings& s, int value)
{
    const CameraField& f = Field(name);
    if (f.intMember || f.boolMember || f.arrayMember)
        f.Set(s, value);
}

} // namespace

const ControlRow* ControlRows(int* count)
{
    // COUNT may be null when the caller wants only the first row. The pointer leads to consecutive
    // rows, as many as COUNT says.
    if (count)
        *count = static_cast<int>(Rows().size());
    return Rows().data();
}

std::vector<const ControlRow*> ControlRowsOf(ControlPage page)
{
    // Collects pointers into the shared table, not copies, in the order of the table.
    std::vector<const ControlRow*> out;
    for (const ControlRow& r : Rows())
        if (r.page == page)
            out.push_back(&r);
    return out;
}

const ControlRow* FindControlRow(ControlPage page, ControlKey key)
{
    // Both page and key must match: a key asked for on the wrong page gives null, even though the
    // key exists.
    for (const ControlRow& r : Rows())
        if (r.page == page && r.key == key)
            return &r;
    return nullptr;
}

int ControlGet(const ControlRow& row, const MyCameraSettings& s)
{
    // Automatic switching wins over the stored mode: with m_bDayNightAuto set the result is 0, the
    // value of AUTO in kDayNight, even when m_nDayNight holds 3.
    if (row.mapping == M::DayNight)
        return s.m_bDayNightAuto ? 0 : s.m_nDayNight;
    return row.member ? FieldGet(row.member, s) : 0;
}

void ControlSet(const ControlRow& row, MyCameraSettings& s, int value)
{
    if (row.mapping == M::DayNight) {
        // 0 switches to automatic and leaves m_nDayNight as it was, so the last DAY or NIGHT is
        // kept. 2 clears the flag and stores 2.
        s.m_bDayNightAuto = value == 0;
        if (value != 0)
            s.m_nDayNight = value;
        return;
    }
    if (row.member)
        FieldSet(row.member, s, value);
}

void ControlCopy(const ControlRow& row, const MyCameraSettings& from, MyCameraSettings& to)
{
    // Copies the members themselves instead of going through ControlGet and ControlSet. For
    // day/night this carries over the stored mode even while automatic is on; for pan/tilt it
    // brings the tilt along, which ControlGet would leave out.
    for (const char* m : {row.member, row.member2})
        if (m)
            FieldSet(m, to, FieldGet(m, from));
}

bool ControlDiffers(const ControlRow& row, const MyCameraSettings& a, const MyCameraSettings& b)
{
    // Compares the stored members, not the values shown: two records that are both on AUTO but
    // hold DAY and NIGHT in m_nDayNight differ, though ControlGet gives 0 for both. A row without
    // members does not differ.
    for (const char* m : {row.member, row.member2})
        if (m && FieldGet(m, a) != FieldGet(m, b))
            return true;
    return false;
}
