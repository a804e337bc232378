/*
 * Connects to one NDI source and turns its video into pictures until told to stop. Entry looks the
 * source up by its address, opens a receiver, then captures in short slices, passing video to
 * HandleVideo and freeing what the runtime handed over. PTZ calls come from another thread and use
 * the same receiver, which is why m_receiverMutex covers both their runtime calls and the moment
 * the receiver is withdrawn. The pointer is cleared before the receiver is destroyed.
 */
#include "CNDIRcvThread.h"

#include "AppLog.h"

#include <wx/log.h>

#include <stdint.h>
#include <stdio.h>

#include <chrono>

namespace {

// Replaces values that are no real time by 0: zero, negatives and INT64_MAX, which the NDI runtime
// uses for an undefined timestamp.
int64_t UsableTimestamp(int64_t timestamp)
{
    return timestamp > 0 && timestamp < INT64_MAX ? timestamp : 0;
}

// A speed as the runtime takes it: -1 to 1, and 0 for what is not a number.
float Speed(float value)
{
    // Only NaN differs from itself. Without this test it would pass the range check below
    // unchanged, since both comparisons are false for it.
    if (!(value == value))
        return 0;
    return value < -1 ? -1 : value > 1 ? 1 : value;
}

bool IsSingleField(NDIlib_frame_format_type_e format)
{
    return format == NDIlib_frame_format_type_field_0 || format == NDIlib_frame_format_type_field_1;
}

} // namespace

CNDIRcvThread::CNDIRcvThread(const NDIRecvOwner& owner) : MyThread(wxTHREAD_JOINABLE), m_owner(owner) {}

CNDIRcvThread::~CNDIRcvThread() = default;

// Two ways of stopping meet here: the flag set by Close and the request made by wxThread::Delete.
// TestDestroy belongs to the running thread, so call this from the worker only.
bool CNDIRcvThread::StopRequested()
{
    return m_bClose.load() || TestDestroy();
}

void CNDIRcvThread::Pause(int ms)
{
    // A pause of 250 ms becomes slices of 100, 100 and 50, with the stop requests checked before
    // each.
    for (int waited = 0; waited < ms && !StopRequested(); waited += STOP_SLICE_MS)
        wxMilliSleep(ms - waited < STOP_SLICE_MS ? ms - waited : STOP_SLICE_MS);
}

// The lock is held during the runtime call, so Entry cannot destroy the receiver while the request
// is using it. A speed of 1.7 is sent as 1. The result is false without a receiver, and otherwise
// what the runtime answers.
bool CNDIRcvThread::PanTiltSpeed(float pan, float tilt)
{
    std::lock_guard<std::mutex> lock(m_receiverMutex);
    NDIlib_recv_instance_t receiver = m_receiver.load();
    return receiver && m_owner.ndi->recv_ptz_pan_tilt_speed(receiver, Speed(pan), Speed(tilt));
}

bool CNDIRcvThread::ZoomSpeed(float speed)
{
    std::lock_guard<std::mutex> lock(m_receiverMutex);
    NDIlib_recv_instance_t receiver = m_receiver.load();
    return receiver && m_owner.ndi->recv_ptz_zoom_speed(receiver, Speed(speed));
}

bool CNDIRcvThread::FocusSpeed(float speed)
{
    std::lock_guard<std::mutex> lock(m_receiverMutex);
    NDIlib_recv_instance_t receiver = m_receiver.load();
    return receiver && m_owner.ndi->recv_ptz_focus_speed(receiver, Speed(speed));
}

// Runs on the receive thread, repeatedly while the answer is no. The logged flag is not reset, so
// a source that keeps refusing gives one message per thread rather than one per question.
void CNDIRcvThread::UpdatePtzSupport(NDIlib_recv_instance_t receiver)
{
    const bool supported = m_owner.ndi->recv_ptz_is_supported(receiver);
    m_ptzSupported = supported;
    if (!supported && !m_ptzRefusalLogged) {
        m_ptzRefusalLogged = true;
        SendLogMessage(wxString::Format("%s takes no NDI PTZ requests: steered with VISCA.", m_owner.address));
    }
}

