// The engine's transports with real datagrams and real TCP connections:
// raw VISCA over UDP and TCP beside VISCA over IP against the simulator, one
// exchange in flight and coalescing whatever the transport, replies from
// another host, TCP replies split and joined across reads, peers that send
// garbage, half a message, or never accept, a camera that drops its
// connection in the middle of a settings push, and tavlin-visca's TARGETs.
// Addresses: the engine binds 127.0.70.3 (tavlin-visca 127.0.70.4);
// simulated cameras sit on 127.0.70.100 to 127.0.70.129, cameras played by
// the test on 127.0.70.130 to 127.0.70.149.
#include "CameraJobs.h"
#include "EngineHarness.h"
#include "WriteBack.h"

#include <gtest/gtest.h>
#include <netinet/tcp.h>
#include <wx/init.h>

#include <atomic>
#include <map>
#include <sstream>
#include <thread>

using namespace camsim_test;
using namespace visca_test;

namespace {

// RawOptions() gives this address to the engines here, and UDP cameras played by the test send
// their replies to it.
const char* kLocal = "127.0.70.3";
// The command line tool is a process of its own and gets its own address through --bind, so it
// does not compete with an engine for kLocal.
const char* kTool = "127.0.70.4";

// Engine options with short waits, so that timeouts, probes and late replies fit into a test. Some
// waits below depend on them: the 5000 ms allowed for a camera to come back spans many probe
// intervals of 300 ms, and the 150 ms sleep after garbage is longer than rawLateReplyMs.
VISCAEngine::Options RawOptions(int replyTimeoutMs = 800)
{
    VISCAEngine::Options o = EngineOptions(kLocal, replyTimeoutMs);
    o.probeIntervalMs = 300;
    o.rawLateReplyMs = 100;
    return o;
}

// A port of 0 keeps the default port of the kind, which the tests below rely on for raw UDP (1259)
// and raw TCP (5678).
VISCATransport Transport(VISCATransportKind kind, int port = 0)
{
    VISCATransport t = VISCATransport::Default(kind);
    if (port)
        t.port = port;
    return t;
}

// True if PART occurs anywhere in one of the lines. Tests use it where the rest of a line, or its
// place among the others, is not fixed.
bool Contains(const std::vector<std::string>& lines, const std::string& part)
{
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

// A camera the test plays on a TCP port of its own loopback address: every
// message that arrives (split at FF, joined across reads) goes to ANSWER
// with its connection, which writes what it likes or closes.
class TcpCamera {
public:
    // A handle to the descriptor, valid during one call of the answer. Close() sets fd to -1, and
    // that is how Run() learns that the answer has closed the connection.
    struct Connection {
        int fd = -1;
        // MSG_NOSIGNAL makes a write to a connection the engine has closed fail quietly; without
        // it SIGPIPE would end the whole test program. The result is dropped on purpose, and the
        // "!" quiets the warning about an unused one.
        void Write(const Bytes& b) { (void)!::send(fd, b.data(), b.size(), MSG_NOSIGNAL); }
        void Close()
        {
            ::close(fd);
            fd = -1;
        }
    };
    // MESSAGE is the Nth (from 1) the camera got, over all its connections.
    using Answer = std::function<void(const Bytes& message, int n, Connection& c)>;

    // Binds and listens before the thread starts, so the engine can connect as soon as the
    // constructor returns. A failure does not throw: it shows in Listening(), which a test must
    // check first.
    TcpCamera(const char* address, uint16_t port, Answer answer) : m_answer(std::move(answer))
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Lets the port be bound again while connections of an earlier run still linger in the
        // kernel.
        int one = 1;
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        inet_pton(AF_INET, address, &a.sin_addr);
        m_listening = ::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(m_listen, 8) == 0;
        m_thread = std::thread([this] { Run(); });
    }
    ~TcpCamera()
    {
        // Run() looks at the flag at least every 20 ms while it is idle. The join comes before the
        // listener is closed, so the thread never polls a closed descriptor or uses members that
        // are gone.
        m_stop = true;
        m_thread.join();
        ::close(m_listen);
    }
    bool Listening() const { return m_listening; }
    int Accepted() const { return m_accepted; }

private:
    // One thread accepts, reads and answers for all connections. The answer runs on this thread
    // too, so two answers never overlap, and one that sleeps holds up all the others. Connections
    // still open when the camera stops are closed at the end.
    void Run()
    {
        std::map<int, Bytes> connections; // descriptor -> message so far
        while (!m_stop) {
            // Built anew each round: entry 0 is the listener, the rest are the connections known
            // so far. One accepted in this round is polled from the next on.
            std::vector<pollfd> fds{{m_listen, POLLIN, 0}};
            for (auto& c : connections)
                fds.push_back({c.first, POLLIN, 0});
            // A timeout and an error are treated alike: back to the top, where m_stop is checked.
            if (::poll(fds.data(), fds.size(), 20) <= 0)
                continue;
            if (fds[0].revents & POLLIN) {
                const int c = ::accept(m_listen, nullptr, nullptr);
                if (c >= 0) {
                    // Sends small writes at once. Otherwise the kernel could hold back the second
                    // part of a split reply until the first was confirmed.
                    int one = 1;
                    ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                    // Looking the key up creates an empty message, and that entry is what makes
                    // the connection known to the next poll.
                    connections[c];
                    m_accepted++;
                }
            }
            for (size_t i = 1; i < fds.size(); i++) {
                // Any event counts, hang-ups and errors included. For those recv() gives 0 or -1,
                // and the connection is closed below.
                if (!fds[i].revents)
                    continue;
                uint8_t buf[256];
                const ssize_t n = ::recv(fds[i].fd, buf, sizeof buf, 0);
                // A copy of the descriptor: when the answer closes it, fds[i].fd still holds the
                // number needed to find the map entry.
                Connection conn{fds[i].fd};
                // Stops as soon as the answer has closed the connection; bytes left in the buffer
                // are then dropped. With n at 0 or below the loop does not run.
                for (ssize_t k = 0; k < n && conn.fd >= 0; k++) {
                    Bytes& message = connections[fds[i].fd];
                    message.push_back(buf[k]);
                    // FF ends a message wherever the reads were cut: "81 09 04" and then "47 FF"
                    // make one call, while two messages in one read make two. The text so far is
                    // copied and cleared first, so the next byte starts a new message.
                    if (buf[k] == 0xFF) {
                        const Bytes whole = message;
                        message.clear();
                        m_answer(whole, ++m_messages, conn);
                    }
                }
                if (n <= 0 && conn.fd >= 0)
                    conn.Close();
                // Without this the next round would poll a closed descriptor. The kernel may also
                // give the same number to a new connection, which would then inherit half a
                // message of the old one.
                if (conn.fd < 0)
                    connections.erase(fds[i].fd);
            }
        }
        for (auto& c : connections)
            ::close(c.first);
    }

    Answer m_answer;
    int m_listen = -1;
    bool m_listening = false;
    // Atomic because the test's thread sets the flag that Run() reads, and reads the count that
    // Run() raises. The message count below needs no such care, as only Run() touches it.
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_accepted{0};
    int m_messages = 0;
    std::thread m_thread;
};

// Holds wxWidgets and the log capture only. A test that needs an engine makes its own, which
// starts without transports or link states and is destroyed before the log it writes to.
class RawEngine : public ::testing::Test {
protected:
    wxInitializer wx_;
    LogCapture log_;
};

// ---------------------------------------------------------------------------

TEST_F(RawEngine, EveryTransportCarriesCommandsInquiriesAndBlockReads)
{
    // The raw ports are given once and hold for the cameras of this process, so the transport a
    // camera is reached by is chosen on the engine's side. The last argument again counts the
    // cameras.
    SimProcess sim({"--ip", "127.0.70.100", "--ip", "127.0.70.101,coalesce", "--ip", "127.0.70.102", "--raw-udp",
                    "1259", "--raw-tcp", "5678"},
                   3);
    // A camera on a port other than the default; the last case below must name the same port.
    SimProcess otherPort({"--ip", "127.0.70.103", "--port", "52400"}, 1);
    ASSERT_TRUE(sim.Ready() && otherPort.Ready());
    VISCAEngine engine(RawOptions());
    ASSERT_TRUE(engine.IsListening());
    struct Case {
        const char* address;
        VISCATransport transport;
        int header; // bytes before the message in a logged datagram
    } cases[] = {
        {"127.0.70.100", Transport(VISCATransportKind::ViscaIp), 8},
        {"127.0.70.101", Transport(VISCATransportKind::RawUdp), 0},
        {"127.0.70.102", Transport(VISCATransportKind::RawTcp), 0},
        {"127.0.70.103", Transport(VISCATransportKind::ViscaIp, 52400), 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.transport.Url(c.address));
        engine.SetTransport(c.address, c.transport);
        EXPECT_EQ(engine.Transport(c.address), c.transport);
        // Empties the capture, so that the first TX line found below is the first datagram of this
        // case.
        log_.Take();

        const VISCAResult set = Exchange(engine, c.address, COM_WB_R_GAIN_DIRECT, {0x05, 0x0A});
        EXPECT_TRUE(set.Succeeded());
        EXPECT_EQ(HexOf(set.reply), "90 41 ff");
        // The code counts the header where there is one: 3 + 8 = 11 over VISCA over IP, 3 over the
        // raw transports.
        EXPECT_EQ(set.code, 3 + c.header);
        const VISCAResult ask = Exchange(engine, c.address, INQ_R_GAIN);
        EXPECT_EQ(HexOf(ask.reply), "90 50 00 00 05 0a ff");
        EXPECT_EQ(ask.code, 7 + c.header);

        // The block read reports through a callback, and the future turns that into a wait. The
        // promise and INFO stay alive until the callback has run, because get() returns only then.
        std::promise<ReadOutcome> read;
        MyCameraInfo info;
        InitCameraInfo(info);
        StartReadBlock(engine, c.address, false, CameraBlock::Basic, info,
                       [&](const ReadOutcome& r) { read.set_value(r); });
        const ReadOutcome block = read.get_future().get();
        EXPECT_TRUE(block.ok) << VISCAOutcomeName(block.last.outcome);
        // The bytes 05 0A set above, joined to one value.
        EXPECT_EQ(block.info.m_nRedGain, 0x5A);

        const std::vector<std::string> tx = WithPrefix(LogCapture::Texts(log_.Take()), "[0] TX: ");
        ASSERT_FALSE(tx.empty());
        if (c.header == 0) {
            // Bare messages: no header, no RESET, no numbering.
            EXPECT_EQ(tx.front(), Logged("[0] TX: ", "81 01 04 43 00 00 05 0a ff"));
            // The command, the inquiry and one block inquiry: on a raw transport the whole Basic
            // block costs a single message.
            EXPECT_EQ(tx.size(), 3u);
        } else {
            EXPECT_EQ(tx.front(), Logged("[0] TX: ", kResetDatagram));
        }
    }
}

TEST_F(RawEngine, OneExchangeInFlightAndNewerValuesReplaceWaitingOnes)
{
    // The delay of 150 ms keeps the first inquiry in flight while the eight commands below are
    // submitted. Without it some of them could go out before a newer one replaced them.
    SimProcess sim({"--ip", "127.0.70.104,inquiry-delay=150", "--ip", "127.0.70.105,inquiry-delay=150", "--raw-udp",
                    "1259", "--raw-tcp", "5678"},
                   2);
    ASSERT_TRUE(sim.Ready());
    VISCAEngine engine(RawOptions());
    const std::pair<const char*, VISCATransportKind> cases[] = {{"127.0.70.104", VISCATransportKind::RawUdp},
                                                                {"127.0.70.105", VISCATransportKind::RawTcp}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        engine.SetTransport(c.first, Transport(c.second));
        log_.Take();
        // Submit() returns at once, unlike Exchange(), so requests can pile up behind the inquiry.
        std::vector<Pending> pending{Submit(engine, c.first, Req(INQ_R_GAIN))};
        for (unsigned char v = 1; v <= 8; v++)
            pending.push_back(Submit(engine, c.first, Req(COM_WB_R_GAIN_DIRECT, {0, v})));
        // Only the newest value waited behind the slow inquiry.
        for (size_t i = 0; i < pending.size(); i++) {
            // Of the nine requests, index 0 is the inquiry and index 8 the value 8. Indexes 1 to 7
            // were replaced while they waited and end as Superseded.
            const bool sent = i == 0 || i + 1 == pending.size();
            EXPECT_EQ(pending[i].Get().outcome, sent ? VISCAOutcome::Replied : VISCAOutcome::Superseded) << i;
        }
        EXPECT_EQ(HexOf(Exchange(engine, c.first, INQ_R_GAIN).reply), "90 50 00 00 00 08 ff");
        // Every request waited for an answer to the one before it.
        std::string traffic;
        // Writes the traffic as a string of digits, the one in the brackets of each line: 0 for a
        // request, 1 for an answer. Three exchanges one after the other give 010101. Completions
        // marked [2] are left out, as they may come at any time.
        for (const std::string& l : LogCapture::Texts(log_.Take()))
            if (l.compare(0, 8, "[0] TX: ") == 0 || l.compare(0, 8, "[1] RX: ") == 0)
                traffic += l[1];
        // The slow inquiry, the newest command and the inquiry that checks it; the seven replaced
        // commands never went out.
        EXPECT_EQ(std::count(traffic.begin(), traffic.end(), '0'), 3) << traffic;
        // Two zeros side by side would be a request sent before the one ahead of it was answered.
        EXPECT_EQ(traffic.find("00"), std::string::npos) << traffic;
        EXPECT_EQ(traffic.front(), '0');
        EXPECT_EQ(traffic.back(), '1');
    }
}

TEST_F(RawEngine, UdpRepliesFromAnotherHostAreIgnoredAndADatagramIsSplitAtFF)
{
    UdpPeer camera("127.0.70.130", 1259);
    UdpPeer stranger("127.0.70.131", 1259);
    ASSERT_TRUE(camera.Bound() && stranger.Bound());
    VISCAEngine engine(RawOptions());
    engine.SetTransport("127.0.70.130", Transport(VISCATransportKind::RawUdp));

    // Submitted without waiting, because this same thread goes on to play the camera.
    Pending ask = Submit(engine, "127.0.70.130", Req(INQ_ZOOM_POSITION));
    auto request = camera.Receive(2000);
    ASSERT_TRUE(request);
    EXPECT_EQ(ToHex(request->raw), "81 09 04 47 FF");
    // To the engine's socket, as the camera sees it.
    const uint16_t enginePort = request->from;
    auto sendTo = [&](UdpPeer& from, const char* hex) { from.SendRaw(kLocal, Hex(hex), enginePort); };
    // A well-formed answer with other data than the camera's, so the result shows whose datagram
    // was taken.
    sendTo(stranger, "90 50 0F 0F 0F 0F FF");
    SleepMs(50);
    EXPECT_FALSE(ask.Done()) << "another host's datagram is no answer";
    sendTo(camera, "90 50 00 00 04 0B FF");
    const VISCAResult r = ask.Get();
    EXPECT_TRUE(r.Succeeded());
    EXPECT_EQ(HexOf(r.reply), "90 50 00 00 04 0b ff");

    // Acknowledge and completion in one datagram: the command ends at its
    // acknowledge, the completion is logged.
    Pending command = Submit(engine, "127.0.70.130", Req(COM_ZOOM_STOP));
    ASSERT_TRUE(camera.Receive(2000));
    sendTo(camera, "90 41 FF 90 51 FF");
    const VISCAResult done = command.Get();
    // Over raw UDP the datagram is split at FF and the code counts the acknowledge alone, 3 bytes.
    // Over VISCA over IP the same two messages in one datagram come back together.
    EXPECT_EQ(done.code, 3);
    EXPECT_EQ(HexOf(done.reply), "90 41 ff");
    // The command is already over when its completion is logged, so the test waits for that line
    // before it looks at the others.
    const std::vector<std::string> lines =
        TakeLogUntil(log_, [](const std::vector<std::string>& l) { return Contains(l, "[2] RX: 90 51 ff"); });
    EXPECT_TRUE(Contains(lines, "[2] RX: 90 50 0f 0f 0f 0f ff (from 127.0.70.131, not the camera)"));
    EXPECT_TRUE(Contains(lines, "[1] RX: 90 41 ff"));
    EXPECT_TRUE(Contains(lines, "[2] RX: 90 51 ff"));
}

TEST_F(RawEngine, TcpRepliesAreJoinedAcrossReadsAndSplitWithinOne)
{
    TcpCamera camera("127.0.70.132", 5678, [](const Bytes& m, int, TcpCamera::Connection& c) {
        if (m[1] == 0x09) { // an inquiry: its answer in two reads
            c.Write(Hex("90 50 00 00"));
            // The pause lets the engine read the first part by itself; without it both writes
            // could arrive in one read.
            SleepMs(40);
            c.Write(Hex("04 0B FF"));
        } else { // a command: acknowledge and completion in one
            c.Write(Hex("90 41 FF 90 51 FF"));
        }
    });
    ASSERT_TRUE(camera.Listening());
    VISCAEngine engine(RawOptions());
    engine.SetTransport("127.0.70.132", Transport(VISCATransportKind::RawTcp));
    // The rounds follow each other on one connection, so the completion left over from a command
    // must not be taken for the answer to the next inquiry.
    for (int round = 0; round < 3; round++) {
        const VISCAResult ask = Exchange(engine, "127.0.70.132", INQ_ZOOM_POSITION);
        EXPECT_EQ(HexOf(ask.reply), "90 50 00 00 04 0b ff");
        EXPECT_EQ(ask.code, 7);
        const VISCAResult command = Exchange(engine, "127.0.70.132", COM_ZOOM_STOP);
        EXPECT_EQ(HexOf(command.reply), "90 41 ff");
    }
    EXPECT_EQ(camera.Accepted(), 1) << "one connection carries every exchange";
}

TEST_F(RawEngine, TcpPeersThatSendGarbageOrHalfAMessageEndTheExchangeAndTheNextGoesThrough)
{
    // Garbage leaves the connection open: the exchange runs into its timeout, and the next request
    // uses the same connection, 1 in all. A close ends the exchange as Dropped, and the next
    // request needs a new connection, 2 in all.
    struct Case {
        const char* name;
        const char* address;
        std::function<void(TcpCamera::Connection&)> misbehave;
        VISCAOutcome outcome;
        const char* logged;
        int connections; // the camera accepted, the good exchange's included
    } cases[] = {
        {"garbage", "127.0.70.133", [](TcpCamera::Connection& c) { c.Write(Hex("12 34 56 FF 00 FF")); },
         VISCAOutcome::Timeout, "[2] RX: 12 34 56 ff (not a reply)", 1},
        {"half a message, then close", "127.0.70.134",
         [](TcpCamera::Connection& c) {
             c.Write(Hex("90 50 00"));
             SleepMs(30);
             c.Close();
         },
         VISCAOutcome::Dropped, "[2] RX: 90 50 00 (cut off)", 2},
    };
    VISCAEngine engine(RawOptions(500));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The count runs over all connections, so only the first message is treated badly, even
        // after the engine has connected again. A repeated inquiry would be the second message and
        // get the good answer; the Timeout expected for garbage thus also shows that it is not
        // repeated.
        TcpCamera camera(c.address, 5678, [&](const Bytes&, int n, TcpCamera::Connection& conn) {
            if (n == 1)
                c.misbehave(conn);
            else
                conn.Write(Hex("90 50 00 00 01 02 FF"));
        });
        ASSERT_TRUE(camera.Listening());
        engine.SetTransport(c.address, Transport(VISCATransportKind::RawTcp));
        const VISCAResult bad = Exchange(engine, c.address, INQ_ZOOM_POSITION);
        EXPECT_EQ(bad.outcome, c.outcome);
        // The half message appears in the log but is not handed to the caller.
        EXPECT_TRUE(bad.reply.empty());
        EXPECT_TRUE(Contains(LogCapture::Texts(log_.Take()), c.logged));
        // The (late) garbage has passed; the link carries the next request.
        SleepMs(150);
        const VISCAResult good = Exchange(engine, c.address, INQ_ZOOM_POSITION);
        EXPECT_TRUE(good.Succeeded()) << VISCAOutcomeName(good.outcome);
        EXPECT_EQ(HexOf(good.reply), "90 50 00 00 01 02 ff");
        EXPECT_EQ(camera.Accepted(), c.connections);
        EXPECT_EQ(engine.State(c.address, false), VISCALinkState::Online);
    }
}

