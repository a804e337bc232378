/*
 * Builds the table of camera controls once, as one constant row per control, and interprets those
 * rows to move values between slider positions, the settings record, display text and VISCA
 * commands. A user's choice goes through ControlCommandsFor, which puts the value into a copy of
 * the current settings and lets ControlCommandsTo encode it; camera replies come back through
 * ControlApplyReadBack, which decodes them by the form the row names. Reverting a page or writing
 * settings back takes ApplyOrderRows for the order, drops the rows that need no sending and
 * encodes the rest in StepsToApply. The range check ControlValueInRange stands before the
 * encoding, and the limits follow the capabilities of the camera that receives the commands. The
 * table is never changed after it is built, so pointers to its rows stay valid for the rest of the
 * run.
 */
#include "ControlTable.h"

#include "CameraFields.h"
#include "ValueTables.h"

#include <cstdlib>
#include <cstring>

namespace {

using P = ControlPage;
using K = ControlKind;
using M = ControlMapping;
using F = ReadBackForm;

// Zero marks "no command" and also a free read-back slot: R::Read looks for inquiry 0 to find the
// next slot to fill, so no inquiry used in a row may have this value.
constexpr VISCA_COMMAND_TYPE kNone = static_cast<VISCA_COMMAND_TYPE>(0);

// Choices, in the order the pages show them.
const ControlChoice kImageFlip[] = {{"ON", 1, COM_PICTURE_FLIP_ON, 0}, {"OFF", 0, COM_PICTURE_FLIP_OFF, 0}};
// Where a list is read back as F::Byte, its values must equal the bytes the camera reports. Here a
// reply byte of 3 is stored as 3, and ControlChoiceOf then finds INVERSE at index 1.
const ControlChoice kDirection[] = {{"NORMAL", 2, COM_PT_DIRECTION_NORMAL, 0},
                                    {"INVERSE", 3, COM_PT_DIRECTION_INVERSE, 0}};
const ControlChoice kDZoom[] = {{"ON", 1, COM_D_ZOOM_ON, 0}, {"OFF", 0, COM_D_ZOOM_OFF, 0}};
// The value 3 for MANUAL is also tested in Applies, which sends a focus position only for that
// mode. SEMIAUTO is 34 because its reply byte 0x22 is stored unchanged.
const ControlChoice kFocusMode[] = {
    {"AUTO", 2, COM_FOCUS_AUTO, 0}, {"MANUAL", 3, COM_FOCUS_MANUAL, 0}, {"SEMIAUTO", 34, COM_FOCUS_AUTO_MANUAL, 0}};
// Lookups go by value or by text, so the order matters only for what the page shows and for the
// initial index given to Choose.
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
// The record keeps 1 for VE although the camera reports 6; F::IsSix does that translation when the
// mode is read.
const ControlChoice kWDR[] = {{"VE", 1, COM_WD_VE_ON, 0}, {"OFF", 0, COM_WD_OFF, 0}};
const ControlChoice kHRMode[] = {{"ON", 1, COM_HR_ON, 0}, {"OFF", 0, COM_HR_OFF, 0}};
// One command serves all three states, so the last column repeats the value: ControlCommandsTo
// sends it as the first argument.
const ControlChoice kStabilizer[] = {
    {"OFF", 3, COM_IMAGE_STABILIZER, 3}, {"ON", 2, COM_IMAGE_STABILIZER, 2}, {"HOLD", 0, COM_IMAGE_STABILIZER, 0}};
// The day/night row's commands depend on the camera's automatic switching (DayNightCommands).
const ControlChoice kDayNight[] = {
    {"DAY", 3, COM_ICR_OFF, 0}, {"NIGHT", 2, COM_ICR_ON, 0}, {"AUTO", 0, COM_AUTO_ICR_ON, 0}};
// OFF has a command of its own, while the three levels share COM_DE_FOG_ON and differ only in the
// argument.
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
    // Value-initialised, so whatever no builder call sets stays null or zero: section, member,
    // choices, range and follow-up delay.
    ControlRow row{};
    R(ControlPage page, ControlKind kind, int id, const char* label)
    {
        row.page = page;
        row.kind = kind;
        row.id = id;
        // By default the label is numbered directly before its control, as 9130 for the control
        // 9131; FindControlRowByLabel relies on this number.
        row.labelId = id - 1;
        row.label = label;
        row.mapping = M::None;
        row.initial = -1;
        row.command = row.stepUp = row.stepDown = row.stop = kNone;
        for (ControlReadBack& r : row.readBack)
            r = {kNone, F::Byte, nullptr};
        row.followUp = ControlFollowUp::None;
    }
    R& Section(const char* title)
    {
        row.section = title;
        return *this;
    }
    // Must be called before a Read that names no member, because Read then takes the member stored
    // here.
    R& Member(const char* member, const char* member2 = nullptr)
    {
        row.member = member;
        row.member2 = member2;
        return *this;
    }
    // Also used for rows that have no slider: the day/night row takes only its mapping from it and
    // the position rows only their command. It writes the initial value, so a Choose that follows
    // replaces it.
    R& Slide(ControlMapping mapping, int minimum, int maximum, int initial, VISCA_COMMAND_TYPE command)
    {
        row.mapping = mapping;
        row.minimum = minimum;
        row.maximum = maximum;
        row.initial = initial;
        row.command = command;
        return *this;
    }
    // The count is deduced from the array, so it follows when a choice is added. Only the pointer
    // is kept, which is why the lists are constants at namespace scope. The initial argument is an
    // index, not a value: kFocusMode with 2 starts at SEMIAUTO, whose value is 34.
    template <int N> R& Choose(const ControlChoice (&choices)[N], int initial)
    {
        row.choices = choices;
        row.choiceCount = N;
        row.initial = initial;
        return *this;
    }
    // For jogs, UP is the drive towards the right end of the lever and DOWN the one towards the
    // left. Slider rows leave STOP at kNone, since their step commands end by themselves.
    R& Steps(VISCA_COMMAND_TYPE up, VISCA_COMMAND_TYPE down, VISCA_COMMAND_TYPE stop = kNone)
    {
        row.stepUp = up;
        row.stepDown = down;
        row.stop = stop;
        return *this;
    }
    // Fills the first slot whose inquiry is still 0, so the calls keep their order. There are
    // three slots; a further call finds none free and changes nothing. A member given here applies
    // to this inquiry alone, which lets one row read values that belong to other rows.
    R& Read(VISCA_COMMAND_TYPE inquiry, ReadBackForm form, const char* member = nullptr)
    {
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
    R& Colour(int index)
    {
        row.index = index;
        return *this;
    }
    R& LabelId(int id)
    {
        row.labelId = id;
        return *this;
    }
    // Lets a finished chain of calls be passed where a ControlRow is expected; the row is copied
    // into the table.
    operator ControlRow() const { return row; }
};

// The exposure rows the Basic and Picture pages share (ids from BASE: mode
// combo BASE, gain limit BASE + 2, ... bright BASE + 17).
void AddExposure(std::vector<ControlRow>& rows, P page, int base, int shutterMax, int modeDelayMs, int brightDelayMs)
{
    // Shared by the exposure rows except GAIN, which asks only for the brightness afterwards.
    const ControlFollowUp reread = ControlFollowUp::ReadBlock;
    rows.push_back(R(page, K::Choice, base, "MODE")
                       .Section("EXPOSURE")
                       .Member("m_nExposureMode")
                       .Choose(kAEMode, 0)
                       .Read(INQ_AE_MODE, F::Byte)
                       .Then(reread, modeDelayMs));
    // Positions 0 to 11 stand for the values 4 to 15, so the initial position 3 means the value 7.
    rows.push_back(R(page, K::Slider, base + 2, "GAIN LIMIT")
                       .Member("m_nGainLimit")
                       .Slide(M::GainLimit, 0, 11, 3, COM_GAIN_LIMIT)
                       .Read(INQ_AE_GAIN_LIMIT, F::Byte)
                       .Then(reread, 50));
    // There are 257 positions for 256 values because position 0 means off (record value -1).
    // Position 1 is value 0 and position 256 is value 255, the largest that fits the two nibbles
    // of the command.
    rows.push_back(R(page, K::Slider, base + 5, "EXP. COMP.")
                       .Member("m_nExpComp")
                       .Slide(M::ExpComp, 0, 256, 7, COM_EXP_COMP_DIRECT)
                       .Read(INQ_EXP_COMP_POSITION, F::Nibbles)
                       .Then(reread, 50));
    // The maximum is the last index of the shutter table: both pages pass 21, which matches the 22
    // entries ControlValueText allows.
    rows.push_back(R(page, K::Slider, base + 8, "SHUTTER")
                       .Member("m_nShutter")
                       .Slide(M::Shutter, 0, shutterMax, 11, COM_SHUTTER_DIRECT)
                       .Read(INQ_SHUTTER_POSITION, F::Nibbles)
                       .Then(reread, 50));
    // Position 0 is the value 0 and positions 1 to 13 are the values 5 to 17. The values 1 to 4
    // have no position, and ControlPositionOfValue refuses them.
    rows.push_back(R(page, K::Slider, base + 11, "IRIS")
                       .Member("m_nIris")
                       .Slide(M::Iris, 0, 13, 5, COM_IRIS_DIRECT)
                       .Read(INQ_IRIS_POSITION, F::Nibbles)
                       .Then(reread, 50));
    rows.push_back(R(page, K::Slider, base + 14, "GAIN")
                       .Member("m_nGain")
                       .Slide(M::Gain, 0, 14, 6, COM_GAIN_DIRECT)
                       .Read(INQ_GAIN_POSITION, F::Nibbles)
                       .Then(ControlFollowUp::ReadBright, brightDelayMs));
    // Follows the same rule as the iris with a longer range: position 0 is the value 0, positions
    // 1 to 17 are the values 5 to 21.
    rows.push_back(R(page, K::Slider, base + 17, "BRIGHT")
                       .Member("m_nBright")
                       .Slide(M::Bright, 0, 17, 9, COM_BRIGHT_DIRECT)
                       .Read(INQ_BRIGHT_POSITION, F::Nibbles)
                       .Then(reread, 50));
}

// The order of the calls is the order ControlRowsOf returns, and for the colour and write-back
// rows also the order of sending. A new id must keep clear of the extra ids that FindControlRow
// gives to toggles and step rows, since the first match wins.
std::vector<ControlRow> BuildRows()
{
    std::vector<ControlRow> rows;
    auto add = [&](const ControlRow& r) { rows.push_back(r); };

    // Basic
    add(R(P::Basic, K::Toggle, 9105, "IMAGE FLIP")
            .Section("MOTION")
            .Member("m_bImageFlip")
            .Choose(kImageFlip, 1)
            .Read(INQ_IMAGE_FLIP, F::IsTwo));
    // A Local row has no command and no inquiry: the slider only changes the record, and
    // ControlCommandsTo returns nothing for it. DriveSpeed turns position 0 into speed 1, so the
    // stored speed runs from 1 to 18.
    add(R(P::Basic, K::Local, 9102, "PT SPEED").Member("m_nPTSpeed").Slide(M::DriveSpeed, 0, 18, 9, kNone));
    add(R(P::Basic, K::Toggle, 9109, "DIRECTION")
            .Member("m_nPTDirection")
            .Choose(kDirection, 0)
            .Read(INQ_PT_DIRECTION, F::Byte));
    add(R(P::Basic, K::Choice, 9113, "MODE")
            .Section("FOCUS")
            .Member("m_nFocusMode")
            .Choose(kFocusMode, 2)
            .Read(INQ_FOCUS_MODE, F::Byte));
    add(R(P::Basic, K::Local, 9115, "FOCUS SPEED").Member("m_nFocusSpeed").Slide(M::Number, 0, 7, 4, kNone));
    // The lever has no member, so ControlGet gives 0 for it. FAR is the first of the drives
    // because the right end carries the label F.
    add(R(P::Basic, K::JogSteps, 9118, "N")
            .Right("F")
            .Slide(M::None, -1, -1, 50, kNone)
            .Steps(COM_FOCUS_FAR, COM_FOCUS_NEAR, COM_FOCUS_STOP));
    add(R(P::Basic, K::Local, 9122, "ZOOM SPEED")
            .Section("ZOOM")
            .Member("m_nZoomSpeed")
            .Slide(M::Number, 0, 7, 4, kNone));
    // WIDE comes first here because W stands at the right end of the lever, the side that
    // ControlJogCommand answers with stepUp.
    add(R(P::Basic, K::Jog, 9125, "T")
            .Right("W")
            .Slide(M::None, -1, -1, 50, kNone)
            .Steps(COM_ZOOM_WIDE, COM_ZOOM_TELE, COM_ZOOM_STOP));
    add(R(P::Basic, K::Toggle, 9127, "D-ZOOM").Member("m_bDZoom").Choose(kDZoom, 1).Read(INQ_D_ZOOM_MODE, F::IsTwo));
    // A label click reads the mode and then both gains, each into its own member. The two gain
    // rows below have no inquiries of their own and depend on this row for their values.
    add(R(P::Basic, K::Choice, 9131, "MODE")
            .Section("WHITE BALANCE")
            .Member("m_nWBMode")
            .Choose(kWBMode, 0)
            .Read(INQ_WB_MODE, F::Byte)
            .Read(INQ_R_GAIN, F::Nibbles, "m_nRedGain")
            .Read(INQ_B_GAIN, F::Nibbles, "m_nBlueGain")
            .Then(ControlFollowUp::ReadGains, 0));
    // The step buttons send the camera's own up and down commands, while moving the slider sends
    // the value itself. The buttons take the ids 9135 and 9136, two and three after the slider.
    add(R(P::Basic, K::SliderSteps, 9133, "R GAIN")
            .Member("m_nRedGain")
            .Slide(M::Number, 0, 255, 128, COM_WB_R_GAIN_DIRECT)
            .Steps(COM_WB_R_GAIN_UP, COM_WB_R_GAIN_DOWN));
    add(R(P::Basic, K::SliderSteps, 9138, "B GAIN")
            .Member("m_nBlueGain")
            .Slide(M::Number, 0, 255, 128, COM_WB_B_GAIN_DIRECT)
            .Steps(COM_WB_B_GAIN_UP, COM_WB_B_GAIN_DOWN));
    // Uses the ids 9146 to 9163 and, for the labels, the number before each; the next row
    // therefore starts at 9166.
    AddExposure(rows, P::Basic, 9146, 21, 100, 50);
    add(R(P::Basic, K::Slider, 9166, "NR")
            .Section("IMAGE")
            .Member("m_nNR")
            .Slide(M::NR, 0, 5, 3, COM_NR)
            .Read(INQ_NR, F::Byte));
    add(R(P::Basic, K::Slider, 9169, "APERTURE")
            .Member("m_nAperture")
            .Slide(M::Number, 0, 15, 10, COM_APERTURE_DIRECT)
            .Read(INQ_APERTURE, F::Nibbles));
    add(R(P::Basic, K::Choice, 9172, "TALLY")
            .Section("MISCELLANEOUS")
            .Member("m_nTally")
            .Choose(kTally, 0)
            .Read(INQ_TALLY_LAMP_MODE, F::Byte));
    add(R(P::Basic, K::Choice, 9174, "DISPLAY ALL")
            .Member("m_nDisplay")
            .Choose(kDisplay, 0)
            .Read(INQ_DISPLAY_MODE, F::Byte));

    // Picture
    add(R(P::Picture, K::Choice, 10002, "MODE")
            .Section("FOCUS")
            .Member("m_nFocusMode")
            .Choose(kFocusMode, 2)
            .Read(INQ_FOCUS_MODE, F::Byte));
    // The range 0 to 14 holds for lenses without "QLB" in the model name; ControlMaximum lowers it
    // to 6 for the others.
    add(R(P::Picture, K::Slider, 10004, "NEAR LIMIT")
            .Member("m_nNearLimit")
            .Slide(M::NearLimit, 0, 14, 3, COM_FOCUS_NEAR_LIMIT)
            .Read(INQ_FOCUS_NEAR_LIMIT, F::FirstOfFour));
    // With -1 neither of the two buttons is marked until a value is known.
    add(R(P::Picture, K::Toggle, 10010, "D-ZOOM")
            .Section("ZOOM")
            .Member("m_bDZoom")
            .Choose(kDZoom, -1)
            .Read(INQ_D_ZOOM_MODE, F::IsTwo));
    add(R(P::Picture, K::Local, 10014, "ZOOM SPEED").Member("m_nZoomSpeed").Slide(M::Number, 0, 7, 4, kNone));
    add(R(P::Picture, K::Choice, 10017, "MODE")
            .Section("WHITE BALANCE")
            .Member("m_nWBMode")
            .Choose(kWBMode, 0)
            .Read(INQ_WB_MODE, F::Byte)
            .Read(INQ_R_GAIN, F::Nibbles, "m_nRedGain")
            .Read(INQ_B_GAIN, F::Nibbles, "m_nBlueGain")
            .Then(ControlFollowUp::ReadBlock, 0));
    add(R(P::Picture, K::Slider, 10019, "R GAIN")
            .Member("m_nRedGain")
            .Slide(M::Number, 0, 255, 211, COM_WB_R_GAIN_DIRECT));
    add(R(P::Picture, K::Slider, 10022, "B GAIN")
            .Member("m_nBlueGain")
            .Slide(M::Number, 0, 255, 211, COM_WB_B_GAIN_DIRECT));
    AddExposure(rows, P::Picture, 10028, 21, 100, 0);
    add(R(P::Picture, K::Toggle, 10048, "SLOW SHUTTER")
            .Section("PICTURE")
            .Member("m_bSlowShutter")
            .Choose(kSlowShutter, -1)
            .Read(INQ_SLOW_SHUTTER, F::IsTwo));
    add(R(P::Picture, K::Toggle, 10052, "BLC").Member("m_bBLC").Choose(kBLC, -1).Read(INQ_BACK_LIGHT_MODE, F::IsTwo));
    add(R(P::Picture, K::Toggle, 10056, "WDR").Member("m_bWDR").Choose(kWDR, -1).Read(INQ_WDR_MODE, F::IsSix));
    add(R(P::Picture, K::Toggle, 10060, "HR MODE").Member("m_bHRMode").Choose(kHRMode, -1).Read(INQ_HR_MODE, F::IsTwo));
    add(R(P::Picture, K::Choice, 10064, "IMAGE STABILIZER")
            .Member("m_nStabilizer")
            .Choose(kStabilizer, 0)
            .Read(INQ_IMAGE_STABILIZER, F::Byte));
    // Two members make up one value: ControlGet answers 0 while m_bDayNightAuto is set and
    // m_nDayNight otherwise. Slide is here only for the mapping and must not follow Choose,
    // because it writes the initial index too. Each inquiry names its member, as the two replies
    // belong to different ones.
    add(R(P::Picture, K::Choice, 10066, "DAY/NIGHT")
            .Member("m_nDayNight", "m_bDayNightAuto")
            .Slide(M::DayNight, 0, 0, 0, kNone)
            .Choose(kDayNight, 0)
            .Read(INQ_ICR_MODE, F::Byte, "m_nDayNight")
            .Read(INQ_AUTO_ICR_MODE, F::IsTwo, "m_bDayNightAuto"));
    add(R(P::Picture, K::Slider, 10068, "THRESHOLD")
            .Member("m_nDayNightThreshold")
            .Slide(M::Number, 0, 28, 0, COM_AUTO_ICR_THRESHOLD)
            .Read(INQ_AUTO_ICR_THRESHOLD, F::Nibbles));
    add(R(P::Picture, K::Toggle, 10071, "IMAGE FLIP")
            .Section("IMAGE")
            .Member("m_bImageFlip")
            .Choose(kImageFlip, -1)
            .Read(INQ_IMAGE_FLIP, F::IsTwo));
    add(R(P::Picture, K::Choice, 10075, "DEFOG").Member("m_nDefog").Choose(kDefog, 0).Read(INQ_DEFOG, F::Second));
    add(R(P::Picture, K::Choice, 10077, "PICTURE EFFECT")
            .Member("m_nPictureEffect")
            .Choose(kPictureEffect, 0)
            .Read(INQ_PICTURE_EFFECT_MODEL, F::Byte));
    add(R(P::Picture, K::Toggle, 10079, "HIGH SENSITIVITY")
            .Member("m_bHighSensitivity")
            .Choose(kHighSensitivity, -1)
            .Read(INQ_HIGH_SENSITIVITY, F::IsTwo));
    add(R(P::Picture, K::Slider, 10083, "NR").Member("m_nNR").Slide(M::NR, 0, 5, 3, COM_NR).Read(INQ_NR, F::Byte));
    add(R(P::Picture, K::Toggle, 10086, "GAMMA MODE")
            .Member("m_nGammaMode")
            .Choose(kGammaMode, -1)
            .Read(INQ_GAMMA_MODE, F::Byte));
    add(R(P::Picture, K::Slider, 10090, "APERTURE")
            .Member("m_nAperture")
            .Slide(M::Number, 0, 15, 10, COM_APERTURE_DIRECT)
            .Read(INQ_APERTURE, F::Nibbles));
    add(R(P::Picture, K::Toggle, 10093, "FREEZE IN PRESET")
            .Member("m_bFreezeInPreset")
            .Choose(kFreeze, -1)
            .Read(INQ_FREEZE_MODE, F::IsTwo));

    // Advanced
    add(R(P::Advanced, K::Choice, 11008, "CHROMA SUPPRESS")
            .Section("COLOR")
            .Member("m_nChromaSuppress")
            .Choose(kChroma, 0)
            .Read(INQ_CAMERA_SUPPRESS, F::Byte));
    // Position 16 is the offset 0, so the slider covers -16 to 65. Records may hold more than
    // that; see the wider limits in ControlValueInRange.
    add(R(P::Advanced, K::Slider, 11010, "GAMMA OFFSET")
            .Member("m_nGammaOffset")
            .Slide(M::GammaOffset, 0, 81, 16, COM_GAMMA_OFFSET)
            .Read(INQ_GAMMA_OFFSET, F::GammaOffset));
    add(R(P::Advanced, K::Toggle, 11013, "ACTION LOCK")
            .Section("MOTION")
            .Member("m_bActionLock")
            .Choose(kActionLock, 1)
            .Read(INQ_ACTION_LOCK, F::IsTwo));
    add(R(P::Advanced, K::Choice, 11017, "POWER UP ACTION")
            .Member("m_nPowerUpAction")
            .Choose(kPowerUp, 0)
            .Read(INQ_POWER_UP_ACTION, F::Byte));
    add(R(P::Advanced, K::Toggle, 11019, "SMART FLIP")
            .Member("m_bSmartFlip")
            .Choose(kSmartFlip, 0)
            .Read(INQ_SMART_FLIP, F::IsTwo));
    add(R(P::Advanced, K::Toggle, 11023, "DIRECTION")
            .Member("m_nPTDirection")
            .Choose(kDirection, 0)
            .Read(INQ_PT_DIRECTION, F::Byte));
    // The position is an index into the 48 entries of table_preset_speed, and the record holds the
    // entry found there, not the index.
    add(R(P::Advanced, K::Slider, 11027, "PRESET SPEED")
            .Member("m_nPresetSpeed")
            .Slide(M::PresetSpeed, 0, 47, 9, COM_PRESET_SPEED)
            .Read(INQ_PRESET_SPEED, F::Byte));
    add(R(P::Advanced, K::Slider, 11030, "PT MAX SPEED")
            .Member("m_nPTMaxSpeed")
            .Slide(M::PTMaxSpeed, 0, 18, 9, COM_PT_MAX_SPEED)
            .Read(INQ_PT_MAX_SPEED, F::First));
    add(R(P::Advanced, K::Toggle, 11033, "PT WITH ZOOM")
            .Member("m_bPTWithZoom")
            .Choose(kPTWithZoom, 1)
            .Read(INQ_PT_DRIVE_ZOOM, F::IsTwo));
    add(R(P::Advanced, K::Choice, 11037, "ACCELLERATION")
            .Member("m_nAcceleration")
            .Choose(kAcceleration, 2)
            .Read(INQ_MOTION_ACCELLERATON, F::Byte));
    add(R(P::Advanced, K::Choice, 11048, "INPUT")
            .Section("AUDIO")
            .Member("m_nAudioInput")
            .Choose(kAudioInput, 0)
            .Read(INQ_AUDIO_INPUT, F::Byte));
    add(R(P::Advanced, K::Slider, 11050, "LINE VOL.")
            .Member("m_nAudioLineVol")
            .Slide(M::Number, 0, 32, 1, COM_AUDIO_LINE_VOL)
            .Read(INQ_AUDIO_LINE_VOL, F::Byte));
    add(R(P::Advanced, K::Slider, 11053, "MIC VOL.")
            .Member("m_nAudioMicVol")
            .Slide(M::Number, 0, 32, 1, COM_AUDIO_MIC_VOL)
            .Read(INQ_AUDIO_MIC_VOL, F::Byte));
    add(R(P::Advanced, K::Choice, 11056, "TALLY")
            .Section("MISCELLANEOUS")
            .Member("m_nTally")
            .Choose(kTally, 1)
            .Read(INQ_TALLY_LAMP_MODE, F::Byte));

    // Color
    static const char* const colours[7] = {"MASTER", "MAGENTA", "RED", "YELLOW", "GREEN", "CYAN", "BLUE"};
    // Each array element is reached under its own name. The spelling must match the CameraFields
    // name exactly, as Field finds a member by this text.
    static const char* const gains[7] = {"m_nColorGain[0]", "m_nColorGain[1]", "m_nColorGain[2]", "m_nColorGain[3]",
                                         "m_nColorGain[4]", "m_nColorGain[5]", "m_nColorGain[6]"};
    static const char* const hues[7] = {"m_nColorHue[0]", "m_nColorHue[1]", "m_nColorHue[2]", "m_nColorHue[3]",
                                        "m_nColorHue[4]", "m_nColorHue[5]", "m_nColorHue[6]"};
    // The seven gain rows use the ids 12000 to 12018 in steps of three, and the hue rows go on
    // from 12021. The index c serves as the colour number in both the command and the inquiry, so
    // the order of the names may not change on its own. Only the first row of a group opens a
    // section.
    for (int c = 0; c < 7; ++c)
        add(R(P::Color, K::Slider, 12000 + 3 * c, colours[c])
                .Section(c == 0 ? "COLOR GAIN" : nullptr)
                .Member(gains[c])
                .Colour(c)
                .Slide(M::ColorGain, 0, 200, 100, COM_EX_COLOR_GAIN)
                .Read(INQ_COLOR_GAIN, F::ColorValue));
    for (int c = 0; c < 7; ++c)
        add(R(P::Color, K::Slider, 12021 + 3 * c, colours[c])
                .Section(c == 0 ? "COLOR HUE" : nullptr)
                .Member(hues[c])
                .Colour(c)
                .Slide(M::ColorHue, 0, 255, 128, COM_EX_COLOR_HUE)
                .Read(INQ_COLOR_HUE, F::ColorValue));

    // Positions the settings write-back sets.
    add(R(P::WriteBack, K::Position, 1, "FOCUS POSITION")
            .Member("m_nFocusPos")
            .Slide(M::None, 0, 0, 0, COM_FOCUS_DIRECT));
    // These rows have no window control; their small ids serve WriteBackProgress. Their order here
    // is the order of sending: focus, zoom, then pan and tilt.
    add(R(P::WriteBack, K::Position, 2, "ZOOM POSITION").Member("m_nZoomPos").Slide(M::None, 0, 0, 0, COM_ZOOM_DIRECT));
    // Pan and tilt go out in one command, so the row carries both members, and a difference in
    // either counts for ControlDiffers.
    add(R(P::WriteBack, K::Position, 3, "PAN TILT POSITION")
            .Member("m_nPanPos", "m_nTiltPos")
            .Slide(M::None, 0, 0, 0, COM_PAN_TILT_DRIVE_ABSOLUTE_POSITION));
    return rows;
}

// Built on the first call and kept until the program ends. Callers hold pointers into this vector,
// so it must never grow or be rebuilt; initialising a static local is also guarded against two
// threads arriving at once.
const std::vector<ControlRow>& Rows()
{
    static const std::vector<ControlRow> rows = BuildRows();
    return rows;
}

// Gives a reference in every case: an unknown name yields an entry whose member pointers are all
// null, and FieldGet and FieldSet test for that before they touch the settings.
const CameraField& Field(const char* name)
{
    const CameraField* f = FindCameraField(name);
    // Every member name of the table is a member of the settings block (checked by the tests).
    static const CameraField none{"", nullptr, nullptr, nullptr, 0};
    return f ? *f : none;
}

// Returns 0 for an unknown name, which cannot be told apart from a stored 0.
int FieldGet(const char* name, const MyCameraSettings& s)
{
    const CameraField& f = Field(name);
    return f.intMember || f.boolMember || f.arrayMember ? f.Get(s) : 0;
}

void FieldSet(const char* name, MyCameraSettings& s, int value)
{
    const CameraField& f = Field(name);
    if (f.intMember || f.boolMember || f.arrayMember)
        f.Set(s, value);
}

// Commands that carry their value as two nibbles in two arguments. A slider command not listed
// here gets its value as a single byte, so a new command of the two-nibble kind has to be added.
bool IsNibbleCommand(VISCA_COMMAND_TYPE type)
{
    switch (type) {
    case COM_WB_R_GAIN_DIRECT:
    case COM_WB_B_GAIN_DIRECT:
    case COM_SHUTTER_DIRECT:
    case COM_IRIS_DIRECT:
    case COM_GAIN_DIRECT:
    case COM_BRIGHT_DIRECT:
    case COM_EXP_COMP_DIRECT:
    case COM_APERTURE_DIRECT:
    case COM_AUTO_ICR_THRESHOLD:
        return true;
    default:
        return false;
    }
}

ControlCommand Command(VISCA_COMMAND_TYPE type)
{
    ControlCommand c;
    c.type = type;
    return c;
}

// Splits the low eight bits: 211 becomes 13 and 3. Higher bits are dropped without notice, so
// callers check for 0 to 255 first.
ControlCommand Nibbles(VISCA_COMMAND_TYPE type, int value)
{
    ControlCommand c = Command(type);
    c.args[0] = static_cast<unsigned char>(value >> 4 & 15);
    c.args[1] = static_cast<unsigned char>(value & 15);
    return c;
}

// The four bytes of a position held one nibble per byte, most significant first, from argument FIRST on.
void PutPosition(ControlCommand& c, int first, int value)
{
    // Unsigned, so that the shifts below do not depend on the sign. The value 0x01020304 is
    // written as the arguments 1, 2, 3 and 4.
    const unsigned v = static_cast<unsigned>(value);
    for (int i = 0; i < 4; ++i)
        c.args[first + i] = static_cast<unsigned char>(v >> (24 - 8 * i) & 0xFF);
}

bool InTable(int value, int count)
{
    return value >= 0 && value < count;
}

// The brackets set a value that has no entry on this camera apart from a regular text.
wxString Raw(int value)
{
    return wxString::Format("(%d)", value);
}

// The table entries have two forms. At positions 0 to 9 and 12 the last two decimal digits are the
// speed; elsewhere the entry is a tenth of it, so an entry of 12 would read "120/sec". The index
// is not checked here; the caller passes a position that ControlPositionOfValue has accepted.
wxString PresetSpeedText(int position)
{
    const int p = table_preset_speed[position];
    if (position <= 9 || position == 12)
        return wxString::Format("%d/sec", p % 100);
    return wxString::Format("%d/sec", p * 10);
}

// The factor is 200 / 255, and adding 0.5 rounds values that are not negative. 64 gives 50.7 and
// so position 50, which ControlValueOfPosition turns back into 64. With 256 values on 201
// positions some share one: 127 and 128 both give 100.
int ColorGainPosition(int gain)
{
    return static_cast<int>(static_cast<float>(gain) * 0.78431374f + 0.5f);
}

// Accepts only a completed inquiry reply: second byte 0x50, last byte 0xFF and exactly the length
// its form requires, so that an acknowledgement, an error or the reply to another kind of inquiry
// is refused. VALUE is written only when the result is true. The length test comes first because
// the others index into the message.
bool DecodeReply(const ControlReadBack& rb, const unsigned char* m, int len, int& value)
{
    if (!m || len < 4 || m[1] != 0x50 || m[len - 1] != 0xFF)
        return false;
    switch (rb.form) {
    case F::Byte:
        if (len != 4)
            return false;
        // The signed cast makes bytes from 0x80 on negative; smaller ones keep their value, as
        // 0x22 gives 34.
        value = static_cast<signed char>(m[2]);
        return true;
    case F::IsTwo:
        if (len != 4)
            return false;
        // Any byte other than 2 counts as off.
        value = m[2] == 2 ? 1 : 0;
        return true;
    case F::IsSix:
        if (len != 4)
            return false;
        value = m[2] == 6 ? 1 : 0;
        return true;
    case F::Nibbles:
        if (len != 7)
            return false;
        // The bytes 90 50 00 00 0D 03 FF give 13 x 16 + 3 = 211, the reverse of Nibbles.
        value = (m[4] & 15) * 16 + (m[5] & 15);
        return true;
    case F::FirstOfFour:
        if (len != 7)
            return false;
        // As long as a Nibbles reply, but the value stands in the first data byte, so the length
        // cannot reveal a wrong form in a row.
        value = m[2];
        return true;
    case F::Second:
        if (len != 5)
            return false;
        value = static_cast<signed char>(m[3]);
        return true;
    case F::First:
        if (len != 5)
            return false;
        value = static_cast<signed char>(m[2]);
        return true;
    case F::ColorValue:
        if (len != 5)
            return false;
        // The same arithmetic as for Nibbles in a shorter reply, with the two digits directly
        // after the 0x50.
        value = (m[2] & 15) * 16 + (m[3] & 15);
        return true;
    case F::GammaOffset: {
        if (len != 9)
            return false;
        // The reply stores sign and magnitude apart: 00 00 00 01 01 00 after the 0x50 gives a
        // magnitude of 16 with the sign set, and so -16.
        const int magnitude = (m[6] % 16) * 16 + m[7] % 16;
        value = m[5] != 0 ? -magnitude : magnitude;
        return true;
    }
    }
    return false;
}

} // namespace

