// The application with the stand-in runtime, simulated cameras whose video it
// shows, a VISCA sender that reaches them with real datagrams (or through a
// serial line's pseudo-terminal), screen grabs of windows, and a receiver of
// the test's own to compare the tiles with what the cameras send.
#pragma once

#include "AppHarness.h"
#include "MyImagePanel.h"
#include "SimHarness.h"

#include <wx/image.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

// One tavlin-camsim process playing IP cameras that announce their video.
class VideoCameras {
public:
    // ADDRESSES on 127.0.90.0/24; video WIDTH x HEIGHT at FPS. Replies go back
    // to the sender's own port, so that the test's VISCA socket gets them.
    VideoCameras(const std::vector<std::string>& addresses, int width, int height, int fps = 30);
    bool Ready() const { return m_process && m_process->Ready(); }
    void Stop();
    static std::string Url(const std::string& address) { return address + ":5961"; }

private:
    std::unique_ptr<camsim_test::SimProcess> m_process;
};

// What the tiles asked to send as VISCA, and the sending itself.
class RecordingSender {
public:
    RecordingSender();
    ~RecordingSender();
    VISCASender Sender();
    std::vector<std::string> Sent(); // catalogue names, in order
    void Clear();
    // Sends from LOCAL_ADDRESS (any port) from now on.
    void BindTo(const char* localAddress);
    // Pan and tilt of the IP camera at HOST (a VISCA inquiry over UDP).
    bool PanTilt(const std::string& host, int& pan, int& tilt);

private:
    void Send(const MyCameraSource& source, VISCA_COMMAND_TYPE command, std::array<unsigned char, 18> args);

    std::mutex m_mutex;
    std::vector<std::string> m_sent;
    std::unique_ptr<camsim_test::UdpPeer> m_peer;
};

struct SentFrame;

class VideoTest : public AppTest {
protected:
    void StartWithRuntime();
    // Waits until discovery lists URL; its row, or -1.
    long WaitListed(const std::string& url, int timeoutMs = 15000);
    // Checks or unchecks ROW as the list's own event does.
    void Check(long row, bool on);
    // Ticks the camera of URL once it is listed.
    bool Tick(const std::string& url);
    MyImagePanel* Tile(int index);
    // WINDOW shows FRAME (a camera's picture) in RECT with black bars around it.
    void ExpectShows(wxWindow* window, const video::Rect& rect, const SentFrame& frame);
    std::string Log();

    RecordingSender m_visca;
};

// Mouse and key events as the toolkit delivers them to a window.
void Mouse(wxWindow* window, wxEventType type, int x, int y, bool leftDown);
void Key(wxWindow* window, wxEventType type, int keyCode, bool shift = false);

// One video frame from the camera of URL, through a receiver of the test's own
// (RGBX, highest bandwidth): width, height and pixels (rows width x 4).
struct SentFrame {
    int width = 0, height = 0;
    std::vector<uint8_t> rgbx;
};
bool CaptureFrame(const NDIlib_runtime* ndi, const std::string& url, SentFrame& frame);

// The mean colour of the rectangle (x, y, w, h) of IMAGE, and of the part of
// FRAME that it shows when FRAME is drawn into PICTURE (a rectangle of IMAGE).
struct Mean {
    double r = 0, g = 0, b = 0;
};
Mean MeanOf(const wxImage& image, int x, int y, int w, int h);
Mean MeanOfFrame(const SentFrame& frame, double fx0, double fy0, double fx1, double fy1);
double Distance(const Mean& a, const Mean& b);
