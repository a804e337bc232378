// The title bar and the toolbar: their images, dragging and double-clicking
// the bar, the window buttons, the toolbar's buttons in each view mode and
// the command each starts, and a layout without overlaps at the minimum size.
#include "AppHarness.h"

#include "MyIcons.h"
#include "MyInfoDialog.h"
#include "MyLabel.h"
#include "MyListCtrl.h"
#include "MySerialPort.h"
#include "MySimpleWindow.h"
#include "MyTitlebar.h"
#include "MyToolbar.h"
#include "MyEvents.h"

#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/rawbmp.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

#include <pty.h>
#include <unistd.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

std::vector<bool> EnabledStates(MyToolbar* t)
{
    // The order here is the one in which the expected states are written down in the test of the
    // modes, so both must change together.
    return {t->m_pRefresh->IsEnabled(),     t->m_pSerialPort->IsEnabled(), t->m_pWeb->IsEnabled(),
            t->m_pHighQuality->IsEnabled(), t->m_pAddress->IsEnabled(),    t->m_pLog->IsEnabled(),
            t->m_pOSD->IsEnabled(),         t->m_pAdvanced->IsEnabled(),   t->m_pSimple->IsEnabled(),
            t->m_pFull->IsEnabled(),        t->m_pInfo->IsEnabled()};
}

std::vector<MyToolButton*> Buttons(MyToolbar* t)
{
    // The same order as in EnabledStates. The layout test picks buttons by their index here: 4 is
    // Address, 5 is Log and 6 is OSD.
    return {t->m_pRefresh, t->m_pSerialPort, t->m_pWeb,    t->m_pHighQuality, t->m_pAddress, t->m_pLog,
            t->m_pOSD,     t->m_pAdvanced,   t->m_pSimple, t->m_pFull,        t->m_pInfo};
}

// How many pixels of BITMAP are drawn (not transparent).
int DrawnPixels(const wxBitmap& bitmap)
{
    wxImage image = bitmap.ConvertToImage();
    int drawn = 0;
    for (int y = 0; y < image.GetHeight(); y++) {
        for (int x = 0; x < image.GetWidth(); x++) {
            // HasAlpha is asked first because GetAlpha needs an alpha channel. An image without
            // one counts as drawn throughout.
            if (!image.HasAlpha() || image.GetAlpha(x, y) > 0)
                drawn++;
        }
    }
    return drawn;
}

class Chrome : public AppTest {
protected:
    MyToolbar* Tools() { return Frame()->GetToolbar(); }
    MyTitlebar* Bar() { return Frame()->GetTitlebar(); }

    // Sends a mouse event of TYPE to the title bar while the pointer is at SCREEN.
    void Mouse(wxEventType type, const wxPoint& screen, bool leftDown)
    {
        // The pointer is moved before the event is sent, since after UsePointer the bar asks for
        // its position while it handles the event.
        m_pointer = screen;
        wxMouseEvent event(type);
        event.SetEventObject(Bar());
        // Mouse events carry positions relative to their window, while the tests work in screen
        // coordinates.
        event.SetPosition(Bar()->ScreenToClient(screen));
        event.m_leftDown = leftDown;
        Bar()->GetEventHandler()->ProcessEvent(event);
    }
    void Drag(const wxPoint& from, const std::vector<wxSize>& steps)
    {
        Mouse(wxEVT_LEFT_DOWN, from, true);
        wxPoint at = from;
        // Each step is relative to the point before it, so the whole movement is the sum of the
        // steps.
        for (const wxSize& step : steps) {
            at += step;
            Mouse(wxEVT_MOTION, at, true);
        }
        Mouse(wxEVT_LEFT_UP, at, false);
    }
    void DoubleClick(const wxPoint& at)
    {
        // This is the order in which a real double click arrives: the second press comes as a
        // double-click event and not as another press. The releases matter, as the first press
        // could otherwise begin a drag.
        Mouse(wxEVT_LEFT_DOWN, at, true);
        Mouse(wxEVT_LEFT_UP, at, false);
        Mouse(wxEVT_LEFT_DCLICK, at, true);
        Mouse(wxEVT_LEFT_UP, at, false);
    }
    // A point on the bar between the title and the window buttons.
    wxPoint OnTheBar() { return Bar()->ClientToScreen(wxPoint(Bar()->GetClientSize().x / 2, 10)); }
    void UsePointer()
    {
        // The bar then reads m_pointer in place of the real mouse, which the tests cannot rely on.
        // The bar has to exist, so this comes after StartApp.
        Bar()->SetPointerSource([this] { return m_pointer; });
    }