// The lens is recognised by part of its model name. For sending, pass the camera that receives the
// commands, as StepsToApply does, because the limits and lens tables follow from this.
ControlContext ControlContextOf(const MyCameraInfo& info)
{
    ControlContext c;
    c.qlbLens = info.m_strLensModel.Contains("QLB");
    c.extColor = info.m_bExtColor;
    c.hasTally = info.m_bHasTally;
    return c;
}

// COUNT may be null. The returned array belongs to the table and must not be freed.
const ControlRow* ControlRows(int* count)
{
    if (count)
        *count = static_cast<int>(Rows().size());
    return Rows().data();
}

// The vector is the caller's, the rows it points to are the table's. Rows keep their table order,
// on which ApplyOrderRows relies for colours and positions.
std::vector<const ControlRow*> ControlRowsOf(ControlPage page)
{
    std::vector<const ControlRow*> out;
    for (const ControlRow& r : Rows())
        if (r.page == page)
            out.push_back(&r);
    return out;
}

// Finds the row for any of the ids its parts use: a toggle or step lever answers to its id and the
// next two, a slider with step buttons to its id and those two and three above it. So 9135 on the
// Basic page finds the R GAIN row with the id 9133, while 9134 finds nothing.
const ControlRow* FindControlRow(ControlPage page, int id)
{
    for (const ControlRow& r : Rows()) {
        if (r.page != page)
            continue;
        switch (r.kind) {
        case K::Toggle:
            if (id == r.id || id == r.id + 1 || id == r.id + 2)
                return &r;
            break;
        case K::SliderSteps:
            if (id == r.id || id == r.id + 2 || id == r.id + 3)
                return &r;
            break;
        case K::JogSteps:
            if (id == r.id || id == r.id + 1 || id == r.id + 2)
                return &r;
            break;
        default:
            if (id == r.id)
                return &r;
            break;
        }
    }
    return nullptr;
}

