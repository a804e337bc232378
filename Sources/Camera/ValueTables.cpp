/*
 * Holds constant lookup tables whose index is a camera or slider value, with label texts, command
 * types and control ids as entries, and two functions that convert between slider positions and
 * camera values. Several tables depend on each other by index, so an entry moved in one must be
 * moved in its partner.
 */
#include "ValueTables.h"

const wxString table_shutter_speed5994[22] = {
    "1/1",   "1/2",   "1/4",   "1/8",   "1/15",   "1/30",   "1/60",   "1/90",   "1/100",  "1/125",  "1/180",
    "1/250", "1/350", "1/500", "1/725", "1/1000", "1/1500", "1/2000", "1/3000", "1/4000", "1/6000", "1/10000"};

const wxString table_iris[14] = {"CLOSE", "F14", "F11",  "F9.6", "F8",   "F6.8", "F5.6",
                                 "F4.8",  "F4",  "F3.4", "F2.8", "F2.4", "F2",   "F1.6"};

const wxString table_exposure_gain[15] = {"0dB",    "3.1dB",  "7.1dB",  "10.7dB", "14.3dB",
                                          "17.8dB", "21.4dB", "25.0dB", "28.6dB", "32.1dB",
                                          "35.7dB", "39.3dB", "42.8dB", "46.4dB", "50.0dB"};

// The same steps as table_exposure_gain from its index 3 on: limit 0 is gain 3, "10.7dB", and
// limit 11 is gain 14, "50.0dB".
const wxString table_exposure_gain_limit[12] = {"10.7dB", "14.3dB", "17.8dB", "21.4dB", "25.0dB", "28.6dB",
                                                "32.1dB", "35.7dB", "39.3dB", "42.8dB", "46.4dB", "50.0dB"};

const wxString table_near_limit[15] = {"Over Inf", "20m",  "10m",  "6m",   "4.2m", "3.1m", "2.5m", "2.0m",
                                       "1.65m",    "1.4m", "1.2m", "0.8m", "30cm", "11cm", "1cm"};

const wxString table_near_limit_QLB[7] = {"Over Inf", "10m", "5m", "3m", "2m", "1m", "50cm"};

const wxString table_WB_mode[10] = {"AUTO",   "INDOOR",   "OUTDOOR",     "ONE PUSH", "ATW",
                                    "MANUAL", "OUT AUTO", "SODIUM AUTO", "SODIUM",   "SODIUM OUT AUTO"};

const wxString table_stabilizer[4] = {"HOLD", "", "ON", "OFF"};

// near_limit_LUT_Inv holds values counted from 1, so the way back subtracts one:
// near_limit_LUT_Inv[3] is 6, and near_limit_LUT[5] is 3. Indexes that no inverse entry leads to
// hold 0.
const int near_limit_LUT[13] = {0, 0, 1, 2, 0, 3, 0, 4, 0, 0, 0, 5, 6};
const int near_limit_LUT_Inv[7] = {2, 3, 4, 6, 8, 12, 13};

// Runs parallel to table_WB_mode: the label and the command of a mode share an index.
const VISCA_COMMAND_TYPE table_wb_mode[10] = {
    COM_WB_AUTO,   COM_WB_INDOOR,       COM_WB_OUTDOOR,          COM_WB_ONE_PUSH_WB, COM_WB_ATW,
    COM_WB_MANUAL, COM_WB_OUTDOOR_AUTO, COM_WB_SODIUM_LAMP_AUTO, COM_WB_SODIUM_LAMP, COM_WB_SODIUM_LAMP_OUTDOOR_AUTO};

// Not sorted, as 125 stands between 2 and 3, so it has to be searched entry by entry.
const int table_preset_speed[48] = {101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 1,  2,  125, 3,  4,  5,
                                    6,   7,   8,   9,   10,  11,  12,  13,  14,  15,  16, 17, 18,  19, 20, 21,
                                    22,  23,  24,  25,  26,  27,  28,  29,  30,  31,  32, 33, 33,  34, 35, 36};

const int IDsAllLabels[23] = {9104, 9108, 9112, 9114, 9117, 9121, 9124, 9126, 9130, 9132, 9137, 9142,
                              9145, 9147, 9150, 9153, 9156, 9159, 9162, 9165, 9168, 9171, 9173};

// The label offsets of kCompared in SettingsCompare.cpp, with 10005 and 10024 in addition.
const int IDsAllLabelsPreset[31] = {10001, 10003, 10005, 10009, 10013, 10016, 10018, 10021, 10024, 10027, 10029,
                                    10032, 10035, 10038, 10041, 10044, 10047, 10051, 10055, 10059, 10063, 10065,
                                    10067, 10070, 10074, 10076, 10078, 10082, 10085, 10089, 10092};

const int IDsAllLabelsAdvanced[19] = {11001, 11004, 11007, 11009, 11012, 11016, 11018, 11022, 11026, 11029,
                                      11032, 11036, 11038, 11042, 11045, 11047, 11049, 11052, 11055};

const int IDsAllLabelsColor[14] = {11999, 12002, 12005, 12008, 12011, 12014, 12017,
                                   12020, 12023, 12026, 12029, 12032, 12035, 12038};

// 33 is stored at positions 43 and 44, and the search returns 43. The result 0 for an unknown
// speed is also the position of 101, so a caller cannot tell the two apart.
int PresetSpeedPosition(int speed)
{
    for (int i = 0; i < 48; ++i)
        if (table_preset_speed[i] == speed)
            return i;
    return 0;
}

// Position 1 gives 5 and position 13, the last index of table_iris, gives 17; from 0 up, the
// values 1 to 4 are never produced.
int IrisValueOfPosition(int position)
{
    return position == 0 ? 0 : position + 4;
}