    // Puts the frame back from maximised (as the maximise button does) and gives it RECT.
    void RestoreTo(const wxRect& rect)
    {
        // The button is pressed only when the frame is maximised; on a restored frame the same
        // press would maximise it.
        if (Frame()->IsFrameMaximized()) {
            Press(Bar()->m_pMaximize);
            // A failed ASSERT leaves this helper but not the test that called it.
            ASSERT_TRUE(RunLoopUntil([&] { return !Frame()->IsFrameMaximized(); }));
        }
        Frame()->SetSize(rect);
        // The window system applies the new size later, so the frame is asked until it has it.
        ASSERT_TRUE(RunLoopUntil([&] { return Frame()->GetRect() == rect; }));
        RunLoopFor(50);
    }

    bool Press(MyToolButton* button)
    {
        const bool toggle = button->IsToggle();
        // The value is turned over before the event is made, as a real click does, and the event
        // carries the new value.
        if (toggle)
            button->SetValue(!button->GetValue());
        wxCommandEvent click(toggle ? wxEVT_TOGGLEBUTTON : wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        if (toggle)
            click.SetInt(button->GetValue());
        // The result says whether any handler took the event, which the test of the commands uses
        // to find a button without one.
        return button->GetEventHandler()->ProcessEvent(click);
    }

    // Adds an IP camera on the loopback block of these tests and ticks it in the list.
    MyCameraSource* CheckCamera(const char* address, int connection = CONNECTION_IP)
    {
        MyCameraSource source;
        source.m_strName = address;
        source.m_strIPAddress = address;
        source.m_strURL = address;
        source.m_nConnectionType = connection;
        // The new number of cameras is returned, so the new camera is in row count - 1.
        const int count = Frame()->AddSourceItem(&source, -1);
        EXPECT_GT(count, 0);
        Frame()->GetCameraList()->CheckItem(count - 1, true);
        // The pointer is to the frame's own entry, not to the local source, which ends with this
        // call.
        return &Frame()->GetCameraSources()[count - 1];
    }

    // In screen coordinates. Changing it moves the pointer for the bar without sending an event.
    wxPoint m_pointer;
};

TEST_F(Chrome, EveryImageIsAVectorDrawingThatStaysSharpAtEveryScale)
{
    StartApp();
    std::set<std::string> names;
    for (size_t i = 0; i < MyIcons::kDrawingCount; i++)
        names.insert(MyIcons::kDrawings[i].name);
    // The sets must be equal, so a new drawing has to be entered here as well as in the table.
    const std::set<std::string> expected = {"address",
                                            "advanced",
                                            "full",
                                            "grid",
                                            "high-quality",
                                            "info",
                                            "log",
                                            "logo",
                                            "osd",
                                            "refresh",
                                            "serial-port",
                                            "web",
                                            "window-close",
                                            "window-maximize",
                                            "window-minimize",
                                            "window-restore"};
    EXPECT_EQ(names, expected);

    for (const std::string& name : expected) {
        // 16 by 16 is the nominal size; the bundle is then asked for 16, 32 and 48 pixels.
        const wxBitmapBundle bundle = MyIcons::Bundle(name.c_str(), wxSize(16, 16));
        ASSERT_TRUE(bundle.IsOk()) << name;
        for (int scale : {1, 2, 3}) {
            const wxBitmap bitmap = bundle.GetBitmap(wxSize(16 * scale, 16 * scale));
            ASSERT_TRUE(bitmap.IsOk()) << name;
            EXPECT_EQ(bitmap.GetSize(), wxSize(16 * scale, 16 * scale)) << name;
            // Drawn afresh at each size: the area drawn grows with the square of the scale.
            const int drawn = DrawnPixels(bitmap);
            // The least area is 8, 32 and 72 pixels at the three scales, the same 1/32 of the
            // square each time. An empty or nearly empty drawing fails.
            EXPECT_GT(drawn, 8 * scale * scale) << name << " at " << scale;
        }
    }
    // A look of a button is the same drawing in another colour.
    const wxImage normal = MyIcons::Bundle("info", wxSize(16, 16)).GetBitmap(wxSize(16, 16)).ConvertToImage();
    // The pair replaces the light grey of the drawing by red and leaves the shapes alone.
    const wxImage hover =
        MyIcons::Bundle("info", wxSize(16, 16), {{"#f0f0f0", "#ff0000"}}).GetBitmap(wxSize(16, 16)).ConvertToImage();
    int red = 0;
    for (int y = 0; y < 16; y++) {
        for (int x = 0; x < 16; x++) {
            // Only nearly opaque pixels are looked at, because the colour of a faint edge pixel
            // says little.
            if (hover.GetAlpha(x, y) > 200 && hover.GetRed(x, y) > 200 && hover.GetGreen(x, y) < 60)
                red++;
            // Equal alpha at each pixel shows that the shape did not change with the colour.
            EXPECT_EQ(hover.GetAlpha(x, y), normal.GetAlpha(x, y));
        }
    }
    EXPECT_GT(red, 10);
    // An unknown name gives an empty bundle that the caller can test.
    EXPECT_FALSE(MyIcons::Bundle("no-such-drawing", wxSize(16, 16)).IsOk());
    EXPECT_TRUE(RunLoopUntil([&] { return Frame()->GetIcons().GetIconCount() > 0; })) << "the frame's icon is the logo";
}

// The button as its paint handler draws it now.
wxImage Drawn(MyToolButton* button)
{
    wxBitmap bitmap(button->GetSize());
    {
        // The memory DC holds the bitmap while it exists. The inner block ends it, so the drawing
        // is complete and the bitmap free before it is converted.
        wxMemoryDC dc(bitmap);
        button->DrawOn(dc);
    }
    return bitmap.ConvertToImage();
}

// What the button's drawing has within AREA: its brightest and darkest grey
// level and how many pixels are yellow.
struct Inks {
    // The limits start at the wrong ends, so the first pixel that is not yellow sets both of them.
    int brightest = 0, darkest = 255, yellow = 0;
};
Inks InksOf(MyToolButton* button, const wxRect& area)
{
    const wxImage image = Drawn(button);
    Inks inks;
    for (int y = area.y; y < area.GetBottom(); y++) {
        for (int x = area.x; x < area.GetRight(); x++) {
            const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
            // Yellow has much more red than blue. A grey has both equal, so r - b is 0 and it
            // cannot be taken for yellow, while (240, 200, 60) gives 180 and is.
            if (r > 200 && b < 140 && r - b > 80) {
                inks.yellow++;
                // Yellow pixels stay out of the grey levels, so the highlight cannot pass for a
                // bright label.
                continue;
            }
            inks.brightest = std::max(inks.brightest, (r + g + b) / 3);
            inks.darkest = std::min(inks.darkest, (r + g + b) / 3);
        }
    }
    return inks;
}

TEST_F(Chrome, AToolButtonDrawsItsStateInItsImageAndClicksOnARelease)
{
    StartApp();
    // The buttons get a frame of their own, where neither the toolbar's layout nor the view mode
    // affects them.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "tool buttons", wxDefaultPosition, wxSize(400, 100));
    auto* plain = new MyToolButton(frame, "Refresh", "refresh");
    auto* toggle = new MyToolButton(frame, "High quality", "high-quality", true);
    for (MyToolButton* b : {plain, toggle}) {
        // A known middle grey as background lets both lighter and darker ink be told from it.
        b->SetBackgroundColour(wxColour(120, 120, 120));
        b->SetSize(b->GetBestSize());
    }
    toggle->Move(0, 40);
    frame->Show();
    const wxSize size = plain->GetSize();
    // The image takes columns 0 to 15, and the label is measured from column 17. The column
    // between them belongs to neither.
    const wxRect image(0, 0, 16, size.y), label(16 + 1, 0, size.x - 16 - 1, size.y);
    enum Look { NORMAL, HOVER, PRESSED, DISABLED };
    // This sends to the button directly and in its own coordinates, unlike Mouse, which serves the
    // title bar.
    auto mouse = [](MyToolButton* b, wxEventType type, const wxPoint& at) {
        wxMouseEvent event(type);
        event.SetEventObject(b);
        event.SetPosition(at);
        b->GetEventHandler()->ProcessEvent(event);
    };
    // The image in the ink of the look (light grey, yellow, nearly black or
    // dim grey on the grey of the bar); the label dims when disabled.
    auto looks = [&](MyToolButton* b, Look look, const char* state) {
        SCOPED_TRACE(state);
        const Inks drawn = InksOf(b, image), written = InksOf(b, label);
        // Both sides are truth values, so the check works both ways: yellow must be there under
        // the pointer and absent in the other looks. The next check does the same for dark ink and
        // the pressed look.
        EXPECT_EQ(drawn.yellow > 8, look == HOVER) << drawn.yellow;
        EXPECT_EQ(drawn.darkest < 50, look == PRESSED) << drawn.darkest;
        // In the other two looks the ink is yellow or dark, and the brightest grey left would be
        // that of the background.
        if (look == NORMAL || look == DISABLED) {
            // 0xf0 is 240 and 0xa6 is 166. With a tolerance of 12 the ranges are 228 to 252 and
            // 154 to 178, which do not meet.
            EXPECT_NEAR(drawn.brightest, look == NORMAL ? 0xf0 : 0xa6, 12);
        }
        // The label dims from about 245 to about 172 when disabled and keeps its colour in the
        // other looks.
        EXPECT_NEAR(written.brightest, look == DISABLED ? 172 : 245, 12);
        EXPECT_EQ(written.yellow, 0);
    };
    // The last value starts at -1, which no click can send, so a missing event is not mistaken for
    // a 0.
    int clicks = 0, toggles = 0, lastValue = -1;
    plain->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { clicks++; });
    toggle->Bind(wxEVT_TOGGLEBUTTON, [&](wxCommandEvent& e) {
        toggles++;
        lastValue = e.GetInt();
    });
    // The second point is 20 pixels to the right of the button.
    const wxPoint inside(5, 5), outside(size.x + 20, 5);

