// The rules of the owner-drawn widgets, without any GUI: the slider's geometry,
// drag and key steps and the positions it reports; what a press does to a
// button of a group; which installed face stands for a face name of the
// design; where the private fonts are looked for. The widgets are thin shells
// around these.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

// Why a slider reports its position; each cause has its own event text.
enum class SlideCause {
    Moved,           // construction, drag step, key step, SetPosition with an empty text: ""
    MouseReleased,   // plain slider let go
    Released,        // spring slider let go
    MouseLeftWindow, // plain slider: the mouse left the window while dragging
    Returned,        // spring slider: the mouse left the window while dragging
    KeyUP,           // plain slider: a key was released
    KeyUp,           // spring slider: a key was released
};

// The event text of a cause ("" for Moved).
const char* SlideCauseText(SlideCause cause);

// One position event to send.
struct SlideReport {
    int value;
    SlideCause cause;
    bool operator==(const SlideReport& other) const { return value == other.value && cause == other.cause; }
};

// A horizontal slider of a given client size: a track from x 4 to width - 4,
// a knob whose centre runs from x 8 to width - 8. A range of -1 ... -1 makes a
// spring slider: positions 0, 1 and 2, resting at 1.
class SliderModel {
public:
    static constexpr int kMargin = 8;     // knob centre at the ends of the range
    static constexpr int kGrabRadius = 8; // a press closer than this to the knob centre grabs it

    SliderModel(int value, int minimum, int maximum, int width, int height);

    bool IsSpring() const { return m_bSpring; }
    int Minimum() const { return m_nMin; }
    int Maximum() const { return m_nMax; }
    int Value() const { return m_nValue; }
    int LastSent() const { return m_nLastSent; }
    int KnobX() const { return m_nKnobX; }
    int KnobY() const { return m_nHeight / 2; }
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    bool IsDragging() const { return m_bDragging; }
    double PixelsPerStep() const { return m_dPixelsPerStep; }
    // The track: x, y, width, height.
    int TrackX() const { return 4; }
    int TrackY() const { return m_nHeight / 2 - 4; }
    int TrackWidth() const { return m_nWidth - 8; }
    int TrackHeight() const { return 8; }

    // The knob centre's x for VALUE in the current size and range.
    int KnobXFor(int value) const;
    bool Accepts(int value) const { return value >= m_nMin && value <= m_nMax; }

    // Moves to VALUE and reports it with CAUSE; nothing when VALUE is outside the range.
    std::optional<SlideReport> SetPosition(int value, SlideCause cause);
    // A new maximum; the value is kept inside the range (without a report).
    void SetMax(int maximum);
    // A new client size: the track, the step size and the knob follow it.
    void Resize(int width, int height);

    // Mouse: a press at (x, y) starts a drag when it grabs the knob (returns true).
    bool Press(int x, int y);
    std::optional<SlideReport> Drag(int x);
    std::optional<SlideReport> Release();
    std::optional<SlideReport> Leave();

    // Keys: DIRECTION -1 (Left), +1 (Right) or 0 (Up, Down).
    std::optional<SlideReport> KeyStep(int direction);
    SlideReport KeyReleased();

private:
    SlideReport Send(SlideCause cause);
    void UpdatePixelsPerStep();

    bool m_bSpring = false;
    int m_nMin = 0;
    int m_nMax = 0;
    int m_nValue = 0;
    int m_nLastSent = -1;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nKnobX = 0;
    int m_nAnchorX = kMargin; // knob x when the current drag step started
    int m_nRestX = kMargin;   // knob x at the last position change, release or key step
    int m_nRestValue = 0;     // the value that m_nRestX stands for
    bool m_bDragging = false;
    double m_dPixelsPerStep = 0.0;
};

// What pressing a button does: a button that is not selected and belongs to a
// group becomes selected (and the other members unselected); otherwise nothing
// changes.
bool PressSelects(bool selected, int groupSize);

// Where a face name of the design is looked for: the installed faces to try in
// order, and the least weight the name implies ("Montserrat SemiBold" is
// Montserrat at weight 600). When none of the faces is installed, the system's
// sans-serif face is used with that weight.
struct PanelFaceChoice {
    std::vector<std::string> faces;
    int minimumWeight = 0;
};
PanelFaceChoice PanelFaceFor(const std::string& designFace);
// The first face of CHOICE that IS_INSTALLED, or "" for the system's sans-serif face.
std::string ChoosePanelFace(const PanelFaceChoice& choice, const std::function<bool(const std::string&)>& isInstalled);

// The directory of the private fonts: OVERRIDE when given and not empty,
// otherwise "fonts" beside the executable EXE_PATH.
std::string PrivateFontDir(const char* overrideDir, const std::string& exePath);
