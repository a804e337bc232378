// The state of one simulated PTZ camera and the execution of the VISCA
// messages addressed to it.
//
// The camera recognises messages by their byte patterns: one table row per
// command (pattern, handler, whether it moves the camera) and per inquiry
// (pattern, reply builder), kept beside their handlers in CameraMotion.cpp,
// CameraMemory.cpp, CameraSettings.cpp and CameraInquiries.cpp. Time is
// passed in by the caller as seconds on a steady clock, so the camera is
// deterministic under test; every public operation locks the camera, so the
// VISCA side and the video side may use it from different threads.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace camsim {

using Bytes = std::vector<uint8_t>;

// Ranges of the four motion axes, in VISCA position units.
constexpr int kPanMin = -2448;   // F670
constexpr int kPanMax = 2448;    // 0990
constexpr int kTiltMin = -432;   // FE50
constexpr int kTiltMax = 1296;   // 0510
constexpr int kZoomMax = 0x4000; // optical tele end
constexpr int kZoomMaxDigital = 0x7AC0;
constexpr int kFocusFar = 0x1000;  // infinity
constexpr int kFocusNear = 0xF000; // closest
constexpr int kPresetCount = 256;

// Fixed properties of a camera, set at start-up.
struct CameraConfig {
    uint8_t family = 0x06;    // version reply byte 4
    uint8_t model = 0x10;     // version reply byte 5
    uint16_t rom = 0x0123;    // version reply bytes 6 and 7
    uint16_t vendor = 0x0020; // version reply bytes 2 and 3
    double speedFactor = 1.0; // multiplies every motion rate
    std::string name = "camera";
};

// Every setting, held as the VISCA value a command sends.
struct Settings {
    bool power = true;
    // lens
    uint8_t focusMode = 0x02; // 02 auto, 03 manual, 22 auto with manual override
    uint8_t afSensitivity = 0x02;
    uint8_t afMode = 0x00; // 00 normal, 01 interval, 02 zoom trigger
    std::array<uint8_t, 4> afInterval{};
    std::array<uint8_t, 4> nearLimit{{1, 0, 0, 0}};
    uint8_t irCorrection = 0x00;
    bool digitalZoom = false;
    // white balance
    uint8_t wbMode = 0x00;
    int redGain = 0x80;
    int blueGain = 0x80;
    // exposure
    uint8_t aeMode = 0x00;
    uint8_t aeResponse = 0x01;
    bool slowShutter = false;
    int shutter = 0x0B;
    int iris = 0x0C;
    int gain = 0x01;
    int bright = 0x10;
    uint8_t gainLimit = 0x0F;
    bool expCompOn = false;
    int expComp = 0x07;
    bool backLight = false;
    bool spotAe = false;
    std::array<uint8_t, 4> spotAePos{};
    uint8_t wdMode = 0x03; // 02 on, 03 off, 06 visibility enhancer
    // picture
    int aperture = 0x05;
    bool hrMode = false;
    uint8_t nr = 0x02;
    uint8_t gammaMode = 0x00;
    int gammaOffset = 0; // -127 to 127
    bool highSensitivity = false;
    bool freeze = false;
    uint8_t pictureEffect = 0x00;
    bool imageFlip = false;
    bool icr = false; // infrared cut filter removed (night)
    bool autoIcr = false;
    int autoIcrThreshold = 0x08;
    uint8_t stabilizer = 0x03;
    bool defog = false;
    uint8_t defogLevel = 0;
    uint8_t chromaSuppress = 0;
    std::array<uint8_t, 7> colorGain{{4, 128, 128, 128, 128, 128, 128}};
    std::array<uint8_t, 7> colorHue{{7, 128, 128, 128, 128, 128, 128}};
    // system
    bool mute = false;
    uint8_t display = 0x02;     // 02 on, 03 off, 00 auto
    uint8_t infoDisplay = 0x02; // 02 auto, 03 off
    bool irReceive = true;
    bool irReceiveReturn = false;
    uint8_t tally = 0x05; // 05 enable, 0F always on, 00 always off
    uint8_t videoSystem = 0x00;
    std::array<uint8_t, 4> powerAutoOff{};
    std::array<uint8_t, 4> cameraId{};
    uint8_t audioInput = 0;
    uint8_t audioLineVol = 0x20;
    uint8_t audioMicVol = 0x20;
    // motion
    uint8_t presetSpeed = 0x18;
    uint8_t ptMaxSpeed = 0x18;
    bool ptWithZoom = false;
    uint8_t acceleration = 0;
    bool actionLock = false;
    uint8_t powerUpAction = 0x03; // 03 off, 02 on, 01 home, 00 preset 1
    bool smartFlip = false;
    uint8_t ptDirection = 0x02; // 02 normal, 03 inverse
    int memory = 0;             // last memory set or recalled
    int panLimitMin = kPanMin, panLimitMax = kPanMax;
    int tiltLimitMin = kTiltMin, tiltLimitMax = kTiltMax;
};