    looks(plain, NORMAL, "normal");
    mouse(plain, wxEVT_ENTER_WINDOW, inside);
    looks(plain, HOVER, "under the pointer");
    mouse(plain, wxEVT_LEFT_DOWN, inside);
    looks(plain, PRESSED, "pressed");
    EXPECT_EQ(clicks, 0) << "a press alone does not click";
    mouse(plain, wxEVT_LEFT_UP, inside);
    EXPECT_EQ(clicks, 1);
    // The pointer is still over the button after the release, so it goes back to the lit look and
    // not to the plain one.
    looks(plain, HOVER, "released");
    // A press released away from the button is no click.
    mouse(plain, wxEVT_LEFT_DOWN, inside);
    mouse(plain, wxEVT_LEAVE_WINDOW, outside);
    mouse(plain, wxEVT_LEFT_UP, outside);
    EXPECT_EQ(clicks, 1);
    // The leave event came before the release, so the button is neither lit nor pressed.
    looks(plain, NORMAL, "left");
    wxKeyEvent space(wxEVT_KEY_DOWN);
    space.m_keyCode = WXK_SPACE;
    // The key works on its press; no key-up event is sent here.
    plain->GetEventHandler()->ProcessEvent(space);
    EXPECT_EQ(clicks, 2) << "Space clicks";
    plain->Disable();
    looks(plain, DISABLED, "disabled");
    plain->Enable();
    looks(plain, NORMAL, "enabled again");

