// libFuzzer target over the simulator's message handling: VISCA over IP
// datagrams, raw VISCA datagrams and TCP bytes, and the serial byte stream,
// with the habits and faults that the first byte of the input chooses. Checks
// that no input crashes the core or makes it loop, and that every reply stays
// within VISCA's sizes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Camera.h"
#include "Endpoints.h"

using namespace camsim;

namespace {

Behaviour BehaviourFrom(uint8_t flags, uint8_t more)
{
    Behaviour b;
    b.coalesce = flags & 0x01;
    b.alternateSockets = flags & 0x02;
    b.motionCompletion = flags & 0x04;
    b.bufferFull = flags & 0x08;
    b.inquiryDelay = (flags & 0x10) ? 0.07 : 0;
    b.networkChange = (flags & 0x20) ? 0.5 : 0;
    b.strictSeq = flags & 0x40;
    if (flags & 0x80) { // the habits of cameras that are hard on a station
        b.strictAfterReset = b.strictSeq;
        b.ignoreReset = more & 0x20;
        b.controlError0200 = more & 0x40;
        b.lateReply = 0.3;
        b.dropWithin = 0.005;
    }
    b.fault = static_cast<Fault>(more % 9);
    b.faultEvery = 1 + (more >> 3) % 4;
    b.silentAfter = (more & 0x80) ? (more & 0x1F) : -1;
    return b;
}

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const uint8_t mode = data[0];
    CameraConfig config;
    config.speedFactor = 1 + (data[1] & 0x3F);
    Behaviour b = BehaviourFrom(data[1], data[2]);
    data += 3;
    size -= 3;
    double now = 0;

    if (mode & 1) {
        // Serial: the rest is a byte stream fed in chunks, time moving on between them.
        std::vector<std::unique_ptr<Camera>> cams;
        std::vector<Camera*> raw;
        for (int i = 0; i < 3; ++i) {
            cams.push_back(std::make_unique<Camera>(config));
            raw.push_back(cams.back().get());
        }
        SerialChain chain(raw, std::vector<Behaviour>(3, b));
        std::vector<Emit> out;
        size_t pos = 0;
        while (pos < size) {
            size_t chunk = 1 + data[pos] % 24;
            if (pos + chunk > size)
                chunk = size - pos;
            chain.OnBytes(data + pos, chunk, now, out);
            now += (data[pos] & 0x0F) * 0.37;
            chain.Tick(now, out);
            pos += chunk;
        }
        chain.Tick(now + 1000, out);
        for (const Emit& e : out)
            Check(e.bytes.size() >= 1 && e.bytes.size() <= 20);
        return 0;
    }

    // IP: datagrams separated by the byte 0xFE 0xFE, each sent with a header
    // built from its first bytes or raw, as the mode says.
    Camera cam(config);
    IpEndpoint ip(cam, b);
    std::vector<Datagram> out;
    size_t start = 0;
    for (size_t i = 0; i <= size; ++i) {
        bool end = i == size || (i + 1 < size && data[i] == 0xFE && data[i + 1] == 0xFE);
        if (!end)
            continue;
        const uint8_t* d = data + start;
        size_t n = i - start;
        if (mode & 4) {
            // Raw VISCA: alternately a UDP datagram and bytes read from a TCP connection.
            Origin from{0x7F000001, 1259, 0, (i & 1) ? kLinkRawUdp : kLinkTcp + (mode >> 6)};
            if (from.link == kLinkRawUdp)
                ip.OnRawDatagram(d, n, from, now, out);
            else
                ip.OnStreamBytes(d, n, from, now, out);
            if (mode & 8)
                ip.CloseStream(from.link);
        } else if (mode & 2) {
            std::vector<uint8_t> dg{0x01, static_cast<uint8_t>(n && (d[0] & 1) ? 0x10 : 0x00),
                                    0,    static_cast<uint8_t>(n),
                                    0,    0,
                                    0,    static_cast<uint8_t>(i)};
            dg.insert(dg.end(), d, d + n);
            ip.OnDatagram(dg.data(), dg.size(), Origin{0x7F000001, 52381, 0}, now, out);
        } else {
            ip.OnDatagram(d, n, Origin{0x7F000001, 52381, 0}, now, out);
        }
        now += n * 0.11;
        ip.Tick(now, out);
        start = i + 2;
        ++i;
    }
    ip.Tick(now + 1000, out);
    for (const Datagram& d : out)
        Check(d.close ? d.bytes.empty() : d.bytes.size() >= 1 && d.bytes.size() <= 8 + 20);
    (void)cam.GetPose(now + 2000);
    return 0;
}
