// The hand-off of pictures from a receive thread to the thread that paints.
//
// Three picture buffers circulate: the writer fills its back buffer, then
// under the mutex swaps it with the ready one; a paint, under the same mutex,
// swaps a fresh ready buffer with its front buffer and draws the front one
// without holding the lock. The writer never waits for a paint and a paint
// never waits for a conversion. A ready picture that is replaced before a
// paint took it is counted as dropped. Buffers are sized for the picture
// rectangle of the current view and source sizes and are remade only when one
// of those changes, so nothing is allocated per frame.
//
// Notices: Publish says whether the painting side must be told (no notice is
// outstanding); the painting side calls NoticeTaken when it handles one, so
// that any number of pictures published meanwhile cost one notice.
#pragma once

#include "PictureGeometry.h"
#include "VideoStats.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace video {

struct Picture {
    std::vector<uint8_t> pixels; // B, G, R, X rows of stride bytes
    int width = 0;
    int height = 0;
    int stride = 0;
    int sourceWidth = 0; // the frame it was made from
    int sourceHeight = 0;
    int64_t timestamp = 0; // the frame's, 100 ns units since the epoch; 0 when unknown
    uint64_t number = 0;   // 1, 2, ... in the order of publication
};

class PictureExchange {
public:
    static constexpr int BUFFERS = 3;

    // --- painting side --------------------------------------------------
    // The size of the window the pictures are drawn in; 0 x 0 stops pictures.
    void SetViewSize(int width, int height);
    // The newest picture, or the one taken before when nothing newer came;
    // null before the first. Valid until the next call. NOW (100 ns units
    // since the epoch, 0 for none) dates a newly taken picture's age.
    const Picture* TakeNewest(int64_t now = 0);
    // The picture taken last, without taking a newer one; null before the first.
    const Picture* Current() const;
    void NoticeTaken();
    // Forgets every picture, counter and age; only while no writer runs.
    void Reset();

    VideoCounters Counters() const;
    // Percentile P of the ages of the pictures taken so far, in microseconds; -1 without any.
    int64_t AgePercentile(double p) const;
    size_t AgeCount() const;
    // How often a buffer was (re)made: stays put while sizes do.
    uint64_t Allocations() const { return m_allocations.load(); }

    // --- receiving side ---------------------------------------------------
    void SetReceiving(bool receiving) { m_receiving = receiving; }
    bool IsReceiving() const { return m_receiving.load(); }
    // A video frame arrived (counted whether or not it can be drawn).
    void FrameReceived(int width, int height, int rateN, int rateD);
    // The last frame received will not be drawn.
    void FrameSkipped();
    // The buffer to draw the next picture into, sized for a frame of
    // SOURCE_W x SOURCE_H in the current view; null while there is no view.
    Picture* BeginPicture(int sourceW, int sourceH);
    // The picture begun last is complete. True when a notice must be sent.
    bool Publish(int64_t timestamp);

private:
    mutable std::mutex m_mutex;
    Picture m_buffers[BUFFERS];
    // Under m_mutex: which buffer is ready and whether it is fresh; the back
    // index changes only inside Publish, the front index only inside
    // TakeNewest, each on its own side's thread.
    int m_back = 0;
    int m_ready = 1;
    int m_front = 2;
    bool m_fresh = false;
    bool m_hasFront = false;
    bool m_noticePending = false;
    int m_viewW = 0, m_viewH = 0;
    uint64_t m_published = 0;
    VideoCounters m_counters;
    LatencyLog m_ages;

    std::atomic<bool> m_receiving{false};
    std::atomic<uint64_t> m_allocations{0};
};

} // namespace video