const ControlRow* FindControlRowByLabel(ControlPage page, int labelId)
{
    for (const ControlRow& r : Rows())
        if (r.page == page && r.labelId == labelId)
            return &r;
    return nullptr;
}

// For a row with two members other than day/night only the first is returned, so the pan/tilt row
// gives the pan position. Rows without a member give 0.
int ControlGet(const ControlRow& row, const MyCameraSettings& s)
{
    if (row.mapping == M::DayNight)
        return s.m_bDayNightAuto ? 0 : s.m_nDayNight;
    return row.member ? FieldGet(row.member, s) : 0;
}

void ControlSet(const ControlRow& row, MyCameraSettings& s, int value)
{
    if (row.mapping == M::DayNight) {
        // Choosing AUTO leaves m_nDayNight as it was, so the last manual state survives in the
        // record.
        s.m_bDayNightAuto = value == 0;
        if (value != 0)
            s.m_nDayNight = value;
        return;
    }
    if (row.member)
        FieldSet(row.member, s, value);
}

// Copies the members one by one instead of going through ControlGet and ControlSet, which would
// lose m_nDayNight while automatic switching is on and the tilt position altogether.
void ControlCopy(const ControlRow& row, const MyCameraSettings& from, MyCameraSettings& to)
{
    for (const char* m : {row.member, row.member2})
        if (m)
            FieldSet(m, to, FieldGet(m, from));
}

