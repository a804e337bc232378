/*
 * Passes pictures between a writing and a painting thread by swapping buffer indices under one
 * mutex, so no pixels are copied. The writer calls BeginPicture, fills the buffer it gets and
 * calls Publish; the painter takes the result with TakeNewest. View size, counters and the pending
 * notice are shared under the same mutex.
 */
#include "PictureExchange.h"

#include <utility>

namespace video {

void PictureExchange::SetViewSize(int width, int height)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_viewW = width > 0 ? width : 0;
    m_viewH = height > 0 ? height : 0;
}

const Picture* PictureExchange::TakeNewest(int64_t now)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_fresh) {
        // The buffer painted until now becomes the ready one, and the writer gets it back at its
        // next Publish. That is why an earlier pointer must not be used after this call.
        std::swap(m_front, m_ready);
        m_fresh = false;
        m_hasFront = true;
        m_counters.shown++;
        const Picture& p = m_buffers[m_front];
        // Ages are logged once per picture, in microseconds: a difference of 250000 units of 100
        // ns is 25000. Unknown times and timestamps later than NOW are left out.
        if (now > 0 && p.timestamp > 0 && now >= p.timestamp)
            m_ages.Add((now - p.timestamp) / 10);
    }
    return m_hasFront ? &m_buffers[m_front] : nullptr;
}

const Picture* PictureExchange::Current() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_hasFront ? &m_buffers[m_front] : nullptr;
}

void PictureExchange::NoticeTaken()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_noticePending = false;
}

void PictureExchange::Reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // This frees the pixels behind pointers handed out earlier. The view size and the allocation
    // count are kept.
    for (Picture& p : m_buffers)
        p = Picture();
    m_back = 0;
    m_ready = 1;
    m_front = 2;
    m_fresh = m_hasFront = m_noticePending = false;
    m_published = 0;
    m_counters = VideoCounters();
    m_ages.Clear();
    m_receiving = false;
}

VideoCounters PictureExchange::Counters() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_counters;
}

int64_t PictureExchange::AgePercentile(double p) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_ages.Percentile(p);
}

size_t PictureExchange::AgeCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_ages.Count();
}

void PictureExchange::FrameReceived(int width, int height, int rateN, int rateD)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_counters.received++;
    m_counters.width = width;
    m_counters.height = height;
    m_counters.rateN = rateN;
    m_counters.rateD = rateD;
}

void PictureExchange::FrameSkipped()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_counters.dropped++;
}

// The lock covers only the copy of the view size, so a paint never waits for an allocation here.
// Begun again without a Publish, the same buffer is returned.
Picture* PictureExchange::BeginPicture(int sourceW, int sourceH)
{
    int viewW, viewH;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        viewW = m_viewW;
        viewH = m_viewH;
    }
    if (viewW <= 0 || viewH <= 0 || sourceW <= 0 || sourceH <= 0)
        return nullptr;
    const Rect r = FitPicture(viewW, viewH, sourceW, sourceH).rect;
    if (r.width <= 0 || r.height <= 0)
        return nullptr;
    // The back buffer is this side's alone until Publish hands it over.
    Picture& p = m_buffers[m_back];
    // Each buffer is checked when it comes round as the back one, so a new size costs one
    // allocation per buffer. A buffer that fits still holds an older picture's pixels.
    if (p.width != r.width || p.height != r.height) {
        p.width = r.width;
        p.height = r.height;
        p.stride = r.width * 4;
        p.pixels.assign((size_t)p.stride * p.height, 0);
        p.pixels.shrink_to_fit();
        m_allocations++;
    }
    p.sourceWidth = sourceW;
    p.sourceHeight = sourceH;
    return &p;
}

bool PictureExchange::Publish(int64_t timestamp)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_buffers[m_back].timestamp = timestamp;
    m_buffers[m_back].number = ++m_published;
    std::swap(m_back, m_ready);
    // A ready picture still fresh here was never painted. From back 0 and ready 1, two
    // publications without a paint between them swap the indices there and back, and count one
    // drop.
    if (m_fresh)
        m_counters.dropped++;
    m_fresh = true;
    if (m_noticePending)
        return false;
    m_noticePending = true;
    return true;
}

} // namespace video
