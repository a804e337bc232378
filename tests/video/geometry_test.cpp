// The picture rectangle, the overlay geometry and what dragging the pad and
// bars asks of a camera.
#include "PictureGeometry.h"
#include "PtzPad.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace video;

// W x H is the window, w x h the video; FACTOR is the overlay scale expected with the picture
// rectangle.
struct FitCase {
    int W, H, w, h;
    Rect expected;
    float factor;
};

TEST(PictureGeometry, FitsThePictureLetterboxed)
{
    // In the first row 1920x1080 scaled to 400 wide is 225 high, and half of the 175 spare rows,
    // cut to 87, lies above it. Its factor compares the 400 with the 711 pixels the picture would
    // be wide at the full height (400 x 16 / 9, cut). The second row is bound by its height: 100
    // rows give 178 columns, and 168 is the height at the full width of 300.
    const FitCase cases[] = {
        {400, 400, 1920, 1080, {0, 87, 400, 225}, 400.0f / 711},
        {300, 100, 1280, 720, {61, 0, 178, 100}, 100.0f / 168},
        {640, 360, 1920, 1080, {0, 0, 640, 360}, 1},
        {640, 480, 1920, 1080, {0, 60, 640, 360}, 1},
        {640, 360, 640, 480, {80, 0, 480, 360}, 360.0f / 480},
        {320, 240, 0, 0, {0, 0, 320, 240}, 1}, // no video: the window's own size
        {0, 240, 1920, 1080, {0, 0, 0, 0}, 1},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.W << "x" << c.H << " " << c.w << "x" << c.h);
        const PictureRect r = FitPicture(c.W, c.H, c.w, c.h);
        EXPECT_EQ(r.rect, c.expected) << r.rect.x << "," << r.rect.y << " " << r.rect.width << "x" << r.rect.height;
        EXPECT_NEAR(r.factor, c.factor, 1e-4);
    }
}

TEST(PictureGeometry, LaysTheOverlayOut)
{
    const OverlayGeometry g = ComputeOverlay(320, 240, 1);
    EXPECT_EQ(g.cx, 160);
    EXPECT_EQ(g.cy, 120);
    EXPECT_EQ(g.R, 48);
    // The bar is as high as the pad, 120 - 48 = 72 to 120 + 48 = 168, and its knob sits in its
    // middle: 224 + 24 / 2 = 236.
    EXPECT_EQ(g.zoomBar, (Rect{224, 72, 24, 96}));
    EXPECT_EQ(g.zx, 236);
    EXPECT_EQ(g.zy, 120);
    EXPECT_EQ(g.rz, 22);
    // The bar runs from the pad's left edge, 160 - 48 = 112, to the zoom bar's right edge, 248.
    // Its middle is 180 across and 184 + 13 = 197 down, half of 27 being cut to 13.
    EXPECT_EQ(g.focusBar, (Rect{112, 184, 136, 27}));
    EXPECT_EQ(g.fx, 180);
    EXPECT_EQ(g.fy, 197);
    EXPECT_EQ(g.rf, 25);
    EXPECT_EQ(g.T, 30);
    EXPECT_EQ(g.t, 15);
    // Half the factor halves the radius, 48 to 24, but doubles T, 30 to 60.
    const OverlayGeometry half = ComputeOverlay(320, 240, 0.5f);
    EXPECT_EQ(half.R, 24);
    EXPECT_EQ(half.T, 60);
}

// The layout is the one checked above, so the tests can use its numbers: pad centre 160,120 with
// radius 48, zoom knob at 236,120, focus knob at 180,197.
class Pad : public testing::Test {
protected:
    void SetUp() override { pad.Layout(320, 240, 1); }
    // Hover, press and drag from (X0, Y0) to (X1, Y1).
    PtzRequest Drag(int x0, int y0, int x1, int y1)
    {
        pad.Hover(x0, y0);
        pad.Press(x0, y0);
        return pad.DragTo(x1, y1);
    }
    PtzPad pad;
};

// The offsets are pixels from the pad's centre with y growing downwards. The expected pan is
// positive to the left and the tilt positive upwards.
struct PadCase {
    const char* what;
    int dx, dy;
    float pan, tilt;
    VISCA_COMMAND_TYPE command;
    int panSpeed, tiltSpeed;
};