    // A toggle stays pressed in while its value is on and says so with each click.
    for (int value : {1, 0}) {
        mouse(toggle, wxEVT_LEFT_DOWN, inside);
        mouse(toggle, wxEVT_LEFT_UP, inside);
        EXPECT_EQ(lastValue, value);
        EXPECT_EQ(toggle->GetValue(), value == 1);
        // The toggle gets no enter event, so once it is off it must look plain and not lit.
        looks(toggle, value ? PRESSED : NORMAL, value ? "toggled on" : "toggled off");
    }
    EXPECT_EQ(toggles, 2);
    EXPECT_EQ(clicks, 2) << "the toggle sends no plain click";
    // Setting the value from code changes the look but sends no event, so code that keeps a button
    // in step with the program does not start its command.
    toggle->SetValue(true);
    looks(toggle, PRESSED, "set on");
    EXPECT_EQ(toggles, 2) << "setting the value is no click";
    // Destroy is the way to end a top-level window; it takes the two buttons with it.
    frame->Destroy();
}

TEST_F(Chrome, TitlebarShowsTheLogoTheTitleAndThreeWindowButtons)
{
    StartApp();
    EXPECT_EQ(Bar()->m_pTitle->GetLabel(), "TAVLIN Manager");
    EXPECT_TRUE(Bar()->m_pLogo->GetBitmap().IsOk());
    EXPECT_EQ(Bar()->GetBackgroundColour(), wxColour(15, 15, 15));
    // Images only, whose field lights up under the pointer: red for close.
    auto fieldPixels = [](MyToolButton* b, const wxColour& field) {
        // The helper counts the pixels within 7 levels of FIELD in each of red, green and blue,
        // which leaves room for small rounding differences.
        const wxImage image = Drawn(b);
        int n = 0;
        for (int y = 0; y < image.GetHeight(); y++)
            for (int x = 0; x < image.GetWidth(); x++)
                n += std::abs(image.GetRed(x, y) - field.Red()) < 8 &&
                     std::abs(image.GetGreen(x, y) - field.Green()) < 8 &&
                     std::abs(image.GetBlue(x, y) - field.Blue()) < 8;
        return n;
    };
    for (MyToolButton* b : {Bar()->m_pMinimize, Bar()->m_pMaximize, Bar()->m_pClose}) {
        SCOPED_TRACE(b->GetToolTipText().utf8_string());
        EXPECT_TRUE(b->GetLabel().empty()) << "images only";
        // The size is given for a standard screen and grows with the display's scale.
        EXPECT_EQ(b->GetSize(), b->FromDIP(wxSize(36, 26)));
        // 0x3c is 60, far enough from the bar's 15 that a pixel cannot count for both colours.
        const wxColour lit = b == Bar()->m_pClose ? wxColour(0xc4, 0x2b, 0x1c) : wxColour(0x3c, 0x3c, 0x3c);
        const int area = b->GetSize().x * b->GetSize().y;
        // The image covers less than half of the button, so more than half of the pixels must show
        // the field.
        EXPECT_GT(fieldPixels(b, wxColour(15, 15, 15)), area / 2);
        EXPECT_EQ(fieldPixels(b, lit), 0);
        wxMouseEvent enter(wxEVT_ENTER_WINDOW);
        b->GetEventHandler()->ProcessEvent(enter);
        EXPECT_GT(fieldPixels(b, lit), area / 2) << "under the pointer";
        wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
        // After the leave event no lit pixel may remain; otherwise a button would stay lit with
        // the pointer elsewhere.
        b->GetEventHandler()->ProcessEvent(leave);
        EXPECT_EQ(fieldPixels(b, lit), 0);
    }
    // The maximise button offers to restore while the frame is maximised.
    EXPECT_TRUE(Frame()->IsFrameMaximized());
    EXPECT_EQ(Bar()->m_pMaximize->GetToolTipText(), "Restore");
    Press(Bar()->m_pMaximize);
    // The tooltip is read after the frame has really changed, as it follows the frame's state and
    // not the click.
    ASSERT_TRUE(RunLoopUntil([&] { return !Frame()->IsFrameMaximized(); }));
    EXPECT_EQ(Bar()->m_pMaximize->GetToolTipText(), "Maximize");
    // The toolbar's buttons have text beside their images, unlike the three above.
    for (MyToolButton* b : Buttons(Tools()))
        EXPECT_FALSE(b->GetLabel().empty());
}