// Compares the stored members, not the value shown: two day/night settings that are both automatic
// still differ when m_nDayNight differs.
bool ControlDiffers(const ControlRow& row, const MyCameraSettings& a, const MyCameraSettings& b)
{
    for (const char* m : {row.member, row.member2})
        if (m && FieldGet(m, a) != FieldGet(m, b))
            return true;
    return false;
}

// The upper end of the slider on this camera. Three mappings depend on its capabilities; for the
// rest the table's figure holds. ControlPositionOfValue uses the same limit, so display and
// checking agree.
int ControlMaximum(const ControlRow& row, const ControlContext& context)
{
    switch (row.mapping) {
    case M::NearLimit:
        return context.qlbLens ? 6 : 14;
    case M::ColorGain:
        return context.extColor ? 200 : 14;
    case M::ColorHue:
        return context.extColor ? 255 : 14;
    default:
        return row.maximum;
    }
}

// The way from slider to record, with ControlPositionOfValue as its counterpart; a change to one
// mapping has to be made in both. Only the two table lookups limit the position to their entries,
// the arithmetic mappings trust the slider's range. Iris position 5 gives 9, for example.
int ControlValueOfPosition(const ControlRow& row, int p, const ControlContext& context)
{
    switch (row.mapping) {
    case M::DriveSpeed:
        return p == 0 ? 1 : p;
    case M::GainLimit:
        return p + 4;
    case M::ExpComp:
        return p - 1;
    case M::Iris:
    case M::Bright:
        return p == 0 ? 0 : p + 4;
    case M::Gain:
        return p + 1;
    case M::NearLimit:
        if (context.qlbLens)
            return near_limit_LUT_Inv[p < 0 ? 0 : p > 6 ? 6 : p];
        return p + 1;
    case M::PresetSpeed:
        return table_preset_speed[p < 0 ? 0 : p > 47 ? 47 : p];
    case M::GammaOffset:
        return p - 16;
    case M::ColorGain:
        return context.extColor ? static_cast<int>(static_cast<float>(p) * 1.275f + 0.5f) : p;
    default:
        return p;
    }
}

