// The state of one simulated PTZ camera and the execution of the VISCA
// messages addressed to it.
//
// The camera recognises messages by their byte patterns (its own table in
// Camera.cpp) and builds its inquiry replies itself. Time is passed in by the
// caller as seconds on a steady clock, so the camera is deterministic under
// test; every public operation locks the camera, so the VISCA side and the
// video side may use it from different threads.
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

    Result Dispatch(int op, const uint8_t* m, size_t len, double now, uint8_t ra);
    Result Inquiry(int op, const uint8_t* m, size_t len, double now, uint8_t ra);
    void Advance(double now);
    void AdvanceBy(double dt);
    void StopAll();
    uint32_t NewJob();
    void Seek(Axis& a, double target, double rate, uint32_t job);
    void SeekPose(const Pose& p, double ptRate, double zoomRate, double focusRate, uint32_t job);
    void StartTour(std::vector<TourStep> steps, bool loop, uint32_t job);
    // Steps that visit the stored ones of PRESETS at the preset speed.
    std::vector<TourStep> PresetSteps(const std::vector<int>& presets, double dwell) const;
    void EndTour();
    bool NextWaypoint();
    void UpdateLimits();
    double PtRate(int speed) const;
    double ZoomRate(int speed) const;
    double FocusRate(int speed) const;
    double IdealFocus() const;
    void DrivePanTilt(int panSpeed, int tiltSpeed, int panDir, int tiltDir);
    void DriveZoom(uint8_t code);
    void DriveFocus(uint8_t code);
    void RecordWaypoint(const Pose& p);
    Pose CurrentPose() const;
    Pose TargetPose() const;
    Pose PresetPose(int n) const;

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
