/*
 * Turns pairs of counter readings into rates and a printed line, and keeps painted pictures' ages
 * for percentiles. The caller holds both readings and the time between them; only LatencyLog has
 * state, a ring that overwrites its oldest entry when full.
 */
#include "VideoStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace video {

double FrameRate(const VideoCounters& c)
{
    return c.rateN > 0 && c.rateD > 0 ? (double)c.rateN / c.rateD : 0;
}

VideoRates RatesBetween(const VideoCounters& before, const VideoCounters& now, double seconds)
{
    VideoRates r;
    if (seconds <= 0)
        return r;
    // A counter that went backwards counts as 0, since the unsigned difference would wrap to a
    // huge number.
    auto rate = [&](uint64_t a, uint64_t b) { return b >= a ? (double)(b - a) / seconds : 0; };
    r.received = rate(before.received, now.received);
    r.shown = rate(before.shown, now.shown);
    r.dropped = rate(before.dropped, now.dropped);
    return r;
}

std::string FormatStatsLine(int tile, const std::string& source, const VideoCounters& before, const VideoCounters& now)
{
    auto delta = [](uint64_t a, uint64_t b) { return (unsigned long long)(b >= a ? b - a : 0); };
    char line[512];
    snprintf(line, sizeof line, "video tile=%d source=%s received=%llu shown=%llu dropped=%llu size=%dx%d", tile,
             source.c_str(), delta(before.received, now.received), delta(before.shown, now.shown),
             delta(before.dropped, now.dropped), now.width, now.height);
    return line;
}

void LatencyLog::Add(int64_t micros)
{
    m_ring[m_next] = micros;
    m_next = (m_next + 1) % CAPACITY;
    if (m_count < CAPACITY)
        m_count++;
}

void LatencyLog::Clear()
{
    m_next = 0;
    m_count = 0;
}

int64_t LatencyLog::Percentile(double p) const
{
    if (m_count == 0)
        return -1;
    // Until the ring is full its values lie at the front, so the first m_count entries are the
    // valid ones. They are copied because the selection below reorders them.
    std::vector<int64_t> values(m_ring.begin(), m_ring.begin() + (long)m_count);
    const double clamped = std::min(100.0, std::max(0.0, p));
    // The nearest rank: with 5 values, the 95th percentile is 3.8, rounded to index 4, the
    // largest.
    const size_t index = (size_t)std::lround(clamped / 100.0 * (double)(m_count - 1));
    std::nth_element(values.begin(), values.begin() + (long)index, values.end());
    return values[index];
}

} // namespace video
