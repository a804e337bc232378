// The stand-in runtime's entry point and function table, in the vendor's
// layout: the slots a receiver uses are filled, the sender's are empty (the
// simulated cameras serve their video over the wire protocol themselves).
#include "Standin.h"

namespace {

bool Initialize()
{
    return true;
}

void Destroy() {}

const char* Version()
{
    return "TAVLIN stand-in NDI runtime 1.0";
}

const NDIlib_runtime kTable = [] {
    NDIlib_runtime t{};
    t.initialize = Initialize;
    t.destroy = Destroy;
    t.version = Version;
    t.find_create_v2 = standin::FindCreate;
    t.find_destroy = standin::FindDestroy;
    t.find_wait_for_sources = standin::FindWaitForSources;
    t.find_get_current_sources = standin::FindGetCurrentSources;
    t.recv_create_v3 = standin::RecvCreate;
    t.recv_destroy = standin::RecvDestroy;
    t.recv_connect = standin::RecvConnect;
    t.recv_capture_v2 = standin::RecvCapture;
    t.recv_free_video_v2 = standin::RecvFreeVideo;
    t.recv_free_audio_v2 = standin::RecvFreeAudio;
    t.recv_free_metadata = standin::RecvFreeMetadata;
    t.recv_ptz_pan_tilt_speed = standin::RecvPanTiltSpeed;
    t.recv_ptz_zoom_speed = standin::RecvZoomSpeed;
    t.recv_ptz_focus = standin::RecvFocus;
    t.recv_ptz_focus_speed = standin::RecvFocusSpeed;
    t.recv_ptz_is_supported = standin::RecvPtzIsSupported;
    return t;
}();

} // namespace

extern "C" __attribute__((visibility("default"))) const NDIlib_runtime* NDIlib_v3_load(void)
{
    return &kTable;
}
