/*
 * Runs simulated cameras, routes what the application's tiles send as VISCA to them, and fetches
 * their frames for comparison with the screen. A static initialiser asks for a network of its own
 * before main() acts on that request. StartWithRuntime must come first: it starts the application
 * and installs the recording sender, through which every command is noted and then sent as a
 * datagram. After that the list helpers find and check cameras, and CaptureFrame fills a SentFrame
 * whose mean colours are compared with those of an image.
 */
#include "VideoHarness.h"

#include "MyListCtrl.h"
#include "MySimpleWindow.h"
#include "MyVISCA.h"
#include "MyVISCA.h"

#include <cmath>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

using namespace camsim_test;

// These tests see only the cameras they start.
static const bool kOwnNetwork = RequestOwnNetwork();

VideoCameras::VideoCameras(const std::vector<std::string>& addresses, int width, int height, int fps)
{
    std::vector<std::string> args = {"--width", std::to_string(width), "--height",     std::to_string(height),
                                     "--fps",   std::to_string(fps),   "--reply-port", "0"};
    for (const std::string& a : addresses) {
        args.push_back("--ip");
        args.push_back(a + ",name=CAM " + a.substr(a.rfind('.') + 1));
    }
    SimProcess::Options options;
    options.ndi = true;
    m_process = std::make_unique<SimProcess>(args, (int)addresses.size(), options);
}

void VideoCameras::Stop()
{
    if (m_process)
        m_process->Stop();
}

// ---------------------------------------------------------------------------

RecordingSender::RecordingSender() : m_peer(std::make_unique<UdpPeer>("127.0.90.1")) {}

RecordingSender::~RecordingSender() = default;

// The returned function holds a pointer to this object, so the RecordingSender must outlive
// whatever keeps it.
VISCASender RecordingSender::Sender()
{
    return [this](const MyCameraSource& source, VISCA_COMMAND_TYPE command, std::array<unsigned char, 18> args) {
        Send(source, command, args);
    };
}

void RecordingSender::Send(const MyCameraSource& source, VISCA_COMMAND_TYPE command, std::array<unsigned char, 18> a)
{
    MyVISCA visca;
    int length = 0;
    const char* message = visca.SetVISCACommand(command, length, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8],
                                                a[9], a[10], a[11], a[12], a[13], a[14], a[15], a[16], a[17]);
    {
        // The lock covers the list only, so Sent() and Clear() do not wait for the network
        // exchange below. The name is noted before the early returns: commands without a message
        // and those for serial cameras count as sent too.
        std::lock_guard<std::mutex> lock(m_mutex);
        const VISCACatalogueEntry* e = FindVISCACommand(command);
        m_sent.push_back(e ? e->name : "?");
    }
    if (!message)
        return;
    const Bytes bytes(message, message + length);
    if (source.m_nConnectionType == CONNECTION_SERIAL)
        return; // serial cameras are steered through the station's engine
    m_peer->Visca(source.m_strIPAddress.BeforeFirst(':').utf8_string().c_str(), bytes);
    m_peer->ReceiveAll(300, 30); // acknowledge and completion
}

std::vector<std::string> RecordingSender::Sent()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sent;
}

void RecordingSender::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sent.clear();
}

void RecordingSender::BindTo(const char* localAddress)
{
    // The mutex does not guard the peer: change the address only while no command is being sent.
    m_peer = std::make_unique<UdpPeer>(localAddress);
}

bool RecordingSender::PanTilt(const std::string& host, int& pan, int& tilt)
{
    m_peer->ReceiveAll(20, 10); // whatever is still on its way
    // The inquiry goes straight through the peer, so it does not show up in Sent(). The namespace
    // is spelled out because the plain name would find this method itself.
    return camsim_test::PanTilt(m_peer->Ask(host.c_str(), Hex("81 09 06 12 FF")), pan, tilt);
}

// ---------------------------------------------------------------------------

void VideoTest::StartWithRuntime()
{
    // main() has removed the runtime variables of the caller's environment, so this directory is
    // the one that counts. It is set before the application starts.
    ScopedEnv runtime("NDI_RUNTIME_DIR_V4", TAVLIN_STANDIN_DIR);
    StartApp();
    Frame()->GetSimpleWindow()->SetVISCASender(m_visca.Sender());
}