// Returns false and leaves POSITION alone when no slider position stands for the value. This is
// also the range check for most sliders, so accepting more here would let more values be sent.
bool ControlPositionOfValue(const ControlRow& row, int v, const ControlContext& context, int& position)
{
    int p = v;
    switch (row.mapping) {
    case M::GainLimit:
        p = v - 4;
        break;
    case M::ExpComp:
        p = v + 1;
        break;
    case M::Iris:
    case M::Bright:
        // Without this test the value 4 would give position 0, which already stands for the value
        // 0. The value 9 gives position 5.
        if (v != 0 && v <= 4)
            return false;
        p = v == 0 ? 0 : v - 4;
        break;
    case M::Gain:
        p = v - 1;
        break;
    case M::NearLimit:
        if (context.qlbLens) {
            // The test for 1 to 13 keeps the index inside the table. Several values can lead to
            // the same position, so only the one the position leads back to is accepted; otherwise
            // the slider would stand for a value the record does not hold.
            if (v < 1 || v > 13 || near_limit_LUT_Inv[near_limit_LUT[v - 1]] != v)
                return false;
            p = near_limit_LUT[v - 1];
        } else {
            p = v - 1;
        }
        break;
    case M::PresetSpeed:
        // The loop ends at the first matching entry. If none matches, p stays -1 and the range
        // test at the end refuses the value.
        p = -1;
        for (int i = 0; i < 48 && p < 0; ++i)
            if (table_preset_speed[i] == v)
                p = i;
        break;
    case M::GammaOffset:
        p = v + 16;
        break;
    case M::ColorGain:
        if (context.extColor) {
            // Tested before the conversion because the cast cuts towards zero: -1 would become
            // -0.28 and then pass as position 0.
            if (v < 0 || v > 255)
                return false;
            p = ColorGainPosition(v);
        }
        break;
    default:
        break;
    }
    if (p < 0 || p > ControlMaximum(row, context))
        return false;
    position = p;
    return true;
}