TEST_F(Pad, MapsTheKnobToSpeeds)
{
    // A sixth of the control's size gives a value of 1: 40 pixels for the tilt and 53.3 for the
    // pan, so 24 / 53.3 = 0.45. Values may pass 1, as 80 pixels give 1.5. The speeds are the value
    // times 24 for pan and 23 for tilt, cut to whole numbers: 0.45 x 24 = 10.8 gives 10. An axis
    // at rest still gets speed 1, and pan stops at 24. Straight moves use the diagonal commands
    // too, where a zero offset counts as down or left.
    const PadCase cases[] = {
        {"24 px right", 24, 0, -0.45f, 0, COM_PAN_TILT_DRIVE_DOWN_RIGHT, 10, 1},
        {"straight up", 0, -30, 0, 0.75f, COM_PAN_TILT_DRIVE_UP_LEFT, 1, 17},
        {"up and right", 40, -40, -0.75f, 1.0f, COM_PAN_TILT_DRIVE_UP_RIGHT, 18, 23},
        {"down and left", -80, 12, 1.5f, -0.3f, COM_PAN_TILT_DRIVE_DOWN_LEFT, 24, 6},
    };
    for (const PadCase& c : cases) {
        SCOPED_TRACE(c.what);
        // No case releases the knob, so the pad is laid out afresh before the next press at the
        // centre.
        SetUp();
        const PtzRequest r = Drag(160, 120, 160 + c.dx, 120 + c.dy);
        ASSERT_EQ(r.kind, PtzRequest::PanTilt);
        EXPECT_NEAR(r.ndiPan, c.pan, 1e-5);
        EXPECT_NEAR(r.ndiTilt, c.tilt, 1e-5);
        EXPECT_EQ(r.command, c.command);
        EXPECT_EQ(r.panSpeed, c.panSpeed);
        EXPECT_EQ(r.tiltSpeed, c.tiltSpeed);
        EXPECT_EQ(pad.KnobX(), 160 + c.dx);
        EXPECT_EQ(pad.KnobY(), 120 + c.dy);
    }
}

TEST_F(Pad, KnobStaysInsideTwiceTheRadius)
{
    ASSERT_EQ(Drag(160, 120, 250, 120).kind, PtzRequest::PanTilt); // 90 < 96
    EXPECT_EQ(pad.DragTo(260, 120).kind, PtzRequest::None);        // 100: refused
    // A refused point leaves the knob at the last accepted one; it is not pulled to the limit,
    // which would be 256.
    EXPECT_EQ(pad.KnobX(), 250);
    const PtzRequest stop = pad.Release();
    EXPECT_EQ(stop.kind, PtzRequest::StopPanTilt);
    EXPECT_EQ(stop.command, COM_PAN_TILT_DRIVE_STOP);
    EXPECT_EQ(pad.KnobX(), 160) << "the knob returns to the centre";
    EXPECT_EQ(pad.Release().kind, PtzRequest::None) << "nothing more to stop";
}

TEST_F(Pad, PressOffTheKnobStartsNoDrag)
{
    pad.Hover(10, 10);
    EXPECT_EQ(pad.Press(10, 10), PtzDrag::None);
    EXPECT_EQ(pad.DragTo(20, 20).kind, PtzRequest::None);
    PtzPad empty; // before the first picture the control has no size
    empty.Hover(0, 0);
    EXPECT_EQ(empty.Press(0, 0), PtzDrag::None);
}

TEST_F(Pad, ZoomBarRunsFromTeleToWide)
{
    pad.Hover(236, 120);
    EXPECT_TRUE(pad.ZoomHovered());
    ASSERT_EQ(pad.Press(236, 120), PtzDrag::Zoom);
    PtzRequest r = pad.DragTo(236, 72); // the top edge
    ASSERT_EQ(r.kind, PtzRequest::Zoom);
    EXPECT_NEAR(r.ndiZoom, 1.0f, 1e-5);
    EXPECT_EQ(r.command, COM_ZOOM_TELE);
    EXPECT_EQ(r.speed, 7);
    // 144 is 24 pixels below the middle of a bar that reaches 48 each way, hence -0.5. The speed
    // is 0.5 x 7 = 3.5, cut to 3.
    r = pad.DragTo(236, 144);
    EXPECT_NEAR(r.ndiZoom, -0.5f, 1e-5);
    EXPECT_EQ(r.command, COM_ZOOM_WIDE);
    EXPECT_EQ(r.speed, 3);
    // The bar ends at 72 + 96 = 168. A point past it asks for nothing, yet the drag goes on and
    // its release still sends the stop.
    EXPECT_EQ(pad.DragTo(236, 200).kind, PtzRequest::None) << "below the bar";
    EXPECT_EQ(pad.Release().command, COM_ZOOM_STOP);
    EXPECT_EQ(pad.ZoomKnobY(), 120);
}

