/*
 * Holds the slider's state machine and the small rules for button groups, font faces and the font
 * directory, all without GUI calls. In the slider the value leads: knob, anchor and rest pixels
 * are derived from it through KnobXFor whenever value, range or size changes. Press opens a drag,
 * Drag moves it in whole steps, and Release or Leave closes it. Reports are made in Send, which
 * also records the value last sent so that KeyStep can stay silent when nothing changed.
 */
#include "WidgetLogic.h"

#include <algorithm>
#include <cstdlib>

namespace {

int Clamp(int value, int minimum, int maximum)
{
    // If maximum is below minimum, the result is minimum.
    return std::max(minimum, std::min(value, maximum));
}

} // namespace

const char* SlideCauseText(SlideCause cause)
{
    switch (cause) {
    case SlideCause::Moved:
        return "";
    case SlideCause::MouseReleased:
        return "MouseReleased";
    case SlideCause::Released:
        return "Released";
    case SlideCause::MouseLeftWindow:
        return "MouseLeftWindow";
    case SlideCause::Returned:
        return "Returned";
    case SlideCause::KeyUP:
        return "KeyUP";
    case SlideCause::KeyUp:
        return "KeyUp";
    }
    return "";
}

SliderModel::SliderModel(int value, int minimum, int maximum, int width, int height)
    : m_nMin(minimum), m_nMax(maximum), m_nWidth(width), m_nHeight(height)
{
    // The spring range replaces the given value too: it starts at 1, the middle of 0 to 2.
    if (minimum == -1 && maximum == -1) {
        m_bSpring = true;
        m_nMin = 0;
        m_nMax = 2;
        value = 1;
    }
    m_nValue = Clamp(value, m_nMin, m_nMax);
    m_nRestValue = m_nValue;
    m_nKnobX = KnobXFor(m_nValue);
    m_nAnchorX = m_nRestX = m_nKnobX;
    UpdatePixelsPerStep();
}

int SliderModel::KnobXFor(int value) const
{
    const int span = m_nWidth - 2 * kMargin;
    const int range = m_nMax - m_nMin;
    if (span <= 0 || range <= 0)
        return kMargin; // no room or no range: the knob rests at the left end
    // With width 116 and range 0 to 3 the span is 100, so value 1 gives 8 + 33 = 41; the fraction
    // is cut off.
    return kMargin + static_cast<int>(static_cast<double>(span) * (value - m_nMin) / range);
}

void SliderModel::UpdatePixelsPerStep()
{
    const int range = m_nMax - m_nMin;
    // Zero marks a slider without a range; Drag tests for it before dividing.
    m_dPixelsPerStep = range > 0 ? static_cast<double>(m_nWidth - 8) / range : 0.0;
}

SlideReport SliderModel::Send(SlideCause cause)
{
    m_nLastSent = m_nValue;
    return {m_nValue, cause};
}

std::optional<SlideReport> SliderModel::SetPosition(int value, SlideCause cause)
{
    // A value outside the range is refused, not clamped, and changes no state. An accepted value
    // is reported even if it equals the present one.
    if (!Accepts(value))
        return std::nullopt;
    m_nValue = value;
    m_nKnobX = KnobXFor(value);
    m_nAnchorX = m_nRestX = m_nKnobX;
    m_nRestValue = value;
    return Send(cause);
}

void SliderModel::SetMax(int maximum)
{
    m_nMax = maximum;
    UpdatePixelsPerStep();
    // The last sent value is left alone: if 8 was sent and the maximum drops to 5, the next key
    // step sees the difference and reports.
    m_nValue = Clamp(m_nValue, m_nMin, m_nMax);
    m_nRestValue = Clamp(m_nRestValue, m_nMin, m_nMax);
    m_nKnobX = KnobXFor(m_nValue);
    m_nAnchorX = m_nKnobX;
    m_nRestX = KnobXFor(m_nRestValue);
}

void SliderModel::Resize(int width, int height)
{
    m_nWidth = width;
    m_nHeight = height;
    UpdatePixelsPerStep();
    // The value stays and its pixels are worked out anew, so a drag in progress goes on from the
    // knob's new place.
    m_nKnobX = KnobXFor(m_nValue);
    m_nAnchorX = m_nKnobX;
    m_nRestX = KnobXFor(m_nRestValue);
}

bool SliderModel::Press(int x, int y)
{
    const int dx = x - m_nKnobX;
    const int dy = y - KnobY();
    // Squared distances spare the root. An offset of 5 and 6 gives 61, below 64, and grabs;
    // exactly 8 pixels away misses.
    if (dx * dx + dy * dy >= kGrabRadius * kGrabRadius)
        return false;
    m_bDragging = true;
    m_nAnchorX = m_nKnobX;
    return true;
}