TEST_F(RawEngine, ATcpCameraThatNeverAcceptsOrRefusesGoesOfflineLikeASilentOneAndComesBack)
{
    // A camera whose queue of connections is full: its kernel drops the
    // engine's connection request, which is never accepted.
    const int full = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(5678);
    inet_pton(AF_INET, "127.0.70.135", &at.sin_addr);
    ASSERT_EQ(::bind(full, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
    // With a backlog of 0 Linux still queues one connection. The filler below takes that place,
    // and since nothing calls accept() it stays taken.
    ASSERT_EQ(::listen(full, 0), 0);
    TcpPeer filler("127.0.70.136", "127.0.70.135", 5678);
    ASSERT_TRUE(filler.Connected());

    VISCAEngine engine(RawOptions(400));
    StateLog states;
    states.Attach(engine);
    // The second address has no listener yet, so its kernel refuses the connection at once, while
    // the first one gives no answer at all.
    const std::pair<const char*, const char*> cases[] = {{"never accepts", "127.0.70.135"},
                                                         {"refuses", "127.0.70.137"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        engine.SetTransport(c.second, Transport(VISCATransportKind::RawTcp));
        // Three requests without an answer take the link offline, which is checked after the loop.
        for (int i = 0; i < 3; i++) {
            const auto before = Clock::now();
            Pending p = Submit(engine, c.second, Req(INQ_ZOOM_POSITION));
            EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - before).count(), 50)
                << "submitting never waits for the connection";
            const VISCAResult r = p.Get();
            EXPECT_EQ(r.outcome, VISCAOutcome::Timeout);
            // The timeout is 400 ms. A refused connection is known much sooner, yet the request
            // still waits its time out, so both cameras look alike to the caller.
            EXPECT_GE(r.ms, 350);
        }
        EXPECT_TRUE(states.WaitFor(c.second, VISCALinkState::Offline, 1000));
        // Once the link is offline, a request ends as Offline and no longer as Timeout.
        EXPECT_EQ(Exchange(engine, c.second, INQ_ZOOM_POSITION).outcome, VISCAOutcome::Offline);
        // Only the start of the line is compared, since the reason after it differs between the
        // two cases.
        EXPECT_TRUE(
            Contains(LogCapture::Texts(log_.Take()), std::string("raw-tcp://") + c.second + ":5678: cannot connect: "));
    }
    // The camera that refused starts taking connections: a probe finds it.
    SimProcess sim({"--ip", "127.0.70.137", "--port", "0", "--raw-tcp", "5678"}, 1);
    ASSERT_TRUE(sim.Ready());
    // Waits for the state before the next request, which would otherwise still end as Offline. No
    // request is made in between: the engine finds the camera by itself.
    EXPECT_TRUE(states.WaitFor("127.0.70.137", VISCALinkState::Online, 5000));
    EXPECT_TRUE(Exchange(engine, "127.0.70.137", INQ_ZOOM_POSITION).Succeeded());
    ::close(full);
}

// What the station knows of a camera after reading it.
MyCameraInfo Pull(VISCAEngine& engine, const std::string& address)
{
    MyCameraInfo info;
    InitCameraInfo(info);
    std::promise<IdentifyOutcome> identified;
    // Identification comes first because the settings read starts from the info it returns. Both
    // steps report through callbacks, and get() waits for each.
    StartIdentify(engine, address, false, info, [&](const IdentifyOutcome& o) { identified.set_value(o); });
    const IdentifyOutcome id = identified.get_future().get();
    EXPECT_TRUE(id.identified) << address;
    std::promise<SettingsReadOutcome> read;
    StartReadSettings(engine, address, false, id.info, [&](const SettingsReadOutcome& o) { read.set_value(o); });
    const SettingsReadOutcome o = read.get_future().get();
    EXPECT_TRUE(o.ok) << address << ": " << o.failed;
    return o.info;
}

TEST_F(RawEngine, ACameraThatDropsItsConnectionMidPushEndsItAsASilentOneAndComesBack)
{
    // The first camera is the model for the settings, the second the one they are pushed to; it
    // drops its connection at the third command.
    SimProcess sim({"--ip", "127.0.70.110,speed=40", "--ip", "127.0.70.111,speed=40,drop-at-command=3", "--port", "0",
                    "--raw-tcp", "5678"},
                   2);
    ASSERT_TRUE(sim.Ready());
    VISCAEngine engine(RawOptions());
    for (const char* a : {"127.0.70.110", "127.0.70.111"})
        engine.SetTransport(a, Transport(VISCATransportKind::RawTcp));
    // Settings given to the first camera only, so that the push has differences to write. Without
    // enough of them it would end before the third command.
    const std::pair<VISCA_COMMAND_TYPE, std::vector<unsigned char>> setUp[] = {
        {COM_WB_MANUAL, {}}, {COM_WB_R_GAIN_DIRECT, {0x05, 0x0A}}, {COM_WB_B_GAIN_DIRECT, {0x0C, 0x03}},
        {COM_AE_MANUAL, {}}, {COM_SHUTTER_DIRECT, {0x00, 0x0E}},   {COM_GAIN_DIRECT, {0x00, 0x07}},
        {COM_NR, {4}},       {COM_APERTURE_DIRECT, {0x00, 0x0C}},
    };
    for (const auto& s : setUp)
        ASSERT_TRUE(Exchange(engine, "127.0.70.110", s.first, s.second).Succeeded());
    const MyCameraInfo target = Pull(engine, "127.0.70.110");
    // Reading sends inquiries, which do not count towards drop-at-command=3: the push below still
    // gets as far as its third command.
    const MyCameraInfo current = Pull(engine, "127.0.70.111");
    log_.Take();

    WriteBackOptions options;
    options.pauseMs = 0;
    std::promise<WriteBackOutcome> finished;
    StartWriteBack(engine, "127.0.70.111", false, target, current, options, nullptr,
                   [&](const WriteBackOutcome& o) { finished.set_value(o); });
    const WriteBackOutcome push = finished.get_future().get();
    EXPECT_EQ(push.end, WriteBackEnd::Silent);
    EXPECT_EQ(push.commandsSent, 3) << "nothing more after the third command, whose connection closed";
    // The third command was sent but never acknowledged, so it counts as sent and not as accepted.
    EXPECT_EQ(push.commandsAccepted, 2);
    EXPECT_FALSE(push.written.empty());
    EXPECT_EQ(push.last.outcome, VISCAOutcome::Dropped);
    // Fatal, because the pointer is used below to build the names expected in the summary.
    ASSERT_NE(push.silentAt, nullptr);
    EXPECT_FALSE(push.notSent.empty());
    const std::string summary = WriteBackSummary(push);
    // The row at which the camera fell silent has to appear twice: as the place where it stopped,
    // and first among those not written.
    EXPECT_NE(summary.find("stopped answering at " + WriteBackRowName(*push.silentAt)), std::string::npos) << summary;
    EXPECT_NE(summary.find("Written: "), std::string::npos) << summary;
    EXPECT_NE(summary.find("Not written: " + WriteBackRowName(*push.silentAt)), std::string::npos) << summary;
    EXPECT_TRUE(
        Contains(LogCapture::Texts(log_.Take()), "raw-tcp://127.0.70.111:5678: the camera closed the connection."));

    // The next request connects again and is answered.
    const VISCAResult again = Exchange(engine, "127.0.70.111", INQ_R_GAIN);
    EXPECT_TRUE(again.Succeeded()) << VISCAOutcomeName(again.outcome);
    EXPECT_EQ(engine.State("127.0.70.111", false), VISCALinkState::Online);
}

TEST_F(RawEngine, SendOverRawTcpPrintsTheLinesOfVISCAOverIPWithoutTheHeader)
{
    SimProcess sim({"--ip", "127.0.70.112", "--raw-tcp", "5678"}, 1);
    ASSERT_TRUE(sim.Ready());
    const std::string bind = std::string("send --bind ") + kTool + " ";
    // Both runs ask the same camera for a position that nothing changes in between, so the outputs
    // may differ only by the transport.
    const ToolOutput ip = RunTool(TAVLIN_VISCA_CLI, bind + "127.0.70.112 INQ_ZOOM_POSITION");
    const ToolOutput raw = RunTool(TAVLIN_VISCA_CLI, bind + "raw-tcp://127.0.70.112:5678 INQ_ZOOM_POSITION");
    ASSERT_EQ(ip.status, 0) << ip.text;
    ASSERT_EQ(raw.status, 0) << raw.text;
    // VISCA over IP's lines without the RESET and without the 8 header bytes
    // ("01 10 00 05 00 00 00 01 "), and the reply's length without them.
    std::string expected;
    std::istringstream lines(ip.text);
    for (std::string l; std::getline(lines, l);) {
        if (l.find(": 02 0") != std::string::npos)
            continue; // RESET and its reply
        // Keeps the 8 characters of the mark and skips 24, three for each of the 8 header bytes:
        // "[0] TX: 01 10 00 05 00 00 00 01 81 09 04 47 ff " becomes "[0] TX: 81 09 04 47 ff ".
        if (l.compare(0, 5, "[0] T") == 0 || l.compare(0, 5, "[1] R") == 0)
            l = l.substr(0, 8) + l.substr(8 + 24);
        else if (l.compare(0, 7, "result=") == 0)
            l = "result=" + std::to_string(std::stoi(l.substr(7)) - 8);
        // Lines that are neither traffic nor the result must be the same on both transports and
        // are copied as they are.
        expected += l + "\n";
    }
    EXPECT_EQ(raw.text, expected);
    // The comparison above would also hold for two outputs that lack the exchange; this checks
    // that it is there.
    EXPECT_NE(raw.text.find("[0] TX: 81 09 04 47 ff \n[1] RX: 90 50 "), std::string::npos) << raw.text;
    EXPECT_NE(raw.text.find("class=inquiry-data"), std::string::npos) << raw.text;
}

TEST_F(RawEngine, ATargetWithABadPortOrTransportIsRefusedAndNothingIsSent)
{
    // A TCP and a UDP camera share the address, so contact over either raw transport would be
    // noticed. The TCP one never answers; its count of connections is what matters.
    TcpCamera camera("127.0.70.138", 5678, [](const Bytes&, int, TcpCamera::Connection&) {});
    UdpPeer udp("127.0.70.138", 1259);
    ASSERT_TRUE(camera.Listening() && udp.Bound());
    // Each target goes with a part of the message expected for it. Port 0 is refused here,
    // although Transport() above uses 0 to ask for the default port.
    const std::pair<const char*, const char*> cases[] = {
        {"raw-tcp://127.0.70.138:70000", "port 70000 is out of range (1 to 65535) in 'raw-tcp://127.0.70.138:70000'"},
        {"raw-tcp://127.0.70.138:0", "port 0 is out of range (1 to 65535)"},
        {"raw-udp://127.0.70.138:12a", "port '12a' is not a number from 1 to 65535"},
        {"raw-udp://127.0.70.138:", "no port given (a number from 1 to 65535) in 'raw-udp://127.0.70.138:'"},
        {"tcp://127.0.70.138:5678", "unknown transport 'tcp'"},
        {"raw-tcp://:5678", "names no host"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        const ToolOutput out = RunTool(TAVLIN_VISCA_CLI, std::string("send ") + c.first + " INQ_ZOOM_POSITION");
        // A refused target must fail the tool with status 1, say so in words and leave no TX line.
        EXPECT_EQ(out.status, 1);
        EXPECT_NE(out.text.find(c.second), std::string::npos) << out.text;
        EXPECT_NE(out.text.find("; nothing was sent"), std::string::npos) << out.text;
        EXPECT_EQ(out.text.find("TX:"), std::string::npos) << out.text;
    }
    EXPECT_EQ(camera.Accepted(), 0);
    // Waits 100 ms for a datagram that may still be on its way before concluding that none was
    // sent.
    EXPECT_FALSE(udp.Receive(100));
}

} // namespace