TEST_F(Pad, FocusHeldRightOfCentreKeepsGrowingToOne)
{
    pad.Hover(180, 197);
    EXPECT_TRUE(pad.FocusHovered());
    ASSERT_EQ(pad.Press(180, 197), PtzDrag::Focus);
    // 230 lies 50 pixels right of the knob's middle and inside the bar, which ends at 248.
    PtzRequest r = pad.DragTo(230, 197);
    ASSERT_EQ(r.kind, PtzRequest::Focus);
    float last = pad.FocusValue();
    EXPECT_GT(last, 0);
    EXPECT_EQ(r.command, COM_FOCUS_FAR);
    // The value builds up with each move while the knob is held off centre, so the same x has to
    // raise it or keep it, never lower it. A hundred moves are enough to reach the limit.
    for (int i = 0; i < 100; i++) {
        r = pad.DragTo(230, 197 + (i % 2)); // moves without moving the knob sideways
        EXPECT_GE(pad.FocusValue(), last);
        last = pad.FocusValue();
    }
    EXPECT_FLOAT_EQ(pad.FocusValue(), 1.0f);
    // The NDI value has the opposite sign of F: far is +1 on the pad and -1 in the request.
    EXPECT_FLOAT_EQ(r.ndiFocus, -1.0f);
    EXPECT_EQ(r.speed, 7);
    const PtzRequest stop = pad.Release();
    EXPECT_EQ(stop.kind, PtzRequest::StopFocus);
    EXPECT_EQ(stop.command, COM_FOCUS_STOP);
    EXPECT_FLOAT_EQ(pad.FocusValue(), 1.0f) << "F keeps its last value";
}

TEST_F(Pad, HoverPrefersThePad)
{
    pad.Hover(160, 120);
    EXPECT_TRUE(pad.PadHovered());
    EXPECT_FALSE(pad.ZoomHovered());
    // This point is inside the zoom bar and about 81 pixels from the pad's centre. That is beyond
    // the radius of 48, though within the 96 to which a held knob may be dragged.
    pad.Hover(230, 80);
    EXPECT_FALSE(pad.PadHovered());
    EXPECT_TRUE(pad.ZoomHovered());
    pad.Hover(5, 5);
    EXPECT_FALSE(pad.PadHovered() || pad.ZoomHovered() || pad.FocusHovered());
}

