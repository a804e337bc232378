// Inside the video side of one simulated camera; users include NdiSide.h (and
// Scene.h for the picture). The side's jobs live in files of their own:
//   Announcer.cpp    discovery datagrams
//   FrameSegment.cpp the shared frame segment for receivers on this machine
//   Connections.cpp  accepting receivers, sending them frames, their PTZ requests
//   Rendering.cpp    making the frames of each picture size
//   NdiSide.cpp      starting and stopping the whole
#pragma once

#include "NdiSide.h"
#include "Wire.h"

#include <netinet/in.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace camsim {
namespace ndi {

// The discovery datagrams of one source: its announcement, which the caller
// repeats every ndiwire::kAnnounceIntervalMs, and its farewell.
class Announcer {
public:
    ~Announcer();
    // Sends from ADDRESS (ADDRESS_TEXT in messages) to the broadcast address of
    // its network; false with WHY when it cannot.
    bool Open(const sockaddr_in& address, const std::string& addressText, std::string& why);
    void Announce(const std::string& name, const std::string& url);
    // Says goodbye, if open, and closes.
    void Farewell(const std::string& url);

private:
    void Send(const std::string& text);

    int m_socket = -1;
    sockaddr_in m_broadcast{};
};

// The frame segment shared with receivers on this machine (a memfd, laid out
// as ndiwire::SegmentHeader describes): ndiwire::kSegmentSlots slots of pixels,
// each with a sequence number and a mask of the receivers that hold it.
class FrameSegment {
public:
    ~FrameSegment();
    // Makes the segment with slots of SLOT_BYTES; false when it cannot (every
    // receiver then gets its frames over its connection).
    bool Create(size_t slotBytes);
    bool Exists() const { return m_header != nullptr; }
    uint8_t* SlotPixels(int slot) const;
    // Takes SLOT back for rewriting; false while a receiver still uses its pixels.
    bool Reclaim(int slot);
    // SLOT holds a new frame, numbered SEQUENCE.
    void Publish(int slot, uint64_t sequence);
    // Fills OFFER for one more receiver: this process, the segment and a free
    // holder bit. Without a segment or a free bit OFFER names no process.
    void Offer(ndiwire::ShmOffer& offer);
    // Frees the bit of an offer that was refused (nothing for an offer without a process).
    void Withdraw(const ndiwire::ShmOffer& offer);
    // The receiver of BIT is gone: whatever it held is free again, and so is BIT.
    void DropHolder(uint32_t bit);

private:
    ndiwire::SegmentHeader* m_header = nullptr;
    int m_fd = -1;
    size_t m_size = 0;
    std::mutex m_mutex;
    uint32_t m_holderBits = 0; // under m_mutex
};

// One rendered picture, shared by every connection that sends it. Its pixels
// are a slot of the shared segment, or its own memory without one.
struct Frame {
    int width = 0;
    int height = 0;
    uint8_t* data = nullptr;
    size_t bytes = 0;
    int slot = -1;
    std::vector<uint8_t> heap;
    bool hasView = false; // pixels hold the view of viewPose
    CameraPose viewPose;
    ndiwire::FrameHeader header;
};

// The frames of one picture size: a small pool reused round robin, and the latest.
struct Stream {
    int width = 0;
    int height = 0;
    std::vector<std::shared_ptr<Frame>> pool;
    std::shared_ptr<Frame> latest;
};

// One receiver's TCP connection.
struct Connection {
    int fd = -1;
    bool small = false;
    bool video = true;
    bool shared = false; // maps the segment, with the holder bit below
    uint32_t holderBit = 0;
    uint64_t sentSeq = 0;
    std::atomic<bool> done{false};
    bool ready = false; // hello read, sender running (under the side's mutex)
    std::thread reader;
    std::thread sender;
};

class Side : public NdiSide {
public:
    Side(CameraLink* camera, const NdiOptions& options) : m_camera(camera), m_options(options) {}
    ~Side() override { Stop(); }

    bool Start();

private:
    bool Fail(const std::string& why);
    void Stop();

    // Connections.cpp: the service thread accepts receivers, repeats the
    // announcement and ends finished connections; each connection has a reader
    // (hello, segment offer, PTZ requests) and a sender thread.
    void Serve();
    void Admit(int fd);
    void Reap();
    void Finish(Connection& c);
    void ReadRequests(std::shared_ptr<Connection> c);
    bool OfferSegment(Connection& c);
    void Apply(const ndiwire::PtzRequest& r);
    void SendFrames(std::shared_ptr<Connection> c);

    // Rendering.cpp: the renderer thread makes the frames.
    void SizeStreams();
    void PoolSegmentFrames();
    void Render();
    std::shared_ptr<Frame> Make(Stream& stream, const CameraPose& pose, int64_t nowMicros, uint64_t frameNumber);

    CameraLink* const m_camera;
    const NdiOptions m_options;
    std::string m_name;
    std::string m_url;

    int m_listen = -1;
    int m_wake[2] = {-1, -1};
    Announcer m_announcer;
    std::thread m_service;
    std::thread m_renderer;
    std::atomic<bool> m_stop{false};

    std::mutex m_mutex;
    std::condition_variable m_frameReady; // a new frame, a finished connection, or stop
    std::condition_variable m_renderWake;
    std::list<std::shared_ptr<Connection>> m_connections;
    Stream m_full;
    Stream m_small;
    uint64_t m_sequence = 0;

    FrameSegment m_segment;      // may not exist
    uint64_t m_slotSequence = 0; // renderer thread only
};

} // namespace ndi
} // namespace camsim