// Compares the whole address text, port included. While the list is empty the inner loop keeps
// waiting; when it has sources but none matches, the outer loop pauses 500 ms and looks again.
// There is no time limit: it ends with a match or a stop request.
bool CNDIRcvThread::FindSource(NDIlib_find_instance_t finder, std::string& name, std::string& url)
{
    const NDIlib_runtime* ndi = m_owner.ndi;
    while (!StopRequested()) {
        uint32_t count = 0;
        const NDIlib_source_t* sources = nullptr;
        while (count == 0 && !StopRequested()) {
            printf("Looking for sources ...\n");
            fflush(stdout);
            // Up to ten slices of 100 ms, left early when the runtime reports a change. The list
            // is fetched even after a time-out, because sources known earlier cause no new change.
            for (int waited = 0; waited < FIND_WAIT_MS && !StopRequested(); waited += STOP_SLICE_MS) {
                if (ndi->find_wait_for_sources(finder, STOP_SLICE_MS))
                    break;
            }
            sources = ndi->find_get_current_sources(finder, &count);
            if (!sources)
                count = 0;
        }
        for (uint32_t i = 0; i < count && !StopRequested(); i++) {
            const char* text = sources[i].p_url_address ? sources[i].p_url_address : "";
            if (wxString::FromUTF8(text) == m_owner.address) {
                // Copied into the caller's strings because the texts belong to the finder, which
                // Entry destroys once the receiver is connected.
                name = sources[i].p_ndi_name ? sources[i].p_ndi_name : "";
                url = text;
                return true;
            }
        }
        Pause(SOURCE_PAUSE_MS);
    }
    return false;
}

wxThread::ExitCode CNDIRcvThread::Entry()
{
    const NDIlib_runtime* ndi = m_owner.ndi;
    if (!ndi || !m_owner.pictures || !m_owner.events)
        return (ExitCode)0;

    NDIlib_find_create_t findSettings;
    findSettings.show_local_sources = true;
    findSettings.p_groups = nullptr;
    findSettings.p_extra_ips = nullptr;
    NDIlib_find_instance_t finder = ndi->find_create_v2(&findSettings);
    if (!finder)
        return (ExitCode)0;

    std::string name, url;
    if (!FindSource(finder, name, url)) {
        ndi->find_destroy(finder);
        return (ExitCode)0;
    }

    NDIlib_recv_create_v3_t settings;
    // The receiver is created without a source and connected in a separate step below.
    settings.source_to_connect_to.p_ndi_name = nullptr;
    settings.source_to_connect_to.p_url_address = nullptr;
    settings.color_format = NDIlib_recv_color_format_RGBX_RGBA;
    settings.bandwidth = m_owner.highBandwidth ? NDIlib_recv_bandwidth_highest : NDIlib_recv_bandwidth_lowest;
    // Whole frames only: a single field is half a picture.
    settings.allow_video_fields = false;
    settings.p_ndi_recv_name = nullptr;
    NDIlib_recv_instance_t receiver = ndi->recv_create_v3(&settings);
    if (!receiver) {
        ndi->find_destroy(finder);
        return (ExitCode)0;
    }
    // From here on PTZ calls from the other thread find a receiver; the atomic store makes the
    // pointer visible to them.
    m_receiver = receiver;
    NDIlib_source_t source;
    source.p_ndi_name = name.c_str();
    source.p_url_address = url.c_str();
    ndi->recv_connect(receiver, &source);
    ndi->find_destroy(finder);
    m_owner.pictures->SetReceiving(true);
    // The source says whether it takes PTZ requests when the connection is
    // made (a status change, or its connection metadata); a video frame means
    // the connection is there. Until it says yes, it is asked again now and
    // then: the runtime may learn it after the last of those.
    bool askedAfterVideo = false;
    auto lastAsked = std::chrono::steady_clock::now();

    NDIlib_video_frame_v2_t video = NDIlib_video_frame_v2_defaults();
    NDIlib_audio_frame_v2_t audio = NDIlib_audio_frame_v2_defaults();
    NDIlib_metadata_frame_t metadata = NDIlib_metadata_frame_defaults();
    while (!StopRequested()) {
        // Waits at most one slice, so a stop request is noticed even when no frames arrive. A
        // time-out lands in the default case.
        switch (ndi->recv_capture_v2(receiver, &video, &audio, &metadata, STOP_SLICE_MS)) {
        case NDIlib_frame_type_video:
            HandleVideo(video);
            // The pixels belong to the runtime and are gone after this call, so HandleVideo must
            // finish with them before it returns.
            ndi->recv_free_video_v2(receiver, &video);
            if (!askedAfterVideo) {
                askedAfterVideo = true;
                UpdatePtzSupport(receiver);
            }
            break;
        case NDIlib_frame_type_audio:
            ndi->recv_free_audio_v2(receiver, &audio);
            break;
        case NDIlib_frame_type_metadata:
            ndi->recv_free_metadata(receiver, &metadata);
            UpdatePtzSupport(receiver);
            break;
        case NDIlib_frame_type_status_change:
            UpdatePtzSupport(receiver);
            break;
        default:
            break;
        }
        // Checked after each capture, time-outs included, so a source without traffic is still
        // asked about once a second until it says yes.
        if (!m_ptzSupported.load() && std::chrono::steady_clock::now() - lastAsked > std::chrono::seconds(1)) {
            lastAsked = std::chrono::steady_clock::now();
            UpdatePtzSupport(receiver);
        }
    }

    {
        // Taking the lock waits for a PTZ call in progress; later ones see null and return false.
        // Only then may the receiver be destroyed below.
        std::lock_guard<std::mutex> lock(m_receiverMutex);
        m_receiver = nullptr;
        m_ptzSupported = false;
    }
    m_owner.pictures->SetReceiving(false);
    ndi->recv_destroy(receiver);
    wxMessageOutputDebug().Output(">>>>>>>>>>>>>>>>>> Exit the receving thread\n");
    return (ExitCode)0;
}

