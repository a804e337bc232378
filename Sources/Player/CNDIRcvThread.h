// The receive thread of one video tile: finds the tile's NDI source by its
// address, opens a receiver on it and turns each video frame into the tile's
// picture (converted and scaled on this thread, at the size the tile shows
// it), then tells the tile that a new picture is ready. The same receiver
// carries the PTZ requests that mouse control sends from the GUI thread.
//
// The thread is joinable: its owner asks it to stop (RequestStop, or
// Delete) and then waits for it (Delete, Wait) before deleting it. Every wait
// inside the thread is cut into slices of at most STOP_SLICE_MS, so that it
// ends within about that time once asked.
#pragma once

#include "MyThread.h"
#include "NDIRecvOwner.h"

#include <atomic>
#include <mutex>
#include <string>

class CNDIRcvThread : public MyThread {
public:
    // The id of the wxEVT_THREAD notice sent to the owner's event handler.
    static constexpr int PICTURE_EVENT_ID = 24997;
    // Time-outs of the loop, in milliseconds.
    static constexpr int FIND_WAIT_MS = 1000;
    static constexpr int SOURCE_PAUSE_MS = 500;
    // The longest single wait in the runtime or asleep: captures and waits
    // for sources are made of such slices.
    static constexpr int STOP_SLICE_MS = 100;

    explicit CNDIRcvThread(const NDIRecvOwner& owner);
    ~CNDIRcvThread() override;

    // Asks the thread to end, without waiting.
    void RequestStop() { Close(); }

    // The receiver once it exists, null before and after. PTZ requests through
    // it are safe while the thread has not been joined.
    NDIlib_recv_instance_t GetReceiver() const { return m_receiver.load(); }

    // Whether the connected source takes PTZ requests, as the runtime said
    // once the connection was made; false before that and without a receiver.
    bool PtzSupported() const { return m_ptzSupported.load(); }

    // PTZ through the receiver, speeds clamped to -1 .. 1; false when there is
    // no receiver yet. FocusSpeed drives the focus: + nearer, - farther, 0 stops.
    bool PanTiltSpeed(float pan, float tilt);
    bool ZoomSpeed(float speed);
    bool FocusSpeed(float speed);

protected:
    ExitCode Entry() override;

private:
    bool StopRequested();
    // Waits up to MS milliseconds, in slices, waking when asked to stop.
    void Pause(int ms);
    // Finds the source; fills SOURCE (copied strings) and returns true, or false on a stop.
    bool FindSource(NDIlib_find_instance_t finder, std::string& name, std::string& url);
    void HandleVideo(const NDIlib_video_frame_v2_t& frame);
    // Asks the runtime again whether the source takes PTZ requests.
    void UpdatePtzSupport(NDIlib_recv_instance_t receiver);
    // Logs once per kind of frame that cannot be drawn.
    void ReportSkipped(const NDIlib_video_frame_v2_t& frame);

    NDIRecvOwner m_owner;
    // Guards the receiver between PTZ requests and its destruction.
    std::mutex m_receiverMutex;
    std::atomic<NDIlib_recv_instance_t> m_receiver{nullptr};
    std::atomic<bool> m_ptzSupported{false};
    bool m_ptzRefusalLogged = false; // this thread only
    // The last layout reported as not drawable, so that it is reported once.
    uint32_t m_loggedFourCC = 0;
    int m_loggedFormat = -1;
};