// On-screen menu as the camera shows it.
struct MenuState {
    enum Page { kMain, kSwing, kGroup };
    bool open = false;
    int depth = 0; // 1 top level, more inside sub-menus
    Page page = kMain;
    int number = 0; // the swing or group being edited
    int cursor = 0; // the preset number the cursor is on
};

struct Pose {
    double pan = 0, tilt = 0, zoom = 0, focus = kFocusFar;
};

// What a message did.
enum class Outcome {
    kDone,          // command accepted and finished: acknowledge, completion
    kRunning,       // command accepted; completion when Job() has ended
    kInquiry,       // reply data in Result::reply (a whole message y0 50 ... FF)
    kSyntaxError,   // not understood: y0 60 02 FF
    kNotExecutable, // understood but refused now: y0 6z 41 FF
    kMessage,       // a complete reply of its own in Result::reply (broadcasts)
};

struct Result {
    Outcome outcome = Outcome::kSyntaxError;
    Bytes reply;         // for kInquiry and kMessage
    uint32_t job = 0;    // for kRunning
    bool motion = false; // the command starts a motion (for habits)
};

class Camera {
public:
    explicit Camera(CameraConfig config = {});

    // Executes one VISCA message (address byte first, FF last). REPLY_ADDRESS
    // is the first byte of replies (90 for camera 1).
    Result Execute(const uint8_t* msg, size_t len, double now, uint8_t replyAddress = 0x90);

    // Whether the motion started by a kRunning command has ended (reached its
    // target, or was replaced or stopped).
    bool JobDone(uint32_t job, double now);
    // Stops what a job moves (the VISCA cancel).
    void CancelJob(uint32_t job, double now);

    // For the video side: normalised pose, drives and focus.
    struct NormPose {
        double pan, tilt, zoom, focus, sharpness;
    };
    NormPose Normalised(double now);
    void DriveNormalised(double pan, double tilt, double now);
    void ZoomNormalised(double speed, double now);
    void FocusNormalised(double value, double now);
    // Drives the focus at SPEED, -1 (farther) to 1 (nearer); 0 stops.
    void FocusDriveNormalised(double speed, double now);

    // Snapshot for tests and the benchmark.
    Settings GetSettings(double now);
    Pose GetPose(double now);
    MenuState GetMenu();
    const CameraConfig& Config() const { return m_config; }

private:
    struct Axis {
        double pos = 0;
        double vel = 0;    // continuous drive, units per second
        double target = 0; // when seeking
        double rate = 0;   // seek rate, units per second
        bool seeking = false;
        uint32_t owner = 0; // job that moves the axis to its target
        double min = 0, max = 0;
    };
    struct Preset {
        bool set = false;
        Pose pose;
    };
    struct TourStep {
        Pose pose;
        double ptRate, zoomRate, focusRate;
        double dwell = 0; // seconds to stay before the next step
    };

    // The message being executed.
    struct Message {
        const uint8_t* bytes;
        size_t len;
        double now;
        uint8_t replyAddress;
        uint8_t operator[](size_t i) const { return bytes[i]; }
        const uint8_t* At(size_t i) const { return bytes + i; }
        uint8_t Param() const { return bytes[4]; } // the first byte after the command's number
    };