// Never fails: a value without a position or a matching choice appears as its number in brackets.
// Plain numbers, speeds and the gamma offset are printed even when they lie outside the slider's
// range.
wxString ControlValueText(const ControlRow& row, int v, const ControlContext& context)
{
    int p = 0;
    const bool shown = ControlPositionOfValue(row, v, context, p);
    switch (row.mapping) {
    case M::Number:
    case M::DriveSpeed:
    case M::GammaOffset:
        return wxString::Format("%d", v);
    case M::NR:
        return v == 0 ? wxString("OFF") : wxString::Format("%d", v);
    case M::PTMaxSpeed:
        // The smallest step is not zero: 0 reads "5/sec" and 9 reads "90/sec".
        return v == 0 ? wxString("5/sec") : wxString::Format("%d/sec", v * 10);
    case M::ExpComp:
        if (v == -1)
            return "OFF";
        // Each step is 0.2 dB around the middle value 128: 0 reads "-25.6dB", 128 "0.0dB" and 255
        // "25.4dB".
        return v >= 0 && v <= 255 ? wxString::Format("%.1fdB", v * 0.2 - 25.6) : Raw(v);
    case M::GainLimit:
        return shown ? table_exposure_gain_limit[p] : Raw(v);
    case M::Shutter:
        // The second test holds the index inside the 22 entries even if the row's maximum were
        // raised.
        return shown && InTable(p, 22) ? table_shutter_speed5994[p] : Raw(v);
    case M::Iris:
        return shown ? table_iris[p] : Raw(v);
    case M::Gain:
        return shown ? table_exposure_gain[p] : Raw(v);
    case M::Bright:
        // Shows the position instead of the stored value, so a record value of 9 reads "5".
        return shown ? wxString::Format("%d", p) : Raw(v);
    case M::NearLimit:
        if (!shown)
            return Raw(v);
        return context.qlbLens ? table_near_limit_QLB[p] : table_near_limit[p];
    case M::PresetSpeed:
        return shown ? PresetSpeedText(p) : Raw(v);
    case M::ColorGain:
        if (!shown)
            return Raw(v);
        if (context.extColor)
            return wxString::Format("%d", p);
        // Without extended colour the 14 steps are spread over 200 percent: 7 reads "100" and 1,
        // at 14.29, reads "14".
        return wxString::Format("%d", static_cast<int>(static_cast<float>(v * 200.0 / 14) + 0.5f));
    case M::ColorHue:
        if (!shown)
            return Raw(v);
        return wxString::Format("%d", context.extColor ? v - 128 : v - 7);
    case M::DayNight:
    case M::None:
        break;
    }
    // Reached by the choice rows, including day/night. A row without choices gets -1 from
    // ControlChoiceOf and falls back to the bracketed number.
    const int c = ControlChoiceOf(row, v);
    return c >= 0 ? wxString(row.choices[c].text) : Raw(v);
}

// Returns the index in the row's list, not the value; -1 means the record holds something the page
// does not offer.
int ControlChoiceOf(const ControlRow& row, int value)
{
    for (int i = 0; i < row.choiceCount; ++i)
        if (row.choices[i].value == value)
            return i;
    return -1;
}

// The comparison is exact, including case, so the page has to pass the text as it stands in the
// table.
int ControlChoiceByText(const ControlRow& row, const wxString& text)
{
    for (int i = 0; i < row.choiceCount; ++i)
        if (text == row.choices[i].text)
            return i;
    return -1;
}