TEST_F(Chrome, DraggingTheTitlebarMovesTheFrameOnlyWhenItIsNotMaximised)
{
    StartApp();
    UsePointer();
    RunLoopFor(50);
    const wxRect maximised = Frame()->GetRect();
    ASSERT_TRUE(Frame()->IsFrameMaximized());
    // If the frame did follow, it would move by 70 and 45 pixels, too far to be overlooked.
    Drag(OnTheBar(), {wxSize(30, 20), wxSize(40, 25)});
    RunLoopFor(20);
    EXPECT_EQ(Frame()->GetRect(), maximised) << "a maximised frame stays where it is";

    RestoreTo(wxRect(60, 50, 1100, 800));
    // The bar has its own idea of the frame's position, which must agree with the frame before the
    // next drag starts from it.
    EXPECT_EQ(Bar()->GetFramePosition(), wxPoint(60, 50));
    Drag(OnTheBar(), {wxSize(30, 20), wxSize(40, 25), wxSize(-10, 5)});
    // The steps add up to 60 and 50, so the frame goes from (60, 50) to (120, 100).
    EXPECT_EQ(Frame()->GetPosition(), wxPoint(120, 100));
    EXPECT_EQ(Frame()->GetSize(), wxSize(1100, 800)) << "dragging moves, it does not resize";
    EXPECT_FALSE(Bar()->IsDragging());
    // A capture left behind would keep sending the mouse to the bar after the drag.
    EXPECT_FALSE(Bar()->HasCapture()) << "the mouse is released";

    // Moving the mouse without the button held after the release moves nothing.
    Mouse(wxEVT_MOTION, OnTheBar() + wxSize(50, 50), false);
    EXPECT_EQ(Frame()->GetPosition(), wxPoint(120, 100));
    // Dragging by the title text works as well.
    m_pointer = Bar()->m_pTitle->GetScreenPosition();
    // These events go to the label itself, because Mouse sends to the bar and would not test the
    // label's handlers.
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetEventObject(Bar()->m_pTitle);
    down.m_leftDown = true;
    Bar()->m_pTitle->GetEventHandler()->ProcessEvent(down);
    // The pointer is moved by hand before the motion event, just as Mouse does it.
    m_pointer += wxSize(-20, -10);
    wxMouseEvent move(wxEVT_MOTION);
    move.SetEventObject(Bar()->m_pTitle);
    move.m_leftDown = true;
    Bar()->m_pTitle->GetEventHandler()->ProcessEvent(move);
    Mouse(wxEVT_LEFT_UP, m_pointer, false);
    // (120, 100) moved by -20 and -10.
    EXPECT_EQ(Frame()->GetPosition(), wxPoint(100, 90));
}

