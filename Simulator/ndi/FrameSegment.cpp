// Shared memory: the frame segment that receivers on this machine map, so that
// a frame reaches them as a header alone.
#include "Side.h"

#include <sys/mman.h>
#include <unistd.h>

#include <new>
#include <random>

namespace camsim {
namespace ndi {

FrameSegment::~FrameSegment()
{
    if (m_header)
        munmap(m_header, m_size);
    if (m_fd >= 0)
        close(m_fd);
}

bool FrameSegment::Create(size_t slotBytes)
{
    // Rounds the header up to whole 4096-byte pages: a size of 200 gives an offset of 4096.
    const size_t offset = (sizeof(ndiwire::SegmentHeader) + 4095) & ~(size_t)4095;
    const size_t size = offset + slotBytes * ndiwire::kSegmentSlots;
    const int fd = memfd_create("tavlin-ndi-frames", MFD_CLOEXEC);
    if (fd < 0)
        return false;
    void* base = MAP_FAILED;
    if (ftruncate(fd, (off_t)size) == 0)
        base = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (base == MAP_FAILED) {
        close(fd);
        return false;
    }
    auto* header = new (base) ndiwire::SegmentHeader();
    header->magic = ndiwire::kSegmentMagic;
    std::random_device random;
    header->token = random() | (uint64_t)random() << 32;
    header->slotBytes = slotBytes;
    header->dataOffset = offset;
    for (auto& slot : header->slots) {
        slot.sequence.store(0);
        slot.holders.store(0);
    }
    // Members are set only after everything has succeeded, so a failed Create leaves m_header null
    // and Offer then offers nothing.
    m_fd = fd;
    m_size = size;
    m_header = header;
    return true;
}

uint8_t* FrameSegment::SlotPixels(int slot) const
{
    // With an offset of 4096 and slots of 1000 bytes, slot 2 starts at 6096.
    return reinterpret_cast<uint8_t*>(m_header) + m_header->dataOffset + (size_t)slot * m_header->slotBytes;
}

// When this returns false the slot stays unpublished, with sequence 0, until the next Publish.
bool FrameSegment::Reclaim(int slot)
{
    ndiwire::SegmentSlot& s = m_header->slots[slot];
    s.sequence.store(0);          // a receiver that marks the slot from now on lets go again
    return s.holders.load() == 0; // one that marked it before keeps it
}

void FrameSegment::Publish(int slot, uint64_t sequence)
{
    m_header->slots[slot].sequence.store(sequence);
}

// Hands out the lowest free holder bit: with bits 0, 1 and 3 taken, it gives 2. When none is free
// or there is no segment, pid stays 0, which OfferSegment treats as no sharing.
void FrameSegment::Offer(ndiwire::ShmOffer& offer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (uint32_t bit = 0; m_header && bit < ndiwire::kMaxHolders && offer.pid == 0; bit++) {
        if (!(m_holderBits & (1u << bit))) {
            m_holderBits |= 1u << bit;
            offer.pid = getpid();
            offer.fd = m_fd;
            offer.holderBit = bit;
            offer.token = m_header->token;
            offer.size = m_size;
        }
    }
}

void FrameSegment::Withdraw(const ndiwire::ShmOffer& offer)
{
    if (offer.pid == 0)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_holderBits &= ~(1u << offer.holderBit);
}

void FrameSegment::DropHolder(uint32_t bit)
{
    // Marks are cleared before the bit is given back; the other way round, a new receiver could be
    // given the bit and lose its own marks.
    for (auto& slot : m_header->slots)
        slot.holders.fetch_and(~(1u << bit));
    std::lock_guard<std::mutex> lock(m_mutex);
    m_holderBits &= ~(1u << bit);
}

} // namespace ndi
} // namespace camsim