namespace {

// Four nibbles, one a byte (0p 0q 0r 0s), as positions are kept.
bool IsPosition(int value)
{
    // The high half of every byte must be zero: 0x010A0203 passes, 0x00000010 and any negative
    // number do not. It also rules out a byte of 0xFF, which would end a VISCA message early.
    return (static_cast<unsigned>(value) & 0xF0F0F0F0u) == 0;
}

} // namespace

// Decides whether the row's value can be sent to the camera CONTEXT describes. ControlCommandsTo
// sends nothing when this is false, and ControlRowsOutOfRange reports the same rows.
bool ControlValueInRange(const ControlRow& row, const MyCameraSettings& settings, const ControlContext& context)
{
    const int v = ControlGet(row, settings);
    int position = 0;
    switch (row.kind) {
    case K::Local:
    case K::Jog:
    case K::JogSteps:
        return true; // nothing of the record is sent
    case K::Position:
        // Both members are tested here because v holds only the pan position.
        if (row.command == COM_PAN_TILT_DRIVE_ABSOLUTE_POSITION)
            return IsPosition(settings.m_nPanPos) && IsPosition(settings.m_nTiltPos);
        return IsPosition(v);
    case K::Toggle:
    case K::Choice:
        return ControlChoiceOf(row, v) >= 0;
    case K::Slider:
    case K::SliderSteps:
        switch (row.mapping) {
        case M::ExpComp:
            if (v == -1)
                return true; // off
            break;
        case M::ColorGain:
        case M::ColorHue:
            return v >= 0 && v <= 255; // two nibbles, whatever the camera's own steps
        // Wider than the slider, so an offset of 70 that is already in the record can still be
        // sent although no position stands for it.
        case M::GammaOffset:
            return v >= -255 && v <= 255; // a sign and two nibbles
        default:
            break;
        }
        // The remaining sliders accept only what has a position on this camera, so a near limit
        // can be valid for one lens and refused for another.
        return ControlPositionOfValue(row, v, context, position);
    }
    return false;
}

// Expects a row that has already failed the check and only forms the text, such as "m_nNR 9 is out
// of range". The pan/tilt row shows both positions with a slash between them.
std::string ControlRangeError(const ControlRow& row, const MyCameraSettings& settings)
{
    std::string value = std::to_string(ControlGet(row, settings));
    if (row.kind == K::Position && row.command == COM_PAN_TILT_DRIVE_ABSOLUTE_POSITION)
        value = std::to_string(settings.m_nPanPos) + "/" + std::to_string(settings.m_nTiltPos);
    return std::string(row.member ? row.member : row.label) + " " + value + " is out of range";
}

namespace {

// Whether ORDER sets ROW when the camera holding CURRENT is brought to TARGET.
bool Applies(ApplyOrder order, const ControlRow& row, const MyCameraInfo& target, const MyCameraInfo& current,
             bool force)
{
    const bool writeBack = order == ApplyOrder::WriteBack;
    // A revert sends only what differs. A write-back can be forced to send unchanged values too,
    // but the tests below may overrule that.
    bool send = ControlDiffers(row, target, current) || (writeBack && force);
    if (writeBack) {
        // Near limit values are read through different tables depending on the lens, so a value
        // from another lens model is left out even when forced.
        if (row.mapping == M::NearLimit && target.m_strLensModel != current.m_strLensModel)
            send = false;
        // The image flip ignores FORCE and goes out only when it really changes. The names are
        // compared as text, since equal string literals need not share an address.
        if (row.member && std::strcmp(row.member, "m_bImageFlip") == 0)
            send = ControlDiffers(row, target, current);
        if (row.kind == K::Position)
            send = row.command != COM_FOCUS_DIRECT || (target.m_nFocusMode == 3 && send);
    }
    return send;
}

} // namespace

std::vector<const ControlRow*> ControlRowsOutOfRange(ApplyOrder order, const MyCameraInfo& target,
                                                     const MyCameraInfo& current, bool force)
{
    // The limits come from the receiving camera, as in StepsToApply. The result therefore names
    // the rows which that function selects but leaves out because nothing can be encoded for them.
    const ControlContext context = ControlContextOf(current);
    std::vector<const ControlRow*> out;
    for (const ControlRow* row : ApplyOrderRows(order)) {
        if (row && row->member && Applies(order, *row, target, current, force) &&
            !ControlValueInRange(*row, target, context))
            out.push_back(row);
    }
    return out;
}

// Returns the commands in the order they must be sent: none, one or two. CURRENT is needed only
// where the camera's present state calls for a switching command first; an empty result means
// there is nothing to send or the value was refused.
ControlCommands ControlCommandsTo(const ControlRow& row, const MyCameraSettings& target,
                                  const MyCameraSettings& current, const ControlContext& context)
{
    ControlCommands out;
    const int v = ControlGet(row, target);
    if (!ControlValueInRange(row, target, context))
        return out; // never encoded: it would be malformed VISCA
    switch (row.kind) {
    case K::Local:
    case K::Jog:
    case K::JogSteps:
        return out;
    case K::Position: {
        ControlCommand c = Command(row.command);
        if (row.command == COM_PAN_TILT_DRIVE_ABSOLUTE_POSITION) {
            c.args[8] = c.args[9] = 23; // pan and tilt speed
            // Pan takes the arguments 10 to 13 and tilt 14 to 17, directly after the two speeds.
            PutPosition(c, 10, target.m_nPanPos);
            PutPosition(c, 14, target.m_nTiltPos);
        } else {
            PutPosition(c, 0, v);
        }
        out.push_back(c);
        return out;
    }
    case K::Toggle:
    case K::Choice: {
        const int i = ControlChoiceOf(row, v);
        if (i < 0)
            return out;
        // Has to come before the manual command. From automatic switching to NIGHT this sends
        // COM_AUTO_ICR_OFF and then COM_ICR_ON; when switching is already manual, the second alone
        // is enough. AUTO needs no such step.
        if (row.mapping == M::DayNight && v != 0 && current.m_bDayNightAuto)
            out.push_back(Command(COM_AUTO_ICR_OFF)); // a manual choice ends the automatic switching
        ControlCommand c = Command(row.choices[i].command);
        c.args[0] = static_cast<unsigned char>(row.choices[i].a1);
        out.push_back(c);
        return out;
    }
    case K::Slider:
    case K::SliderSteps:
        break;
    }
    switch (row.mapping) {
    case M::ExpComp:
        // Off is a command of its own, because -1 cannot be expressed in the two nibbles.
        if (v == -1) {
            out.push_back(Command(COM_EXP_COMP_OFF));
            return out;
        }
        if (v < 0 || v > 255)
            return out;
        // Compensation that is off must be switched on before it takes a value: going from -1 to
        // 128 sends COM_EXP_COMP_ON, then the value as 8 and 0.
        if (current.m_nExpComp == -1)
            out.push_back(Command(COM_EXP_COMP_ON));
        out.push_back(Nibbles(COM_EXP_COMP_DIRECT, v));
        return out;
    case M::GammaOffset: {
        ControlCommand c = Command(row.command);
        // The sign travels apart from the magnitude, as in the reply: -20 gives the arguments 1, 1
        // and 4.
        const int magnitude = std::abs(v);
        c.args[3] = v < 0 ? 1 : 0;
        c.args[4] = static_cast<unsigned char>(magnitude / 16 % 16);
        c.args[5] = static_cast<unsigned char>(magnitude % 16);
        out.push_back(c);
        return out;
    }
    case M::ColorGain:
    case M::ColorHue: {
        ControlCommand c = Command(row.command);
        // The colour number goes before the value, which is split into nibbles: 200 becomes 12 and
        // 8.
        const int b = v & 0xFF;
        c.args[1] = static_cast<unsigned char>(row.index);
        c.args[2] = static_cast<unsigned char>(b >> 4);
        c.args[3] = static_cast<unsigned char>(b & 15);
        out.push_back(c);
        return out;
    }
    default:
        break;
    }
    if (IsNibbleCommand(row.command)) {
        if (v < 0 || v > 255)
            return out;
        out.push_back(Nibbles(row.command, v));
    } else {
        ControlCommand c = Command(row.command);
        // All other slider commands take the value as one byte in the first argument.
        c.args[0] = static_cast<unsigned char>(v & 0xFF);
        out.push_back(c);
    }
    (void)context;
    return out;
}