TEST_F(Chrome, DoubleClickAndTheMaximiseButtonMaximiseAndRestore)
{
    StartApp();
    UsePointer();
    const wxRect restored(70, 40, 1050, 780);
    RestoreTo(restored);
    const int display = wxDisplay::GetFromWindow(Frame());
    // The client area leaves out the desktop's panels, and that is what a maximised frame must
    // fill. If no display is found for the frame, the first one is used.
    const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : (unsigned)display).GetClientArea();

    // The steps build on each other: each starts from the state the one before has left, so their
    // order matters.
    struct Step {
        const char* how;
        bool maximised;
    } steps[] = {{"double-click", true}, {"double-click", false}, {"button", true}, {"button", false}};
    for (const Step& s : steps) {
        if (std::string(s.how) == "button")
            Press(Bar()->m_pMaximize);
        else
            DoubleClick(OnTheBar());
        // The frame's flag is waited for first and its rectangle after it, as the two need not
        // change at the same moment.
        ASSERT_TRUE(RunLoopUntil([&] { return Frame()->IsFrameMaximized() == s.maximised; })) << s.how;
        // Restoring must bring back the very rectangle from before, after a double click as well
        // as after the button.
        EXPECT_TRUE(RunLoopUntil([&] { return Frame()->GetRect() == (s.maximised ? area : restored); }))
            << s.how << ": " << Frame()->GetRect().x << "," << Frame()->GetRect().y << " " << Frame()->GetRect().width
            << "x" << Frame()->GetRect().height;
        // The bar's own record of state and position must have followed the frame, since dragging
        // depends on it.
        EXPECT_EQ(Bar()->IsFrameMaximized(), s.maximised);
        EXPECT_EQ(Bar()->GetFramePosition(), Frame()->GetPosition());
    }
}

TEST_F(Chrome, MinimiseAndCloseButtonsReachTheFrame)
{
    StartApp();
    std::vector<int> minimised;
    Frame()->Bind(wxEventTypeTag<wxCommandEvent>(wxEVT_COMMAND_MY_MINIMIZE), [&](wxCommandEvent& e) {
        minimised.push_back(e.GetId());
        e.Skip(); // the frame's own handler iconises it
    });
    Press(Bar()->m_pMinimize);
    ASSERT_TRUE(RunLoopUntil([&] { return !minimised.empty(); }));
    // The press must send the event once, with the id 0.
    EXPECT_EQ(minimised, std::vector<int>{0});

    MyLayout2* frame = Frame();
    bool destroyed = false;
    frame->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& e) {
        // Destroy events of child windows travel up to the frame too, so the sender has to be
        // compared.
        if (e.GetEventObject() == frame)
            destroyed = true;
        e.Skip();
    });
    Press(Bar()->m_pClose);
    // Closing only starts the destruction, so the loop runs until no top-level window is left.
    ASSERT_TRUE(RunLoopUntil([] { return wxTopLevelWindows.empty(); }));
    EXPECT_TRUE(destroyed);
}