std::optional<SlideReport> SliderModel::Drag(int x)
{
    if (!m_bDragging || m_dPixelsPerStep <= 0.0)
        return std::nullopt;
    const int d = x - m_nAnchorX;
    const double distance = std::abs(d);
    // With width 116 and range 0 to 10 a step is 10.8 pixels: 2 pixels stay under the 2.7
    // threshold, while 6 pixels give 0.56 + 0.5, cut to one step.
    if (distance <= 0.25 * m_dPixelsPerStep)
        return std::nullopt;
    // The step count rounded to the nearest whole number.
    const int steps = static_cast<int>(distance / m_dPixelsPerStep + 0.5);
    const int value = Clamp(d >= 1 ? m_nValue + steps : m_nValue - steps, m_nMin, m_nMax);
    // This also moves the anchor to the new knob position, so the next movement is measured from
    // there.
    return SetPosition(value, SlideCause::Moved);
}

std::optional<SlideReport> SliderModel::Release()
{
    if (!m_bDragging)
        return std::nullopt;
    m_bDragging = false;
    if (m_bSpring)
        return SetPosition(m_nMax / 2, SlideCause::Released);
    m_nRestX = m_nKnobX;
    m_nRestValue = m_nValue;
    // Sent even when the value did not change, since the owner is to learn that the knob was let
    // go.
    return Send(SlideCause::MouseReleased);
}

std::optional<SlideReport> SliderModel::Leave()
{
    if (!m_bDragging)
        return std::nullopt;
    m_bDragging = false;
    // Each drag step has already moved the rest position along, so leaving keeps the last step
    // taken and does not undo the drag.
    m_nKnobX = m_nAnchorX = m_nRestX;
    if (m_bSpring)
        return SetPosition(m_nMax / 2, SlideCause::Returned);
    // The value the rest position stands for, exactly: reading it back from
    // the knob's pixel would lose steps when the range has more steps than
    // the track has pixels.
    m_nValue = m_nRestValue;
    return Send(SlideCause::MouseLeftWindow);
}

std::optional<SlideReport> SliderModel::KeyStep(int direction)
{
    if (direction < 0 && m_nValue > m_nMin)
        m_nValue--;
    else if (direction > 0 && m_nValue < m_nMax)
        m_nValue++;
    m_nKnobX = KnobXFor(m_nValue);
    m_nAnchorX = m_nRestX = m_nKnobX;
    m_nRestValue = m_nValue;
    // Holding a key at the end of the range therefore sends nothing more.
    if (m_nValue == m_nLastSent)
        return std::nullopt;
    return Send(SlideCause::Moved);
}

SlideReport SliderModel::KeyReleased()
{
    if (m_bSpring) {
        if (auto report = SetPosition(m_nMax / 2, SlideCause::KeyUp))
            return *report;
        // A key release must yield a report, so the present value is sent should the middle be
        // refused.
        return Send(SlideCause::KeyUp);
    }
    return Send(SlideCause::KeyUP);
}

bool PressSelects(bool selected, int groupSize)
{
    // Pressing the selected member again does not unselect it.
    return !selected && groupSize > 0;
}

PanelFaceChoice PanelFaceFor(const std::string& designFace)
{
    if (designFace == "Montserrat")
        return {{"Montserrat"}, 0};
    // The weight is a lower limit: MakePanelFont takes the larger of it and the weight asked for,
    // so bold stays bold.
    if (designFace == "Montserrat SemiBold")
        return {{"Montserrat"}, 600};
    if (designFace == "Arial" || designFace == "Arial New")
        return {{"Arial", "Liberation Sans"}, 0};
    if (designFace == "Arial Narrow")
        return {{"Arial Narrow", "Liberation Sans Narrow"}, 0};
    if (designFace.empty())
        return {{}, 0};
    return {{designFace}, 0};
}

std::string ChoosePanelFace(const PanelFaceChoice& choice, const std::function<bool(const std::string&)>& isInstalled)
{
    // List order is the preference; an empty list gives "" without asking isInstalled.
    for (const std::string& face : choice.faces)
        if (isInstalled(face))
            return face;
    return std::string();
}

std::string PrivateFontDir(const char* overrideDir, const std::string& exePath)
{
    if (overrideDir && *overrideDir)
        return overrideDir;
    const size_t slash = exePath.rfind('/');
    // An empty path, as when the executable could not be found, also ends here; the relative name
    // then depends on the working directory.
    if (slash == std::string::npos)
        return "fonts";
    // The slash is kept: "/opt/app/station" gives "/opt/app/fonts".
    return exePath.substr(0, slash + 1) + "fonts";
}