    // Whether a command starts a motion, which the action lock refuses. Stops never do.
    enum class Moves : uint8_t {
        kNo,
        kYes,
        kUnlessZoomStop,    // zoom drive: all but 00
        kUnlessPanTiltStop, // pan-tilt drive: all but 03 03
        kUnlessDriveStop,   // pan-tilt-zoom drives: all but 03 03 with zoom 00
        kWhenRecalled,      // memory, swing, pattern, group: recall (02)
    };
    using Handler = Result (Camera::*)(const Message&);
    // Appends the data of an inquiry's reply (after y0 50); false for a parameter out of range.
    using ReplyBuilder = bool (Camera::*)(const Message&, Bytes& out) const;

    // One command the camera understands. Patterns are written as VISCA
    // manuals write them: two hexadecimal digits are a fixed byte, "8x" the
    // address byte of a camera, "0p" a nibble (high half 0), "vv" any byte.
    struct CommandRow {
        const char* pattern;
        Handler handler;
        Moves moves;
        bool whenOff = false; // carried out while the power is off
    };
    struct InquiryRow {
        const char* pattern;
        ReplyBuilder reply;
    };
    using CommandTable = std::vector<CommandRow>;
    using InquiryTable = std::vector<InquiryRow>;
    struct Route {
        const CommandRow* command = nullptr;
        const InquiryRow* inquiry = nullptr;
    };

    // A list of memories chosen on a menu page, where the cursor picks a
    // memory and enter adds it; recalled, the camera visits them.
    struct ListKind {
        MenuState::Page page;
        size_t limit;    // memories a list holds
        bool keepLatest; // at the limit enter drops the oldest (otherwise it adds nothing)
        double dwell;    // seconds at each memory
        bool loop;       // runs until stopped, and completes at once
    };
    static const ListKind kSwingKind;
    static const ListKind kGroupKind;

    // ---- Camera.cpp: tables, dispatch, time, jobs
    static Route Find(const uint8_t* msg, size_t len);
    Result Answer(const InquiryRow& row, const Message& m) const;
    void Advance(double now);
    void AdvanceBy(double dt);
    uint32_t NewJob();
    Result Timed(double seconds, double now); // a job that ends after SECONDS

    // ---- CameraMotion.cpp
    static const CommandTable& MotionCommands();
    void StopAll();
    void Seek(Axis& a, double target, double rate, uint32_t job);
    void SeekPose(const Pose& p, double ptRate, double zoomRate, double focusRate, uint32_t job);
    void UpdateLimits();
    double PtRate(int speed) const;
    double ZoomRate(int speed) const;
    double FocusRate(int speed) const;
    double IdealFocus() const;
    void DrivePanTilt(int panSpeed, int tiltSpeed, int panDir, int tiltDir);
    void DriveZoom(uint8_t code);
    void DriveFocus(uint8_t code);
    Pose CurrentPose() const;
    Pose TargetPose() const;
    Result DoZoom(const Message& m);
    Result DoFocus(const Message& m);
    Result DoFocusTrigger(const Message& m);
    Result DoLensInitialize(const Message& m);
    Result DoZoomDirect(const Message& m);
    Result DoFocusDirect(const Message& m);
    Result DoZoomFocusDirect(const Message& m);
    Result DoPanTiltDrive(const Message& m);
    Result DoPanTiltZoomDrive(const Message& m); // both forms: with zoom speed, and with focus as well
    Result Drive(const Message& m, bool withZoom);
    Result DoPanTiltAbsolute(const Message& m);
    Result DoPanTiltRelative(const Message& m);
    Result PanTiltTo(const Message& m, bool relative);
    Result DoPanTiltHome(const Message& m); // home and reset
    Result DoPanTiltLimit(const Message& m);

    // ---- CameraMemory.cpp
    static const CommandTable& MemoryCommands();
    void StartTour(std::vector<TourStep> steps, bool loop, uint32_t job);
    // Steps that visit the stored ones of PRESETS at the preset speed.
    std::vector<TourStep> PresetSteps(const std::vector<int>& presets, double dwell) const;
    void EndTour();
    bool NextWaypoint();
    void RecordWaypoint(const Pose& p);
    std::map<int, std::vector<int>>& Lists(const ListKind& kind);
    Result MemoryList(const ListKind& kind, const Message& m);
    void MoveMenuCursor(int panDir, int tiltDir);
    Result DoMemory(const Message& m);
    Result DoSwing(const Message& m);
    Result DoPattern(const Message& m);
    Result DoGroup(const Message& m);
    Result DoMenu(const Message& m);
    Result DoMenuEnter(const Message& m);
    Result DoMenuExit(const Message& m);