TEST_F(Chrome, ToolbarButtonsAreEnabledInTheModesTheyServe)
{
    StartApp();
    MyToolbar* t = Tools();
    // Refresh, Serial port, Web, High quality, Address, Log, OSD, Advanced, 2x2, Full, Info.
    using States = std::vector<bool>;
    // Without a camera, Web, OSD, Advanced, 2x2 and Full are off. The last step below must come
    // back to exactly this state.
    const States start = {1, 1, 0, 1, 1, 1, 0, 0, 0, 0, 1};
    EXPECT_EQ(EnabledStates(t), start);

    // The camera is ticked but not selected, which turns on Advanced alone.
    MyCameraSource* ip = CheckCamera("127.0.64.10:5961");
    EXPECT_EQ(EnabledStates(t), (States{1, 1, 0, 1, 1, 1, 0, 1, 0, 0, 1})) << "a checked camera: Advanced";
    // A serial camera, listed but not checked.
    MyCameraSource source;
    source.m_strIPAddress = source.m_strName = "/dev/ttyS9:81";
    source.m_nConnectionType = CONNECTION_SERIAL;
    // The result 2 is the number of cameras, so the serial one is in row 1.
    ASSERT_EQ(Frame()->AddSourceItem(&source, 81), 2);
    // The steps run one after the other on the same frame. Mode 0 is the grid, 1 the full view and
    // 2 the advanced mode. The full view turns Advanced off but leaves Full on as the way back;
    // the advanced mode turns off Address, Log and Full and offers 2x2.
    struct Step {
        const char* what;
        std::function<void()> act;
        int mode;
        States enabled;
    } steps[] = {
        {"IP camera selected", [&] { Frame()->SetSelectedSource(ip); }, 0, {1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1}},
        {"full view", [&] { Press(t->m_pFull); }, 1, {1, 1, 1, 1, 1, 1, 1, 0, 0, 1, 1}},
        {"grid again", [&] { Press(t->m_pFull); }, 0, {1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1}},
        {"advanced mode", [&] { Press(t->m_pAdvanced); }, 2, {1, 1, 1, 1, 0, 0, 1, 0, 1, 0, 1}},
        {"a selection in advanced mode", [&] { Frame()->SetSelectedSource(ip); }, 2, {1, 1, 1, 1, 0, 0, 1, 0, 1, 0, 1}},
        {"2x2", [&] { Press(t->m_pSimple); }, 0, {1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1}},
        {"no camera checked any more", [&] { Frame()->GetCameraList()->CheckItem(0, false); }, 0, start},
    };
    for (const Step& s : steps) {
        s.act();
        // Mode and buttons are read straight after the action, so they must change within the call
        // and not later in the event loop.
        EXPECT_EQ(Frame()->GetViewMode(), s.mode) << s.what;
        EXPECT_EQ(EnabledStates(t), s.enabled) << s.what;
    }
    // A serial camera has no full view.
    CheckCamera("127.0.64.11:5961");
    // Row 1 is selected although it is not ticked; the ticked camera is the one just added in row
    // 2.
    Frame()->SetSelectedSource(&Frame()->GetCameraSources()[1]);
    ASSERT_EQ(Frame()->GetSelectedSource()->m_nConnectionType, CONNECTION_SERIAL);
    EXPECT_FALSE(t->m_pFull->IsEnabled());
    EXPECT_TRUE(t->m_pOSD->IsEnabled());
}

TEST_F(Chrome, EachToolbarButtonStartsItsCommand)
{
    int master = -1, slave = -1;
    char name[128];
    // A pseudo-terminal stands in for a serial port, so the test needs no hardware. Its slave path
    // is what the application is told to offer, and both ends stay open until the test is over.
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    // The variable is set before the start, so it is in place whenever the application reads it.
    ScopedEnv env("TAVLIN_SERIAL_DEVICES", name);
    StartApp();
    MyToolbar* t = Tools();
    MessageBoxCatcher boxes;
    std::vector<wxString> opened;
    Frame()->SetBrowserLauncher([&](const wxString& url) {
        opened.push_back(url);
        return true;
    });
    // Answers the serial dialog and the info dialog with Cancel, and counts them.
    struct Dialogs : wxModalDialogHook {
        // A modal dialog would hold up the test. The hook answers the two known kinds before they
        // are shown, and wxID_NONE lets any other dialog appear as usual.
        int Enter(wxDialog* d) override
        {
            if (dynamic_cast<MySerialPort*>(d))
                serial++;
            else if (dynamic_cast<MyInfoDialog*>(d))
                info++;
            else
                return wxID_NONE;
            return wxID_CANCEL;
        }
        void Exit(wxDialog*) override {}
        int serial = 0, info = 0;
    } dialogs;
    // From here the hook sees each modal dialog of the process, so it has to be unregistered
    // before it goes out of scope.
    dialogs.Register();

    MyCameraSource* camera = CheckCamera("127.0.64.12:5961");
    // The selection turns on Web and Full, which the cases below need.
    Frame()->SetSelectedSource(camera);

    // The order matters: Full is pressed twice to return to the grid, where Advanced is enabled,
    // and 2x2 works only from the advanced mode. Refresh comes last because it empties the list.
    struct Case {
        const char* button;
        MyToolButton* which;
        std::function<bool()> happened;
    } cases[] = {
        {"Serial port", t->m_pSerialPort, [&] { return dialogs.serial == 1; }},
        {"Web", t->m_pWeb, [&] { return opened == std::vector<wxString>{"http://127.0.64.12"}; }},
        {"High quality", t->m_pHighQuality, [&] { return Frame()->IsHighQuality(); }},
        {"Address", t->m_pAddress, [&] { return !Frame()->IsCameraInfoShown(); }},
        {"Log", t->m_pLog, [&] { return !Frame()->IsLogShown(); }},
        {"Full", t->m_pFull, [&] { return Frame()->GetViewMode() == 1; }},
        {"Full again", t->m_pFull, [&] { return Frame()->GetViewMode() == 0; }},
        {"Advanced", t->m_pAdvanced, [&] { return Frame()->GetViewMode() == 2; }},
        {"2x2", t->m_pSimple, [&] { return Frame()->GetViewMode() == 0; }},
        {"Info", t->m_pInfo, [&] { return dialogs.info == 1; }},
        {"Refresh", t->m_pRefresh, [&] { return Frame()->GetCameraSourceCount() == 0; }},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.which->IsEnabled()) << c.button;
        // The condition must be false before the click, or it would prove nothing afterwards.
        EXPECT_FALSE(c.happened()) << c.button << " before the click";
        EXPECT_TRUE(Press(c.which)) << c.button << " has a handler";
        // Some commands finish later in the event loop, so the result is waited for, with a limit
        // of its own.
        EXPECT_TRUE(RunLoopUntil(c.happened, 2000)) << c.button;
    }
    // The on-screen menu needs a camera the control panel has read; this one
    // does not answer, so the command says so.
    CheckCamera("127.0.64.13:5961");
    // Refresh has emptied the list, so the camera just added is in row 0.
    Frame()->SetSelectedSource(&Frame()->GetCameraSources()[0]);
    EXPECT_TRUE(Press(t->m_pOSD));
    dialogs.Unregister();
    // The message boxes were caught from the start, so a single one also means that the commands
    // above showed none.
    ASSERT_EQ(boxes.m_shown.size(), 1u);
    EXPECT_EQ(boxes.m_shown[0].first, "Select a camera.");
    EXPECT_EQ(boxes.m_shown[0].second, "Notice");
    close(master);
    close(slave);
}

