// The video side of a simulated camera through the vendor's NDI runtime: the
// camera is a real NDI source (a sender of the runtime), which advertises PTZ
// in its connection metadata and takes the receivers' PTZ requests, which
// the runtime delivers to the sender as metadata messages (ntk_ptz_*
// elements).
#include "NdiSide.h"
#include "RuntimeSide.h"
#include "Scene.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace camsim {

namespace {

// The longest one wait for a request lasts, and so about how long the destructor may have to wait
// for TakeRequests to notice m_stop.
constexpr uint32_t kCaptureSliceMs = 100;

int64_t MicrosNow()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

// Compares exactly, so the smallest move counts. Focus is included although RenderView does not
// read it: a change of focus alone costs one more rendering of the same view.
bool SamePose(const CameraPose& a, const CameraPose& b)
{
    return a.pan == b.pan && a.tilt == b.tilt && a.zoom == b.zoom && a.focus == b.focus && a.sharpness == b.sharpness;
}

// Runs two threads over one sender: m_video renders and sends, m_control takes the requests that
// move the camera. They meet only in the sender, the camera and m_stop; the name and the options
// are settled before the threads start and only read afterwards, so they need no lock. The runtime
// table and the camera are borrowed and must outlive this object.
class RuntimeSide : public NdiSide {
public:
    RuntimeSide(const NDIlib_runtime* ndi, CameraLink* camera, const NdiOptions& options)
        : m_ndi(ndi), m_camera(camera), m_options(options)
    {
    }
    // Both threads call the runtime with m_sender, so they are joined before it is destroyed. The
    // checks cover a Start that failed early, which leaves no threads and perhaps no sender.
    ~RuntimeSide() override
    {
        m_stop = true;
        if (m_video.joinable())
            m_video.join();
        if (m_control.joinable())
            m_control.join();
        if (m_sender)
            m_ndi->send_destroy(m_sender);
    }

    // Takes sides of 16 to 8192 pixels and 1 to 240 frames a second. The threads start last,
    // because they use the name and the sender made here; after a failure the destructor releases
    // what there is.
    bool Start()
    {
        if (!m_camera || m_options.width < 16 || m_options.height < 16 || m_options.width > 8192 ||
            m_options.height > 8192 || m_options.fps < 1 || m_options.fps > 240)
            return Fail("bad video options");
        if (!m_ndi->initialize())
            return Fail("the NDI runtime cannot run on this machine");
        m_name = m_camera->Name();
        for (char& c : m_name) {
            if ((unsigned char)c < 0x20 || c == 0x7f)
                c = ' ';
        }
        NDIlib_send_create_t settings{};
        settings.p_ndi_name = m_name.c_str();
        settings.p_groups = nullptr;
        settings.clock_video = true; // each frame waits for its turn at the frame rate
        settings.clock_audio = false;
        m_sender = m_ndi->send_create(&settings);
        if (!m_sender)
            return Fail("the runtime made no sender");
        if (m_options.ptz) {
            static const char kCapabilities[] = "<ndi_capabilities ntk_ptz=\"true\"/>";
            NDIlib_metadata_frame_t capabilities{};
            capabilities.p_data = const_cast<char*>(kCapabilities);
            // sizeof counts the closing zero byte, which the runtime's metadata length includes.
            capabilities.length = (int)sizeof kCapabilities;
            capabilities.timecode = NDIlib_send_timecode_synthesize;
            m_ndi->send_add_connection_metadata(m_sender, &capabilities);
        }
        m_video = std::thread([this] { SendVideo(); });
        m_control = std::thread([this] { TakeRequests(); });
        return true;
    }

private:
    bool Fail(const std::string& why)
    {
        fprintf(stderr, "camsim video %s: %s\n", m_options.address.c_str(), why.c_str());
        return false;
    }

    // Renders the view again only when the camera has moved; the captions
    // (clock, frame number, pose) go over a copy each frame.
    void SendVideo()
    {
        const int w = m_options.width, h = m_options.height;
        std::vector<uint8_t> view((size_t)w * h * 4), frame(view.size());
        CameraPose shown;
        bool rendered = false;
        uint64_t number = 0;
        NDIlib_video_frame_v2_t v{};
        v.xres = w;
        v.yres = h;
        v.FourCC = NDIlib_FourCC_type_RGBX;
        // The rate as a fraction: 30 frames a second become 30000/1000.
        v.frame_rate_N = m_options.fps * 1000;
        v.frame_rate_D = 1000;
        v.picture_aspect_ratio = (float)w / (float)h;
        v.frame_format_type = NDIlib_frame_format_type_progressive;
        v.timecode = NDIlib_send_timecode_synthesize;
        v.line_stride_in_bytes = w * 4;
        // The loop has no sleep of its own. The send call holds it to the frame rate through
        // clock_video, so a stop is noticed after about one frame.
        while (!m_stop.load()) {
            const CameraPose pose = m_camera->Pose();
            if (!rendered || !SamePose(pose, shown)) {
                RenderView(view.data(), w, h, pose);
                shown = pose;
                rendered = true;
            }
            std::memcpy(frame.data(), view.data(), view.size());
            DrawCaptions(frame.data(), w, h, m_name, MicrosNow(), number++, pose);
            // This send is the runtime's synchronous one: it is done with the buffer when it
            // returns, so the next round may overwrite it.
            v.p_data = frame.data();
            m_ndi->send_send_video_v2(m_sender, &v);
        }
    }

