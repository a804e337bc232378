// Feeds arbitrary datagrams, raw VISCA bytes and serial bytes to the VISCA
// engine while requests are in flight, so that every path of an exchange is reached:
// resets, replies, errors, completions, cut-off and overlong messages,
// cancelling and forgetting in between. The serial line is a pseudo-terminal
// nobody answers; datagrams go to an address where nothing listens.
//
// An input is a list of operations, each a byte that chooses the operation
// followed by its operands:
//   0 C T       submit request T to camera C
//   1 H N ...   a datagram of N bytes from host H
//   2 N ...     N bytes from the serial line
//   3 C         camera C's RESET answered
//   4 O         cancel the requests of owner O
//   5 C         forget camera C
//   6 R N ...   N bytes from the socket of raw camera R (a datagram or a TCP read)
//   7 R K       raw camera R takes transport K from now on
#include "MyVISCA.h"
#include "VISCAEngine.h"

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* kHosts[] = {"127.0.70.250", "127.0.70.251", "127.0.70.252"};
// Cameras that take raw VISCA, over UDP and over TCP, where nothing listens.
const char* kRawHosts[] = {"127.0.70.253", "127.0.70.254"};

VISCATransport RawTransport(unsigned k)
{
    VISCATransport t = VISCATransport::Default(k % 3 == 0   ? VISCATransportKind::RawUdp
                                               : k % 3 == 1 ? VISCATransportKind::RawTcp
                                                            : VISCATransportKind::ViscaIp);
    t.port = 9;
    return t;
}

const VISCA_COMMAND_TYPE kTypes[] = {
    INQ_ZOOM_POSITION,       COM_ZOOM_STOP,     COM_ZOOM_DIRECT, COM_PAN_TILT_DRIVE_UP,
    COM_PAN_TILT_DRIVE_STOP, COM_MEMORY_RECALL, INQ_CAM_VERSION, static_cast<VISCA_COMMAND_TYPE>(0x0F0017),
};

std::atomic<long> g_results{0};

struct Fixture {
    std::unique_ptr<VISCAEngine> engine;
    int master = -1;
    int slave = -1;
    std::string path;
    std::vector<std::string> serialCameras;

    Fixture()
    {
        char name[128];
        if (openpty(&master, &slave, name, nullptr, nullptr) != 0)
            __builtin_trap();
        path = name;
        ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
        serialCameras = {path + ":81", path + ":82", path + ":88"};
        VISCAEngine::Options o;
        o.bindAddress = "127.0.0.1";
        o.localPort = 0;  // any free port
        o.cameraPort = 9; // nothing listens there
        o.replyTimeoutMs = 20;
        o.serialReplyTimeoutMs = 20;
        o.serialGapMs = 5;
        o.probeIntervalMs = 10;
        o.queueLimit = 8;
        engine = std::make_unique<VISCAEngine>(o);
        engine->SetTransport(kRawHosts[0], RawTransport(0));
        engine->SetTransport(kRawHosts[1], RawTransport(1));
    }

    // Two network cameras, two cameras on the line, one serial camera no
    // reply can come from, an address that names no camera, and the two
    // cameras that take raw VISCA.
    std::string Address(uint8_t c, bool& serial) const
    {
        const unsigned k = c % 8;
        serial = k >= 2 && k <= 4;
        if (serial)
            return serialCameras[k - 2];
        if (k >= 6)
            return kRawHosts[k - 6];
        return k == 5 ? "not an address" : kHosts[k];
    }

    void Drain()
    {
        unsigned char buf[4096];
        while (::read(master, buf, sizeof buf) > 0) {
        }
    }
};

Fixture& F()
{
    static Fixture* f = new Fixture;
    return *f;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fixture& f = F();
    VISCAEngine& engine = *f.engine;
    if (!engine.AdoptSerialLine(f.path, ::dup(f.slave)))
        return 0;
    auto callback = [](const VISCAResult& r) {
        // A positive result promises a reply that fits what was received.
        if (r.code > 0 && static_cast<size_t>(r.code) > r.datagram.size() && !r.datagram.empty())
            __builtin_trap();
        g_results++;
    };
    // Something in flight everywhere before the bytes come.
    for (uint8_t c : {0, 1, 2, 3, 6, 7}) {
        bool serial = false;
        const std::string address = f.Address(c, serial);
        VISCARequest r;
        r.type = c % 2 ? COM_ZOOM_STOP : INQ_ZOOM_POSITION;
        engine.Submit(address, serial, r, callback, c);
    }

    size_t i = 0;
    auto next = [&]() -> uint8_t { return i < size ? data[i++] : 0; };
    while (i < size) {
        const uint8_t op = next() % 8;
        switch (op) {
        case 0: {
            bool serial = false;
            const std::string address = f.Address(next(), serial);
            VISCARequest r;
            r.type = kTypes[next() % (sizeof kTypes / sizeof kTypes[0])];
            for (int a = 0; a < 4; ++a)
                r.args[a] = next();
            r.args[8] = r.args[9] = 3;
            engine.Submit(address, serial, r, callback, next() % 4);
            break;
        }
        case 1: {
            const char* host = kHosts[next() % 3];
            const size_t n = std::min<size_t>(next() * 2u, size - i);
            // An exact-size copy, so that any read past the end is caught.
            std::vector<unsigned char> d(data + i, data + i + n);
            engine.InjectDatagram(n ? d.data() : nullptr, static_cast<int>(n), host);
            i += n;
            break;
        }
        case 2: {
            const size_t n = std::min<size_t>(next(), size - i);
            std::vector<unsigned char> d(data + i, data + i + n);
            engine.InjectSerialBytes(f.path, n ? d.data() : nullptr, static_cast<int>(n));
            i += n;
            break;
        }
        case 3: {
            static const unsigned char reset[] = {0x02, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01};
            engine.InjectDatagram(reset, sizeof reset, kHosts[next() % 3]);
            break;
        }
        case 4:
            engine.CancelOwner(next() % 4);
            break;
        case 5: {
            bool serial = false;
            const std::string address = f.Address(next(), serial);
            engine.Forget(address, serial);
            break;
        }
        case 6: {
            const char* host = kRawHosts[next() % 2];
            const size_t n = std::min<size_t>(next(), size - i);
            std::vector<unsigned char> d(data + i, data + i + n);
            engine.InjectRawBytes(host, n ? d.data() : nullptr, static_cast<int>(n));
            i += n;
            break;
        }
        case 7: {
            const uint8_t r = next();
            engine.SetTransport(kRawHosts[r % 2], RawTransport(next()));
            break;
        }
        }
    }
    // Everything back to the start: the cameras forgotten with their first
    // transports, the line closed.
    engine.SetTransport(kRawHosts[0], RawTransport(0));
    engine.SetTransport(kRawHosts[1], RawTransport(1));
    for (uint8_t c = 0; c < 8; ++c) {
        bool serial = false;
        const std::string address = f.Address(c, serial);
        engine.Forget(address, serial);
    }
    engine.CloseSerialLine(f.path);
    f.Drain();
    return 0;
}