TEST_F(Chrome, NothingOverlapsAtTheMinimumSizeOrOnALargeScreen)
{
    StartApp();
    RunLoopFor(50);
    const wxRect sizes[] = {wxRect(0, 0, 1024, 768), wxRect(0, 0, 1600, 1000)};
    for (const wxRect& size : sizes) {
        RestoreTo(size);
        // The frame must take the size exactly, or the checks below would be made at another width
        // than intended.
        ASSERT_EQ(Frame()->GetSize(), size.GetSize());
        // The casts give both bars a common type for the list.
        for (wxWindow* bar : {(wxWindow*)Tools(), (wxWindow*)Bar()}) {
            EXPECT_EQ(bar->GetSize().x, size.width);
            std::vector<wxWindow*> items;
            for (wxWindow* child : bar->GetChildren())
                items.push_back(child);
            // The title bar alone has a logo, a title and three buttons. With too few children the
            // loops below would pass without testing anything.
            ASSERT_GE(items.size(), 5u);
            const wxRect inside(wxPoint(0, 0), bar->GetClientSize());
            for (size_t i = 0; i < items.size(); i++) {
                const wxRect r = items[i]->GetRect();
                EXPECT_TRUE(inside.Contains(r)) << size.width << ": " << items[i]->GetLabel() << " at " << r.x << ","
                                                << r.y << " " << r.width << "x" << r.height;
                EXPECT_GE(r.width, items[i]->GetBestSize().x) << items[i]->GetLabel() << " is cut";
                // The label and the image fit in the button.
                int needed = items[i]->GetTextExtent(items[i]->GetLabel()).x;
                // A button needs room for its image beside the text; a plain label or bitmap does
                // not.
                if (dynamic_cast<MyToolButton*>(items[i]))
                    needed += items[i]->FromDIP(16); // its image
                EXPECT_GE(r.width, needed) << items[i]->GetLabel() << " does not fit";
                // Starting at i + 1 compares each pair once and no item with itself.
                for (size_t j = i + 1; j < items.size(); j++)
                    EXPECT_FALSE(r.Intersects(items[j]->GetRect()))
                        << size.width << ": " << items[i]->GetLabel() << " overlaps " << items[j]->GetLabel();
            }
        }
        // Left to right in the toolbar's order, the stretching space after Serial port.
        const std::vector<MyToolButton*> order = Buttons(Tools());
        // OSD, index 6, stands between High quality and Address on the screen, so this order
        // differs from the one of Buttons.
        const std::vector<MyToolButton*> shown = {order[0], order[1], order[2], order[3], order[6], order[4],
                                                  order[5], order[7], order[8], order[9], order[10]};
        // GetRight is the last column inside a button, so the strict comparison means that
        // neighbours share no column.
        for (size_t i = 1; i < shown.size(); i++)
            EXPECT_LT(shown[i - 1]->GetRect().GetRight(), shown[i]->GetRect().GetLeft()) << shown[i]->GetLabel();
        // The gap must be clearly wider than normal spacing and exist even at the minimum width.
        EXPECT_GT(Tools()->m_pWeb->GetRect().x - Tools()->m_pSerialPort->GetRect().GetRight(), 20);
    }
}

} // namespace