// One KeyDrive goes through all the steps, so each row depends on the keys still held from the
// rows before it; changing their order changes what is expected.
TEST(KeyDrive, EachKeySendsOnceAndAnyReleaseStops)
{
    struct Step {
        const char* what;
        bool down;
        PtzKey key;
        bool shift;
        bool send;
        VISCA_COMMAND_TYPE command;
        int speed, pan, tilt;
    };
    // A held key's repeat sends nothing, and a second zoom key is ignored while one is held, but
    // another arrow key sends its own direction at once. Enter is not held and sends every time. A
    // release stops the zoom if a zoom was running, otherwise pan and tilt.
    const Step steps[] = {
        {"Up", true, PtzKey::Up, false, true, COM_PAN_TILT_DRIVE_UP, 0, 9, 9},
        {"Up repeats", true, PtzKey::Up, false, false, VISCA_COMMAND_TYPE(0), 0, 0, 0},
        {"release", false, PtzKey::Up, false, true, COM_PAN_TILT_DRIVE_STOP, 0, 0, 0},
        {"Shift+Up", true, PtzKey::Up, true, true, COM_ZOOM_TELE, 4, 0, 0},
        {"Shift+Down while zooming", true, PtzKey::Down, true, false, VISCA_COMMAND_TYPE(0), 0, 0, 0},
        {"release zoom", false, PtzKey::Up, false, true, COM_ZOOM_STOP, 0, 0, 0},
        {"Shift+Down", true, PtzKey::Down, true, true, COM_ZOOM_WIDE, 4, 0, 0},
        {"release", false, PtzKey::Down, false, true, COM_ZOOM_STOP, 0, 0, 0},
        {"Down", true, PtzKey::Down, false, true, COM_PAN_TILT_DRIVE_DOWN, 0, 9, 9},
        {"Left too", true, PtzKey::Left, false, true, COM_PAN_TILT_DRIVE_LEFT, 0, 9, 9},
        {"Right too", true, PtzKey::Right, false, true, COM_PAN_TILT_DRIVE_RIGHT, 0, 9, 9},
        {"Enter", true, PtzKey::Enter, false, true, COM_SYS_MENU_ENTER, 0, 0, 0},
        {"Enter again", true, PtzKey::Enter, false, true, COM_SYS_MENU_ENTER, 0, 0, 0},
        {"another key", true, PtzKey::Other, false, false, VISCA_COMMAND_TYPE(0), 0, 0, 0},
        {"release", false, PtzKey::Other, false, true, COM_PAN_TILT_DRIVE_STOP, 0, 0, 0},
    };
    KeyDrive keys;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // 9 is the speed for pan and tilt, 4 the one for zoom. Up() takes no key, as the release
        // of any key stops the movement.
        const KeyCommand c = s.down ? keys.Down(s.key, s.shift, 9, 4) : keys.Up();
        EXPECT_EQ(c.send, s.send);
        // Rows that send nothing hold only filler in their command and speeds, so these are not
        // compared.
        if (!c.send)
            continue;
        EXPECT_EQ(c.command, s.command);
        EXPECT_EQ(c.speed, s.speed);
        EXPECT_EQ(c.panSpeed, s.pan);
        EXPECT_EQ(c.tiltSpeed, s.tilt);
        // Down() alone does not mark the key as held; Sent() confirms that the command went out.
        // Without it the "Up repeats" step would send again.
        if (s.down)
            keys.Sent();
    }
    // Down, Left and Right were all pressed without a release between them; the single release at
    // the end clears all three.
    EXPECT_FALSE(keys.AnyHeld());
    // A key whose command could not be sent is not held: the next press sends again.
    EXPECT_TRUE(keys.Down(PtzKey::Left, false, 3, 4).send);
    EXPECT_TRUE(keys.Down(PtzKey::Left, false, 3, 4).send);
}

TEST(PictureGeometry, TheGridKeepsFourTilesOfSixteenByNineInsideItsArea)
{
    struct Case {
        int W, H, gap;
    } cases[] = {
        {690, 610, 4},  // a 1024 x 768 window with the list folded away
        {1170, 925, 4}, // a wide, high area: the width decides
        {1400, 400, 4}, // a flat area: the height decides
        {357, 201, 4},  // small: the height decides by a pixel
        {100, 4, 4},    // no room for a tile at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.W << "x" << c.H);
        const GridTiles grid = LayOutGrid(c.W, c.H, c.gap);
        const Rect& first = grid.tiles[0];
        // With no height left beside the gap, all four tiles must be empty, and the checks of
        // shape and place below do not apply.
        if (c.H <= c.gap) {
            for (const Rect& t : grid.tiles)
                EXPECT_TRUE(t.width == 0 && t.height == 0);
            continue;
        }
        for (int i = 0; i < 4; i++) {
            const Rect& t = grid.tiles[i];
            EXPECT_GT(t.width, 0);
            // Whole pixels cannot keep the ratio exactly: for 690x610 a tile is (690 - 4) / 2 =
            // 343 wide, and 343 x 9 / 16 is 192.9.
            EXPECT_NEAR(t.width * 9.0 / 16.0, t.height, 1.0) << i;
            EXPECT_EQ(t.width, first.width);
            EXPECT_GE(t.x, 0);
            EXPECT_GE(t.y, 0);
            EXPECT_LE(t.x + t.width, c.W);
            EXPECT_LE(t.y + t.height, c.H);
        }
        // Two columns and two rows, GAP apart, the block centred.
        EXPECT_EQ(grid.tiles[1].x, first.x + first.width + c.gap);
        EXPECT_EQ(grid.tiles[2].y, first.y + first.height + c.gap);
        // Tile 1 ends the upper row and tile 3 the lower one, so these are the margins right of
        // and below the block. An odd number of spare pixels cannot be halved, which is why
        // opposite margins may differ by one.
        const int right = c.W - (grid.tiles[1].x + grid.tiles[1].width);
        const int bottom = c.H - (grid.tiles[3].y + grid.tiles[3].height);
        EXPECT_LE(std::abs(first.x - right), 1);
        EXPECT_LE(std::abs(first.y - bottom), 1);
        // As large as the area allows: one side leaves at most a pixel or two.
        EXPECT_TRUE(first.x <= 1 || first.y <= 1) << first.x << "," << first.y;
    }
}