// Each poll goes through the whole list again, as rows may be added meanwhile. URL must equal the
// address column exactly, port included; the first match wins.
long VideoTest::WaitListed(const std::string& url, int timeoutMs)
{
    long found = -1;
    RunLoopUntil(
        [&] {
            MyListCtrl* list = Frame()->GetCameraList();
            for (long row = 0; row < list->GetItemCount(); row++) {
                if (list->GetItemText(row, MyListCtrl::COLUMN_ADDRESS).utf8_string() == url) {
                    found = row;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return found;
}

void VideoTest::Check(long row, bool on)
{
    Frame()->GetCameraList()->CheckItem(row, on);
    // Handles events still queued after the check, so that the caller sees their effect on return.
    wxTheApp->ProcessPendingEvents();
}

bool VideoTest::Tick(const std::string& url)
{
    const long row = WaitListed(url);
    if (row < 0)
        return false;
    Check(row, true);
    // Reads the state back after the events have run: a tick that a handler took away again gives
    // false.
    return Frame()->GetCameraList()->IsItemChecked(row);
}

MyImagePanel* VideoTest::Tile(int index)
{
    return Frame()->GetSimpleWindow()->GetImagePanels()[index];
}

std::string VideoTest::Log()
{
    return Frame()->GetLogCtrl()->GetValue().utf8_string();
}

// ---------------------------------------------------------------------------

void Mouse(wxWindow* window, wxEventType type, int x, int y, bool leftDown)
{
    // The event goes directly to the window's handler and is dealt with before this returns; the
    // real pointer stays where it is. A motion event counts as dragging only with LEFTDOWN set.
    wxMouseEvent event(type);
    event.SetEventObject(window);
    event.SetId(window->GetId());
    event.m_x = x;
    event.m_y = y;
    event.m_leftDown = leftDown;
    window->GetEventHandler()->ProcessEvent(event);
}

void Key(wxWindow* window, wxEventType type, int keyCode, bool shift)
{
    wxKeyEvent event(type);
    event.SetEventObject(window);
    event.m_keyCode = keyCode;
    event.m_shiftDown = shift;
    window->GetEventHandler()->ProcessEvent(event);
}

bool CaptureFrame(const NDIlib_runtime* ndi, const std::string& url, SentFrame& frame)
{
    if (!ndi)
        return false;
    NDIlib_recv_create_v3_t settings{};
    settings.color_format = NDIlib_recv_color_format_RGBX_RGBA;
    settings.bandwidth = NDIlib_recv_bandwidth_highest;
    settings.allow_video_fields = false;
    NDIlib_recv_instance_t receiver = ndi->recv_create_v3(&settings);
    if (!receiver)
        return false;
    NDIlib_source_t source{"", url.c_str()};
    ndi->recv_connect(receiver, &source);
    bool got = false;
    // A timeout or anything other than video uses up one try, so the wait is at most about 50 x
    // 200 ms = 10 seconds.
    for (int i = 0; i < 50 && !got; i++) {
        NDIlib_video_frame_v2_t video = NDIlib_video_frame_v2_defaults();
        if (ndi->recv_capture_v2(receiver, &video, nullptr, nullptr, 200) != NDIlib_frame_type_video)
            continue;
        frame.width = video.xres;
        frame.height = video.yres;
        // Rows in the received frame may be padded to a longer stride. They are copied one by one
        // without the padding, since MeanOfFrame expects exactly width x 4 bytes a row.
        frame.rgbx.resize((size_t)video.xres * video.yres * 4);
        for (int y = 0; y < video.yres; y++)
            memcpy(frame.rgbx.data() + (size_t)y * video.xres * 4,
                   video.p_data + (size_t)y * video.line_stride_in_bytes, (size_t)video.xres * 4);
        ndi->recv_free_video_v2(receiver, &video);
        got = true;
    }
    ndi->recv_destroy(receiver);
    return got;
}

Mean MeanOf(const wxImage& image, int x, int y, int w, int h)
{
    // The rectangle must lie within the image, as nothing is clipped here. An empty one gives a
    // mean of zero.
    Mean m;
    long n = 0;
    for (int yy = y; yy < y + h; yy++) {
        for (int xx = x; xx < x + w; xx++) {
            m.r += image.GetRed(xx, yy);
            m.g += image.GetGreen(xx, yy);
            m.b += image.GetBlue(xx, yy);
            n++;
        }
    }
    if (n) {
        m.r /= n;
        m.g /= n;
        m.b /= n;
    }
    return m;
}

Mean MeanOfFrame(const SentFrame& frame, double fx0, double fy0, double fx1, double fy1)
{
    // The corners are fractions of the frame: 0.25 to 0.75 of 640 pixels covers columns 160 to
    // 479. At least one column and row is asked for, so 0.5 to 0.5 still reads column 320.
    const int x0 = (int)(fx0 * frame.width), x1 = std::max(x0 + 1, (int)(fx1 * frame.width));
    const int y0 = (int)(fy0 * frame.height), y1 = std::max(y0 + 1, (int)(fy1 * frame.height));
    Mean m;
    long n = 0;
    for (int y = y0; y < y1 && y < frame.height; y++) {
        for (int x = x0; x < x1 && x < frame.width; x++) {
            const uint8_t* p = frame.rgbx.data() + ((size_t)y * frame.width + x) * 4;
            m.r += p[0];
            m.g += p[1];
            m.b += p[2];
            n++;
        }
    }
    if (n) {
        m.r /= n;
        m.g /= n;
        m.b /= n;
    }
    return m;
}

double Distance(const Mean& a, const Mean& b)
{
    // The largest difference of a single channel counts, not the sum: (10, 20, 30) and (13, 18,
    // 30) are 3 apart.
    return std::max(std::fabs(a.r - b.r), std::max(std::fabs(a.g - b.g), std::fabs(a.b - b.b)));
}