    // ---- CameraSettings.cpp
    static const CommandTable& SettingCommands();
    template <bool Settings::*Flag, bool Toggle = false>
    Result SetFlag(const Message& m); // 02 on, 03 off, 10 toggles where TOGGLE
    template <int Settings::*Value, int Lo, int Hi, int Reset>
    Result StepValue(const Message& m);                                 // 00 reset, 02 up, 03 down
    template <int Settings::*Value> Result SetDirect(const Message& m); // 00 00 0p 0q
    template <uint8_t Settings::*Value, uint8_t Max = 0xFF> Result SetByte(const Message& m);
    template <uint8_t Settings::*Value, uint8_t... Allowed> Result SetByteOneOf(const Message& m);
    template <std::array<uint8_t, 4> Settings::*Value> Result SetFourBytes(const Message& m);
    template <std::array<uint8_t, 7> Settings::*Colors> Result SetColor(const Message& m); // colour 0 (all)
    template <std::array<uint8_t, 7> Settings::*Colors> Result SetOneColor(const Message& m);
    Result DoPower(const Message& m);
    Result DoDigitalZoom(const Message& m);
    Result DoFocusMode(const Message& m);
    Result DoWbTrigger(const Message& m);
    Result DoTally(const Message& m);
    Result DoDefog(const Message& m);
    Result DoVideoSystem(const Message& m);
    Result DoIrReturn(const Message& m);
    Result DoGammaOffset(const Message& m);
    Result DoInterfaceClear(const Message& m);

    // ---- CameraInquiries.cpp
    static const InquiryTable& Inquiries();
    template <bool Settings::*Flag> bool ReplyFlag(const Message& m, Bytes& out) const; // 02 on, 03 off
    template <uint8_t Settings::*Value> bool ReplyByte(const Message& m, Bytes& out) const;
    template <int Settings::*Value> bool ReplyTwo(const Message& m, Bytes& out) const; // 00 00 0p 0q
    template <std::array<uint8_t, 4> Settings::*Value> bool ReplyFourBytes(const Message& m, Bytes& out) const;
    template <std::array<uint8_t, 7> Settings::*Colors> bool ReplyColor(const Message& m, Bytes& out) const;
    bool ReplyZoomPosition(const Message& m, Bytes& out) const;
    bool ReplyFocusPosition(const Message& m, Bytes& out) const;
    bool ReplyWdParameter(const Message& m, Bytes& out) const;
    bool ReplyDefog(const Message& m, Bytes& out) const;
    bool ReplyMemory(const Message& m, Bytes& out) const;
    bool ReplyVersion(const Message& m, Bytes& out) const;
    bool ReplyGammaOffset(const Message& m, Bytes& out) const;
    bool ReplyPtMaxSpeed(const Message& m, Bytes& out) const;
    bool ReplyPanTiltPosition(const Message& m, Bytes& out) const;
    bool ReplyPanTiltZoomPosition(const Message& m, Bytes& out) const;
    bool ReplyTallyLamp(const Message& m, Bytes& out) const;
    bool ReplyMenuMode(const Message& m, Bytes& out) const;
    bool ReplyBlock(const Message& m, Bytes& out) const;

    mutable std::mutex m_mutex;
    CameraConfig m_config;
    Settings m_s;
    MenuState m_menu;
    Axis m_pan, m_tilt, m_zoom, m_focus;
    double m_last = -1;
    uint32_t m_nextJob = 1;
    std::map<uint32_t, double> m_timedJobs; // job -> end time
    std::array<Preset, kPresetCount> m_presets{};
    // swings: two preset endpoints; patterns: recorded waypoints; groups: preset tour
    std::map<int, std::vector<int>> m_swings;
    std::map<int, std::vector<Pose>> m_patterns;
    std::map<int, std::vector<int>> m_groups;
    int m_recordingPattern = -1;
    std::vector<TourStep> m_tour;
    size_t m_tourIndex = 0;
    bool m_tourLoop = false;
    bool m_tourDwelling = false;
    double m_tourDwell = 0;
    uint32_t m_tourJob = 0;
};

} // namespace camsim
