// A frame to put widgets in, in the test program's real event loop, with the
// position events of the sliders on it recorded, and the input the tests give
// them: mouse and key events handed to a widget's own handler, or real pointer
// and keyboard input through the X server (XTest).
#pragma once

#include "AppHarness.h"

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>

#include <string>
#include <vector>

struct SlideEvent {
    int id;
    int value;
    std::string text;
    bool operator==(const SlideEvent& other) const
    {
        return id == other.id && value == other.value && text == other.text;
    }
};
std::ostream& operator<<(std::ostream& out, const SlideEvent& event);

class WidgetTest : public AppTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the loop until everything queued so far has been handled.
    void Flush();
    // Runs the loop until COUNT slider events have arrived in all (false on time-out).
    bool WaitForEvents(size_t count);
    // Waits until the frame is on the screen, for real input.
    void WaitUntilShown();

    wxFrame* m_frame = nullptr;
    wxPanel* m_panel = nullptr;
    std::vector<SlideEvent> m_events;
};

// Hands a mouse event of TYPE at (X, Y) to WINDOW's own handler. Returns true when it was handled (not skipped).
bool SendMouse(wxWindow* window, wxEventType type, int x, int y, bool leftDown);
// Hands a key event of TYPE (wxEVT_CHAR_HOOK, wxEVT_KEY_DOWN, wxEVT_KEY_UP) to WINDOW's own handler.
bool SendKey(wxWindow* window, wxEventType type, int keyCode);

// What WIDGET draws (its DrawOn, which its paint handler runs) on a picture of its client size.
template <class Widget> wxImage Picture(Widget* widget)
{
    wxBitmap bitmap(widget->GetClientSize());
    {
        wxMemoryDC dc(bitmap);
        widget->DrawOn(dc);
    }
    return bitmap.ConvertToImage();
}
wxColour PixelAt(const wxImage& image, int x, int y);
// The pixel of PICTURE that differs most from BACKGROUND: the heart of a text.
wxColour Ink(const wxImage& picture, const wxColour& background);

// Real input through the X server.
void RealWheel(int button); // 4 up, 5 down: one notch

// Colours in test messages as (r, g, b).
void PrintTo(const wxColour& colour, std::ostream* out);
