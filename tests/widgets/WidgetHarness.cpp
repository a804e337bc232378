/*
 * Puts up a frame and panel for a widget test and gives the test ways to drive a widget and look
 * at what it drew. Slider position events that propagate to the panel are appended to m_events,
 * which WaitForEvents counts while it runs the event loop. SendMouse and SendKey call the widget's
 * handler directly, so their effect can be checked as soon as they return. RealWheel goes through
 * the X server instead, so the event loop has to run before a widget sees its input.
 */
#include "WidgetHarness.h"

#include "MyEvents.h"

#include <wx/dcmemory.h>

#include <dlfcn.h>

#include <cstdlib>
#include <ostream>

std::ostream& operator<<(std::ostream& out, const SlideEvent& event)
{
    return out << "{id " << event.id << ", " << event.value << ", \"" << event.text << "\"}";
}

void WidgetTest::SetUp()
{
    AppTest::SetUp();
    // A skip inside the base class returns from the base alone, so it is tested again here.
    // m_frame then stays null, which TearDown relies on.
    if (IsSkipped())
        return;
    m_frame = new wxFrame(nullptr, wxID_ANY, "widgets", wxPoint(40, 40), wxSize(520, 320),
                          wxDEFAULT_FRAME_STYLE | wxSTAY_ON_TOP);
    m_panel = new wxPanel(m_frame);
    m_panel->Bind(wxEventTypeTag<wxCommandEvent>(wxEVT_COMMAND_MYSLIDE_POSITION), [this](wxCommandEvent& event) {
        m_events.push_back({event.GetId(), event.GetInt(), event.GetString().ToStdString()});
    });
    m_frame->Show();
}

void WidgetTest::TearDown()
{
    if (m_frame) {
        m_frame->Destroy();
        // A top-level window is deleted later, from the event loop, so the loop runs until the
        // frame has left the list; otherwise it could still be there in the next test.
        RunLoopUntil([] { return wxTopLevelWindows.empty(); }, 2000);
    }
    AppTest::TearDown();
}

void WidgetTest::Flush()
{
    bool done = false;
    m_panel->CallAfter([&done] { done = true; }); // queued behind everything queued to the panel so far
    ASSERT_TRUE(RunLoopUntil([&done] { return done; }, 3000));
}

bool WidgetTest::WaitForEvents(size_t count)
{
    return RunLoopUntil([this, count] { return m_events.size() >= count; }, 3000);
}

void WidgetTest::WaitUntilShown()
{
    ASSERT_TRUE(RunLoopUntil([this] { return m_frame->IsShownOnScreen(); }, 3000));
    RunLoopFor(300); // mapped and drawn
}

bool SendMouse(wxWindow* window, wxEventType type, int x, int y, bool leftDown)
{
    wxMouseEvent event(type);
    event.SetEventObject(window);
    event.SetId(window->GetId());
    event.m_x = x;
    event.m_y = y;
    event.m_leftDown = leftDown;
    return window->GetEventHandler()->ProcessEvent(event) && !event.GetSkipped();
}

bool SendKey(wxWindow* window, wxEventType type, int keyCode)
{
    wxKeyEvent event(type);
    event.SetEventObject(window);
    event.SetId(window->GetId());
    event.m_keyCode = keyCode;
    return window->GetEventHandler()->ProcessEvent(event) && !event.GetSkipped();
}

wxColour PixelAt(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

wxColour Ink(const wxImage& picture, const wxColour& background)
{
    // Starting from the background with a difference of 0 means a blank picture returns the
    // background itself. On (120, 120, 120), a pixel of (190, 190, 190) scores 210 and one of
    // (240, 240, 240) scores 360, so the latter wins.
    wxColour ink = background;
    int most = 0;
    for (int y = 0; y < picture.GetHeight(); y++)
        for (int x = 0; x < picture.GetWidth(); x++) {
            const wxColour c = PixelAt(picture, x, y);
            const int d = std::abs(c.Red() - background.Red()) + std::abs(c.Green() - background.Green()) +
                          std::abs(c.Blue() - background.Blue());
            if (d > most) {
                most = d;
                ink = c;
            }
        }
    return ink;
}

void RealWheel(int button)
{
    // The X libraries are in the process already (wxWidgets uses them).
    using OpenDisplay = void* (*)(const char*);
    using CloseDisplay = int (*)(void*);
    using Flush = int (*)(void*);
    using FakeButton = int (*)(void*, unsigned int, int, unsigned long);
    auto openDisplay = reinterpret_cast<OpenDisplay>(dlsym(RTLD_DEFAULT, "XOpenDisplay"));
    auto closeDisplay = reinterpret_cast<CloseDisplay>(dlsym(RTLD_DEFAULT, "XCloseDisplay"));
    auto flush = reinterpret_cast<Flush>(dlsym(RTLD_DEFAULT, "XFlush"));
    auto fakeButton = reinterpret_cast<FakeButton>(dlsym(RTLD_DEFAULT, "XTestFakeButtonEvent"));
    ASSERT_TRUE(openDisplay && closeDisplay && flush && fakeButton) << "the X test extension is not loaded";
    void* display = openDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    // X reports a wheel notch as a button press followed by its release; the last argument asks
    // for no delay.
    fakeButton(display, button, 1, 0);
    fakeButton(display, button, 0, 0);
    flush(display);
    closeDisplay(display);
}

void PrintTo(const wxColour& colour, std::ostream* out)
{
    *out << "(" << int(colour.Red()) << ", " << int(colour.Green()) << ", " << int(colour.Blue()) << ")";
}
