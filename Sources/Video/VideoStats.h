// Counters of one tile's video, what they come to per second, the line the
// station prints for them, and the ages of the pictures it painted.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace video {

struct VideoCounters {
    uint64_t received = 0; // video frames the receiver delivered
    uint64_t shown = 0;    // pictures a paint took
    uint64_t dropped = 0;  // frames never shown: replaced before a paint took them, or not drawable
    int width = 0;         // size of the source's last frame
    int height = 0;
    int rateN = 0; // the source's frame rate, rateN / rateD frames a second
    int rateD = 0;
};

// The source's frame rate, 0 when unknown.
double FrameRate(const VideoCounters& counters);

// Frames a second between two readings SECONDS apart.
struct VideoRates {
    double received = 0;
    double shown = 0;
    double dropped = 0;
};
VideoRates RatesBetween(const VideoCounters& before, const VideoCounters& now, double seconds);

// "video tile=N source=ADDRESS received=R shown=S dropped=D size=WxH": the
// frames of the last second (between BEFORE and NOW) and the source's size.
std::string FormatStatsLine(int tile, const std::string& source, const VideoCounters& before, const VideoCounters& now);

// The ages of the last painted pictures, in microseconds, in a ring of fixed
// size: adding never allocates.
class LatencyLog {
public:
    static constexpr size_t CAPACITY = 8192;
    void Add(int64_t micros);
    void Clear();
    size_t Count() const { return m_count; }
    // The P-th percentile (0 to 100) of what the ring holds; -1 when empty.
    int64_t Percentile(double p) const;

private:
    std::vector<int64_t> m_ring = std::vector<int64_t>(CAPACITY);
    size_t m_next = 0;
    size_t m_count = 0;
};

} // namespace video