    void TakeRequests()
    {
        while (!m_stop.load()) {
            NDIlib_metadata_frame_t message{};
            // A wait that times out ends here too, which brings the loop back to m_stop; there is
            // then no message to free.
            if (m_ndi->send_capture(m_sender, &message, kCaptureSliceMs) != NDIlib_frame_type_metadata)
                continue;
            // With PTZ off, messages are still fetched and freed, only not applied. The null check
            // is needed because the text is turned into a std::string.
            if (message.p_data && m_options.ptz)
                ApplyPtzMessage(message.p_data, *m_camera);
            m_ndi->send_free_metadata(m_sender, &message);
        }
    }

    const NDIlib_runtime* m_ndi;
    CameraLink* m_camera;
    NdiOptions m_options;
    std::string m_name;
    NDIlib_send_instance_t m_sender = nullptr;
    std::atomic<bool> m_stop{false};
    std::thread m_video, m_control;
};

// The number of attribute NAME, if it is one and finite.
bool PtzNumber(const PtzMessage& message, const char* name, float& value)
{
    auto it = message.attributes.find(name);
    if (it == message.attributes.end())
        return false;
    char* end = nullptr;
    const float v = std::strtof(it->second.c_str(), &end);
    // The whole text must be a number: "0.5x" stops at the x, an empty text converts nothing, and
    // "nan" and "inf" parse but are not finite. VALUE keeps its old content in these cases.
    if (end == it->second.c_str() || *end != '\0' || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

} // namespace

// Reads just the first tag of TEXT. For <ntk_ptz_zoom_speed zoom_speed="0.5"/> the element is
// ntk_ptz_zoom_speed and the attributes map zoom_speed to 0.5, still as text. After a false return
// MESSAGE may be partly filled.
bool ParsePtzMessage(const std::string& text, PtzMessage& message)
{
    message = PtzMessage();
    size_t at = text.find('<');
    if (at == std::string::npos)
        return false;
    at++;
    size_t end = at;
    while (end < text.size() && (std::isalnum((unsigned char)text[end]) || text[end] == '_'))
        end++;
    message.element = text.substr(at, end - at);
    // The first > ends the tag even inside quotes, so a value that contains one has its closing
    // quote beyond it and the message is refused below.
    const size_t close = text.find('>', end);
    if (message.element.empty() || close == std::string::npos)
        return false;
    // name="value" pairs up to the end of the tag.
    size_t p = end;
    while (p < close) {
        while (p < close && std::isspace((unsigned char)text[p]))
            p++;
        size_t nameEnd = p;
        while (nameEnd < close && (std::isalnum((unsigned char)text[nameEnd]) || text[nameEnd] == '_'))
            nameEnd++;
        // The slash of a self-closing tag ends the loop here, as does anything else that is not
        // name="value", such as a space before the equals sign. The attributes read so far are
        // kept.
        if (nameEnd == p || nameEnd + 1 >= close || text[nameEnd] != '=' ||
            (text[nameEnd + 1] != '"' && text[nameEnd + 1] != '\''))
            break;
        const char quote = text[nameEnd + 1];
        const size_t valueEnd = text.find(quote, nameEnd + 2);
        if (valueEnd == std::string::npos || valueEnd > close)
            return false;
        // A repeated name keeps its last value. Entities such as &quot; stay as written.
        message.attributes[text.substr(p, nameEnd - p)] = text.substr(nameEnd + 2, valueEnd - nameEnd - 2);
        p = valueEnd + 1;
    }
    return true;
}

bool ApplyPtzMessage(const std::string& text, CameraLink& camera)
{
    PtzMessage m;
    if (!ParsePtzMessage(text, m))
        return false;
    auto clamp = [](float v) { return std::max(-1.0f, std::min(1.0f, v)); };
    float a = 0, b = 0;
    // Both numbers must parse before the camera is touched, so a message with a bad tilt does not
    // pan either. It falls through to the final false, as the later branches want other elements.
    if (m.element == "ntk_ptz_pan_tilt_speed" && PtzNumber(m, "pan_speed", a) && PtzNumber(m, "tilt_speed", b)) {
        camera.PanTiltSpeed(clamp(a), clamp(b));
        return true;
    }
    if (m.element == "ntk_ptz_zoom_speed" && PtzNumber(m, "zoom_speed", a)) {
        camera.ZoomSpeed(clamp(a));
        return true;
    }
    // The focus drive carries its speed as "distance".
    if (m.element == "ntk_ptz_focus_speed" && (PtzNumber(m, "distance", a) || PtzNumber(m, "focus_speed", a))) {
        camera.FocusSpeed(clamp(a));
        return true;
    }
    // Here "distance" is a position, not a speed, so its range is 0 to 1: -0.2 becomes 0, where
    // the focus drive would pass it on.
    if (m.element == "ntk_ptz_focus" && PtzNumber(m, "distance", a)) {
        camera.Focus(std::max(0.0f, std::min(1.0f, a)));
        return true;
    }
    return false;
}

std::unique_ptr<NdiSide> StartRuntimeNdiSide(const NDIlib_runtime* ndi, CameraLink* camera, const NdiOptions& options)
{
    // Checked before the first call through the table, which Start makes.
    if (!NDIlib_table_can_send(ndi)) {
        fprintf(stderr, "camsim video %s: the NDI runtime cannot send\n", options.address.c_str());
        return nullptr;
    }
    auto side = std::make_unique<RuntimeSide>(ndi, camera, options);
    if (!side->Start())
        return nullptr;
    return side;
}

} // namespace camsim