// Counts the frame as received before judging it, so skipped frames are part of that count as
// well. A drawable frame is scaled straight into the picture from BeginPicture, and Publish then
// decides whether the tile needs a notice.
void CNDIRcvThread::HandleVideo(const NDIlib_video_frame_v2_t& frame)
{
    video::PictureExchange& pictures = *m_owner.pictures;
    pictures.FrameReceived(frame.xres, frame.yres, frame.frame_rate_N, frame.frame_rate_D);

    video::FrameView view;
    view.data = frame.p_data;
    view.width = frame.xres;
    view.height = frame.yres;
    // Without a stride from the runtime the rows are taken as packed, four bytes a pixel: 1920
    // pixels give 7680 bytes.
    view.stride = frame.line_stride_in_bytes > 0 ? frame.line_stride_in_bytes : frame.xres * 4;
    view.layout = video::LayoutOfFourCC((uint32_t)frame.FourCC);
    if (view.layout == video::PixelLayout::Other || IsSingleField(frame.frame_format_type) || !frame.p_data) {
        ReportSkipped(frame);
        pictures.FrameSkipped();
        return;
    }
    // A camera that changes its size gets pictures of the new size from this frame on.
    video::Picture* picture = pictures.BeginPicture(frame.xres, frame.yres);
    if (!picture || !video::ScaleFrame(view, picture->pixels.data(), picture->width, picture->height, picture->stride,
                                       m_owner.quality)) {
        pictures.FrameSkipped();
        return;
    }
    // Publish returns false while an earlier notice is still outstanding, which keeps events from
    // piling up when the GUI is slower than the camera.
    if (pictures.Publish(UsableTimestamp(frame.timestamp)))
        m_owner.events->QueueEvent(new wxThreadEvent(wxEVT_THREAD, PICTURE_EVENT_ID));
}

void CNDIRcvThread::ReportSkipped(const NDIlib_video_frame_v2_t& frame)
{
    // A run of frames of the same kind is logged once. The initial format of -1 matches no real
    // frame format, so the first skipped frame gets through.
    if ((uint32_t)frame.FourCC == m_loggedFourCC && (int)frame.frame_format_type == m_loggedFormat)
        return;
    m_loggedFourCC = (uint32_t)frame.FourCC;
    m_loggedFormat = (int)frame.frame_format_type;
    char fourcc[5];
    video::FourCCText((uint32_t)frame.FourCC, fourcc);
    // The first reason that applies is named: a single field without pixels is reported as single
    // fields.
    const char* why = IsSingleField(frame.frame_format_type) ? "single fields"
                      : !frame.p_data                        ? "frames without pixels"
                                                             : "pixel layout";
    SendLogMessage(wxString::Format("Video of %s is not shown: %s %s (%dx%d); only whole RGBX or RGBA frames are.",
                                    m_owner.address, why, fourcc, frame.xres, frame.yres));
}