ControlCommands ControlCommandsFor(const ControlRow& row, int value, const MyCameraSettings& current,
                                   const ControlContext& context)
{
    // Working on a copy lets the same encoder serve a single choice and a whole record. CURRENT
    // stays as it was, so the encoder can still see that automatic switching or compensation off
    // has to be ended first.
    MyCameraSettings target = current;
    ControlSet(row, target, value);
    return ControlCommandsTo(row, target, current, context);
}

// Letting go sends the stop wherever the lever stands. While it is held, the side of the centre
// selects the drive and the speed goes into the first argument.
ControlCommand ControlJogCommand(const ControlRow& row, int position, int maximum, int speed, bool released)
{
    if (released)
        return Command(row.stop);
    // The centre itself counts as the left side: with a maximum of 100, position 51 drives up and
    // position 50 drives down.
    ControlCommand c = Command(position - maximum / 2 > 0 ? row.stepUp : row.stepDown);
    c.args[0] = static_cast<unsigned char>(speed);
    return c;
}

ControlCommands ControlStepCommands(const ControlRow& row, bool up, int value)
{
    ControlCommands out;
    // A nudge is a drive followed at once by its stop; without the second command the camera would
    // keep moving.
    if (row.kind == K::JogSteps) {
        out.push_back(Command(up ? row.stepUp : row.stepDown)); // speed 0
        out.push_back(Command(row.stop));
        return out;
    }
    if (row.kind != K::SliderSteps)
        return out;
    // At the end of the range nothing is sent: R GAIN at 255 gives an empty list for ">". Value
    // and position can be compared directly because the step rows use the Number mapping.
    if (up ? value < row.maximum : value > row.minimum)
        out.push_back(Command(up ? row.stepUp : row.stepDown));
    return out;
}

// Gives the value the record should hold after a step. It does not limit the result, so take it
// only when ControlStepCommands, asked with the old value, returned a command.
int ControlStepValue(const ControlRow& row, bool up, int value)
{
    if (row.kind != K::SliderSteps)
        return value;
    return up ? value + 1 : value - 1;
}

// Returns false and leaves the settings untouched for an unused slot or a reply that does not fit
// the form. The value is stored in the one member the inquiry names, which keeps the two day/night
// replies apart.
bool ControlApplyReadBack(const ControlReadBack& readBack, const unsigned char* msg, int len,
                          MyCameraSettings& settings)
{
    int value = 0;
    if (!readBack.member || !DecodeReply(readBack, msg, len, value))
        return false;
    FieldSet(readBack.member, settings, value);
    return true;
}

// Only the colour inquiries need an argument, the colour number; the rest are sent with zeros.
std::array<unsigned char, 18> ControlReadBackArgs(const ControlRow& row)
{
    std::array<unsigned char, 18> args{};
    if (row.mapping == M::ColorGain || row.mapping == M::ColorHue)
        args[0] = static_cast<unsigned char>(row.index);
    return args;
}

// The lists fix the order of sending: each mode stands before the values that depend on it, such
// as the focus mode before the near limit and the exposure mode before the shutter. An id without
// a row yields a null entry, so callers must test for it.
std::vector<const ControlRow*> ApplyOrderRows(ApplyOrder order)
{
    // Speeds and levers are left out because they send nothing. The shutter, iris, gain and bright
    // rows (9154 to 9163) are not in this list either.
    static const int basic[] = {9105, 9109, 9113, 9127, 9131, 9133, 9138, 9146, 9148, 9151, 9166, 9169, 9172, 9174};
    static const int picture[] = {10002, 10004, 10010, 10017, 10019, 10022, 10028, 10030, 10033, 10036,
                                  10039, 10042, 10045, 10048, 10052, 10056, 10060, 10064, 10066, 10068,
                                  10071, 10075, 10077, 10079, 10083, 10086, 10090, 10093};
    static const int advanced[] = {11008, 11010, 11013, 11017, 11019, 11023, 11027,
                                   11030, 11033, 11037, 11048, 11050, 11053, 11056};
    // The write-back: the picture settings without the stabiliser, then the
    // preset speed, then the positions.
    static const int writeBack[] = {10002, 10004, 10010, 10017, 10019, 10022, 10028, 10030, 10033,
                                    10036, 10039, 10042, 10045, 10048, 10052, 10056, 10060, 10066,
                                    10068, 10071, 10075, 10077, 10079, 10083, 10086, 10090, 10093};
    std::vector<const ControlRow*> out;
    auto take = [&](ControlPage page, const int* ids, size_t n) {
        for (size_t i = 0; i < n; ++i)
            out.push_back(FindControlRow(page, ids[i]));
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
    case ApplyOrder::ColorRevert:
        for (const ControlRow* r : ControlRowsOf(P::Color))
            out.push_back(r);
        break;
    case ApplyOrder::WriteBack:
        take(P::Picture, writeBack, sizeof writeBack / sizeof *writeBack);
        // The preset speed is the single row of the Advanced page that a write-back sends.
        out.push_back(FindControlRow(P::Advanced, 11027));
        for (const ControlRow* r : ControlRowsOf(P::WriteBack))
            out.push_back(r);
        break;
    }
    return out;
}

// Gives the progress figure to show for a row, or -1 when the row has no mark and the display
// should stay as it is. The marks follow the write-back order, so the figures rise towards 100 at
// pan/tilt; if that order changes, they have to be rearranged with it.
int WriteBackProgress(const ControlRow& row)
{
    struct Mark {
        ControlPage page;
        int id;
        int progress;
    };
    static const Mark marks[] = {{P::Picture, 10002, 2},  {P::Picture, 10010, 9},  {P::Picture, 10019, 16},
                                 {P::Picture, 10030, 23}, {P::Picture, 10036, 30}, {P::Picture, 10042, 37},
                                 {P::Picture, 10048, 44}, {P::Picture, 10056, 51}, {P::Picture, 10060, 58},
                                 {P::Picture, 10068, 65}, {P::Picture, 10075, 72}, {P::Picture, 10079, 79},
                                 {P::Picture, 10086, 86}, {P::Picture, 10093, 90}, {P::WriteBack, 1, 92},
                                 {P::WriteBack, 2, 95},   {P::WriteBack, 3, 100}};
    // The page is compared as well, since ids are looked up within a page.
    for (const Mark& m : marks)
        if (m.page == row.page && m.id == row.id)
            return m.progress;
    return -1;
}

// Combines order, selection and encoding. Each row is encoded against CURRENT as it was at the
// start, not as earlier steps leave the camera. Rows for which no command results, such as values
// out of range, get no step; ControlRowsOutOfRange is the way to learn of them.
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
        if (!step.commands.empty())
            steps.push_back(std::move(step));
    }
    return steps;
}
