// Rendering: the frames of each picture size, made at the frame rate while
// someone watches. Scene.cpp draws the picture itself.
#include "Side.h"

#include "Scene.h"

#include <algorithm>
#include <chrono>

namespace camsim {
namespace ndi {
namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kFramesPerStream = 4; // frames in flight per size, at most

int64_t MicrosSinceEpoch()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool SamePose(const CameraPose& a, const CameraPose& b)
{
    return a.pan == b.pan && a.tilt == b.tilt && a.zoom == b.zoom && a.sharpness == b.sharpness;
}

} // namespace

// The full size is the camera's; the smaller stream, for receivers that want
// less than the highest bandwidth, has half its sides.
void Side::SizeStreams()
{
    m_full.width = m_options.width;
    m_full.height = m_options.height;
    m_small.width = std::max(16, m_options.width / 2 & ~1);
    m_small.height = std::max(16, m_options.height / 2 & ~1);
}

// Frames whose pixels are the segment's slots: the first kFramesPerStream
// slots of full size, the others of the smaller stream.
void Side::PoolSegmentFrames()
{
    for (int i = 0; i < (int)ndiwire::kSegmentSlots; i++) {
        Stream& stream = i < (int)kFramesPerStream ? m_full : m_small;
        auto frame = std::make_shared<Frame>();
        frame->width = stream.width;
        frame->height = stream.height;
        frame->bytes = (size_t)stream.width * stream.height * 4;
        frame->slot = i;
        frame->data = m_segment.SlotPixels(i);
        stream.pool.push_back(frame);
    }
}

// Makes a frame of each wanted size at the frame rate, while someone watches.
void Side::Render()
{
    const auto period = std::chrono::nanoseconds(1000000000LL / m_options.fps);
    auto next = Clock::now();
    uint64_t frameNumber = 0;
    while (!m_stop) {
        bool wantFull = false, wantSmall = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            for (auto& c : m_connections) {
                if (!c->done && c->ready && c->video) {
                    wantFull |= !c->small;
                    wantSmall |= c->small;
                }
            }
        }
        if (wantFull || wantSmall) {
            const CameraPose pose = m_camera->Pose();
            const int64_t now = MicrosSinceEpoch();
            std::shared_ptr<Frame> full = wantFull ? Make(m_full, pose, now, frameNumber) : nullptr;
            std::shared_ptr<Frame> small = wantSmall ? Make(m_small, pose, now, frameNumber) : nullptr;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (full)
                    m_full.latest = full;
                if (small)
                    m_small.latest = small;
                m_sequence++;
            }
            m_frameReady.notify_all();
        }
        frameNumber++;
        next += period;
        const auto now = Clock::now();
        while (next <= now)
            next += period; // fell behind: skip the missed ticks rather than catch up
        std::unique_lock<std::mutex> lock(m_mutex);
        m_renderWake.wait_until(lock, next, [&] { return m_stop.load(); });
    }
}

// Renders the frame of STREAM's size into a pool frame that nobody is sending or using.
std::shared_ptr<Frame> Side::Make(Stream& stream, const CameraPose& pose, int64_t nowMicros, uint64_t frameNumber)
{
    std::shared_ptr<Frame> frame;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto& f : stream.pool) {
            if (f.use_count() == 1 && f != stream.latest && (f->slot < 0 || m_segment.Reclaim(f->slot))) {
                frame = f;
                break;
            }
        }
        if (!frame && !m_segment.Exists() && stream.pool.size() < kFramesPerStream) {
            frame = std::make_shared<Frame>();
            frame->width = stream.width;
            frame->height = stream.height;
            frame->heap.resize((size_t)stream.width * stream.height * 4);
            frame->data = frame->heap.data();
            frame->bytes = frame->heap.size();
            stream.pool.push_back(frame);
        }
    }
    if (!frame)
        return nullptr; // every frame is still in use: skip this one
    if (!frame->hasView || !SamePose(frame->viewPose, pose)) {
        RenderView(frame->data, frame->width, frame->height, pose);
        frame->viewPose = pose;
        frame->hasView = true;
    }
    DrawCaptions(frame->data, frame->width, frame->height, m_name, nowMicros, frameNumber, pose);
    ndiwire::FrameHeader& h = frame->header;
    h = ndiwire::FrameHeader();
    h.width = (uint32_t)frame->width;
    h.height = (uint32_t)frame->height;
    h.stride = (uint32_t)frame->width * 4;
    h.fourcc = ndiwire::kFourccRGBX; // as Scene.cpp draws: R, G, B, unused
    h.frameRateN = (uint32_t)m_options.fps;
    h.frameRateD = 1;
    h.payloadBytes = (uint32_t)frame->bytes;
    h.timecode = nowMicros * 10;
    h.timestamp = nowMicros * 10;
    if (frame->slot >= 0) {
        h.slot = (uint32_t)frame->slot;
        h.sequence = ++m_slotSequence;
        m_segment.Publish(frame->slot, h.sequence);
    }
    return frame;
}

} // namespace ndi
} // namespace camsim
