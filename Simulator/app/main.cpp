// tavlin-camsim: plays one or more VISCA cameras on UDP addresses (VISCA over
// IP, and raw VISCA on UDP and TCP when asked) and on a pseudo-terminal. Each
// IP camera and the serial line run their own thread; the camera state and
// the protocol live in camsim-lib.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Camera.h"
#include "Endpoints.h"
#include "Options.h"

#ifdef CAMSIM_HAVE_NDI
#include "NDIRuntimeLoad.h"
#include "NdiSide.h"
#include "RuntimeSide.h"
#endif

namespace {

using namespace camsim;

// Read once a round by the camera and serial threads; main and the stdin watcher set it. Nothing
// clears it again.
std::atomic<bool> g_stop{false};

// Seconds on a steady clock, counted from the first call. All due times and camera times use this
// one scale, so changes to the system's date do not disturb them.
double Now()
{
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int TimeoutMs(double wake, double now)
{
    // Adding 0.999 before the cast rounds a part of a millisecond up: 2.3 ms becomes a wait of 3.
    // Rounded down, the last fraction would turn into a series of polls with timeout 0.
    double ms = (wake - now) * 1000.0;
    if (ms < 0)
        return 0;
    return static_cast<int>(std::min(ms + 0.999, 100.0)); // wake at least every 100 ms to see a stop
}

// Moves the entries that have come due from QUEUE to DUE. Both keep the order in which entries
// were queued, not the order of their times: with now = 5 and times 4, 9, 3, DUE gets 4, 3 and
// QUEUE keeps 9.
template <typename T> void PopDue(std::vector<T>& queue, double now, std::vector<T>& due)
{
    due.clear();
    auto split = std::stable_partition(queue.begin(), queue.end(), [&](const T& x) { return x.at > now; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(queue.end()));
    queue.erase(split, queue.end());
}

// FALLBACK is also the upper limit: it is the result for an empty queue or when everything in it
// is later.
template <typename T> double Earliest(const std::vector<T>& queue, double fallback)
{
    for (const T& x : queue)
        fallback = std::min(fallback, x.at);
    return fallback;
}

// ---------------------------------------------------------------- IP camera

// One camera on the network: VISCA over IP on its UDP port, and raw VISCA on a
// UDP port and on the TCP connections it accepts, all served by one thread.
struct IpCamera {
    // Declared before the endpoint, which is built on it, so that it is destroyed after it.
    std::unique_ptr<Camera> camera;
    std::unique_ptr<IpEndpoint> endpoint;
    int fd = -1;            // VISCA over IP, or -1
    int rawUdp = -1;        // raw VISCA datagrams, or -1
    int tcpListen = -1;     // raw VISCA connections, or -1
    std::map<int, int> tcp; // link -> connected socket
    // Link numbers count up and are not reused, unlike descriptors. A delayed reply to a closed
    // connection therefore cannot end up on a newer one that was given the same descriptor.
    int nextLink = kLinkTcp;
    // The port VISCA over IP replies go to, whatever port the message came from; 0 sends them back
    // to the sender's port.
    int replyPort = 52381;
    std::thread thread;

    // The thread must have been joined by now: Run uses these sockets, and destroying a
    // std::thread that is still joinable ends the program.
    ~IpCamera()
    {
        for (int f : {fd, rawUdp, tcpListen})
            if (f >= 0)
                close(f);
        for (auto& c : tcp)
            close(c.second);
    }

    void SendTo(int socket, const Datagram& d, uint16_t port)
    {
        // An Origin holds address and port in host byte order, as ReadDatagrams stores them, so
        // both are converted back here.
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(d.to.addr);
        to.sin_port = htons(port);
        (void)sendto(socket, d.bytes.data(), d.bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }

    void CloseConnection(int link)
    {
        // A link that is already gone is ignored, so a close asked for by the endpoint may follow
        // one by the peer. The endpoint is told last, once the link can no longer be found.
        auto it = tcp.find(link);
        if (it == tcp.end())
            return;
        close(it->second);
        tcp.erase(it);
        endpoint->CloseStream(link);
    }

    // Replies go back the way their message came.
    void Send(const Datagram& d)
    {
        if (d.to.link == kLinkVisca) {
            SendTo(fd, d, static_cast<uint16_t>(replyPort == 0 ? d.to.port : replyPort));
        } else if (d.to.link == kLinkRawUdp) {
            SendTo(rawUdp, d, d.to.port);
        } else if (d.close) {
            CloseConnection(d.to.link);
        } else {
            // Looked up at the time of sending because a delayed reply may outlive its connection.
            auto it = tcp.find(d.to.link);
            if (it == tcp.end())
                return; // the connection has gone
            // The socket does not block, so a send may take only part of the bytes. Each full
            // buffer costs a wait of 1 ms, and after 50 tries the rest is dropped, because this
            // thread also serves the camera's other links.
            size_t off = 0;
            for (int tries = 0; off < d.bytes.size() && tries < 50; ++tries) {
                const ssize_t n = send(it->second, d.bytes.data() + off, d.bytes.size() - off, MSG_NOSIGNAL);
                if (n > 0)
                    off += static_cast<size_t>(n);
                else if (n < 0 && errno == EAGAIN)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                else
                    break;
            }
        }
    }

    void Accept()
    {
        // Takes every waiting connection. The listener does not block, so accept4 fails once none
        // is left and ends the loop. The new sockets are polled from the next round on.
        for (;;) {
            sockaddr_in from{};
            socklen_t fl = sizeof from;
            const int c = accept4(tcpListen, reinterpret_cast<sockaddr*>(&from), &fl, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (c < 0)
                return;
            int one = 1;
            // Replies are a few bytes long; without this the kernel may hold one back until an
            // earlier one is acknowledged.
            setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            tcp[nextLink++] = c;
        }
    }

    // Every datagram waiting on SOCKET, handled as LINK's.
    void ReadDatagrams(int socket, int link, double now, std::vector<Datagram>& out)
    {
        uint8_t buf[2048];
        // Serve everything that is waiting before looking at the clock again.
        for (int k = 0; k < 64; ++k) {
            sockaddr_in from{};
            socklen_t fl = sizeof from;
            ssize_t n = recvfrom(socket, buf, sizeof buf, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &fl);
            if (n < 0)
                break;
            Origin o;
            o.addr = ntohl(from.sin_addr.s_addr);
            o.port = ntohs(from.sin_port);
            o.link = link;
            if (link == kLinkVisca)
                endpoint->OnDatagram(buf, static_cast<size_t>(n), o, now, out);
            else
                endpoint->OnRawDatagram(buf, static_cast<size_t>(n), o, now, out);
        }
    }

    void ReadConnection(int link, int socket, double now, std::vector<Datagram>& out)
    {
        uint8_t buf[2048];
        const ssize_t n = recv(socket, buf, sizeof buf, MSG_DONTWAIT);
        // Nothing to read after all; the connection stays. One read per round is enough, since
        // poll reports the socket again while bytes remain.
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        if (n <= 0) { // closed by the station, or broken
            CloseConnection(link);
            return;
        }
        sockaddr_in from{};
        socklen_t fl = sizeof from;
        getpeername(socket, reinterpret_cast<sockaddr*>(&from), &fl);
        Origin o;
        o.addr = ntohl(from.sin_addr.s_addr);
        o.port = ntohs(from.sin_port);
        o.link = link;
        // TCP does not keep message boundaries, so the bytes go to the endpoint as a piece of
        // LINK's stream, which may hold part of a message or several.
        endpoint->OnStreamBytes(buf, static_cast<size_t>(n), o, now, out);
    }

    void Run()
    {
        std::vector<Datagram> queue, out, due;
        std::vector<pollfd> fds;
        std::vector<int> links;
        while (!g_stop.load()) {
            double now = Now();
            // Sleeps until the endpoint or the earliest queued reply needs attention. The hour is
            // only a fallback for an empty queue, as TimeoutMs cuts the wait to 100 ms.
            double wake = std::min(endpoint->NextWake(now), Earliest(queue, now + 3600));
            fds.clear();
            links.clear();
            // The three fixed sockets keep places 0 to 2 even when unused, so the checks below can
            // use constant indexes and the connections start at 3. LINKS runs parallel to FDS and
            // gives each connection's link.
            for (int f : {fd, rawUdp, tcpListen}) {
                fds.push_back({f, POLLIN, 0}); // a negative descriptor is not polled
                links.push_back(-1);
            }
            for (auto& c : tcp) {
                fds.push_back({c.second, POLLIN, 0});
                links.push_back(c.first);
            }
            int r = poll(fds.data(), fds.size(), TimeoutMs(wake, now));
            // Poll may have slept for a while, so the input is handled with the time at which it
            // was found.
            now = Now();
            out.clear();
            if (r > 0) {
                if (fds[0].revents & POLLIN)
                    ReadDatagrams(fd, kLinkVisca, now, out);
                if (fds[1].revents & POLLIN)
                    ReadDatagrams(rawUdp, kLinkRawUdp, now, out);
                if (fds[2].revents & POLLIN)
                    Accept();
                // Walks the copy in FDS, not the map, because ReadConnection may erase from the
                // map. Accept has already run, so a descriptor closed here cannot be taken by a
                // new connection in the same round. Errors and hang-ups are read too, since the
                // failing read is what closes the connection.
                for (size_t i = 3; i < fds.size(); ++i) {
                    if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                        continue;
                    ReadConnection(links[i], fds[i].fd, now, out);
                }
            }
            // Runs after timeouts as well, so that output which depends on time alone appears
            // without any input.
            endpoint->Tick(now, out);
            for (Datagram& d : out) {
                // Output carries the time at which it is due. What is due goes out now, ahead of
                // older queued replies that come due in the same round; the rest waits in the
                // queue.
                if (d.at <= now)
                    Send(d);
                else
                    queue.push_back(std::move(d));
            }
            // Reads the clock again, since sending may have taken time and made more replies due.
            PopDue(queue, Now(), due);
            for (const Datagram& d : due)
                Send(d);
        }
    }
};

// ---------------------------------------------------------------- serial line

struct SerialLine {
    // The chain gets plain pointers to these cameras, so they stand before it here and are
    // destroyed after it.
    std::vector<std::unique_ptr<Camera>> cameras;
    std::unique_ptr<SerialChain> chain;
    int master = -1;
    int slave = -1; // kept open so that the line never hangs up
    std::string path;
    std::thread thread;

    // Creates the terminal pair and leaves the name for the other program in path. It must succeed
    // before Run starts, because Run reads and writes master without checking it.
    bool Open(std::string& error)
    {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
            error = std::string("cannot create a pseudo-terminal: ") + std::strerror(errno);
            return false;
        }
        const char* name = ptsname(master);
        if (!name) {
            error = "cannot name the pseudo-terminal";
            return false;
        }
        path = name;
        slave = open(path.c_str(), O_RDWR | O_NOCTTY);
        if (slave < 0) {
            error = "cannot open " + path;
            return false;
        }
        termios t{};
        // Messages are binary. Without raw mode the terminal layer would echo them, translate line
        // ends and treat bytes such as 0x03 as control characters. The speed is only a setting
        // that can be read back; a pseudo-terminal does not slow the bytes to it.
        if (tcgetattr(slave, &t) == 0) {
            cfmakeraw(&t);
            cfsetispeed(&t, B9600);
            cfsetospeed(&t, B9600);
            tcsetattr(slave, TCSANOW, &t);
        }
        // Lets Write see a full line as EAGAIN instead of blocking the thread, which would then
        // miss a stop.
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
        return true;
    }

    void Write(const Bytes& b)
    {
        size_t off = 0;
        int tries = 0;
        // With nobody reading the other end its buffer fills up. After 50 tries of about 1 ms the
        // rest is dropped and the line goes on.
        while (off < b.size() && tries++ < 50) {
            ssize_t n = write(master, b.data() + off, b.size() - off);
            if (n > 0)
                off += static_cast<size_t>(n);
            else if (errno == EAGAIN)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            else
                break;
        }
    }

    void Run()
    {
        std::vector<Emit> queue, out, due;
        uint8_t buf[1024];
        while (!g_stop.load()) {
            double now = Now();
            // The same round as an IP camera's: wait, feed the input, tick, send what is due and
            // queue the rest. One chain serves all cameras on the line.
            double wake = std::min(chain->NextWake(now), Earliest(queue, now + 3600));
            pollfd p{master, POLLIN, 0};
            int r = poll(&p, 1, TimeoutMs(wake, now));
            now = Now();
            out.clear();
            if (r > 0 && (p.revents & POLLIN)) {
                ssize_t n = read(master, buf, sizeof buf);
                if (n > 0)
                    chain->OnBytes(buf, static_cast<size_t>(n), now, out);
            } else if (r > 0 && (p.revents & (POLLHUP | POLLERR))) {
                // Poll reports a hang-up at once every time, so without this pause the loop would
                // use a whole processor core.
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            chain->Tick(now, out);
            for (Emit& e : out) {
                if (e.at <= now)
                    Write(e.bytes);
                else
                    queue.push_back(std::move(e));
            }
            PopDue(queue, Now(), due);
            for (const Emit& e : due)
                Write(e.bytes);
        }
    }
};

#ifdef CAMSIM_HAVE_NDI
// The video side's view of a camera.
class Link : public CameraLink {
public:
    // Keeps a reference only, so the video side has to be stopped before the camera is destroyed.
    explicit Link(Camera& c) : m_camera(c) {}
    std::string Name() const override { return m_camera.Config().name; }
    CameraPose Pose() override
    {
        // Asking for the pose also moves the camera on to this moment. The camera locks itself, so
        // the call may come from another thread than the one serving the protocol.
        Camera::NormPose n = m_camera.Normalised(Now());
        CameraPose p;
        p.pan = n.pan;
        p.tilt = n.tilt;
        p.zoom = n.zoom;
        p.focus = n.focus;
        p.sharpness = n.sharpness;
        return p;
    }
    // Passes the same clock that Run gives the endpoint. The camera ignores times earlier than its
    // last one, so a different clock would stall its motion.
    void PanTiltSpeed(float pan, float tilt) override { m_camera.DriveNormalised(pan, tilt, Now()); }
    void ZoomSpeed(float speed) override { m_camera.ZoomNormalised(speed, Now()); }
    // The camera's normalised focus runs from near (0) to far (1).
    void Focus(float value) override { m_camera.FocusNormalised(1.0 - value, Now()); }
    void FocusSpeed(float speed) override { m_camera.FocusDriveNormalised(speed, Now()); }

private:
    Camera& m_camera;
};
#endif

// Returns a listening socket that the caller owns, or -1 with ERROR set. It must not block,
// because Accept calls accept4 until it fails.
int OpenTcpListener(const std::string& address, int port, std::string& error)
{
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = std::string("socket: ") + std::strerror(errno);
        return -1;
    }
    int one = 1;
    // Lets a restarted simulator bind its port while connections of the previous run are still in
    // TIME_WAIT.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, address.c_str(), &a.sin_addr);
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, 16) != 0) {
        error = "cannot listen on TCP " + address + ":" + std::to_string(port) + ": " + std::strerror(errno);
        close(fd);
        return -1;
    }
    return fd;
}

int OpenUdp(const std::string& address, int port, std::string& error)
{
    // A blocking socket is enough here: ReadDatagrams passes MSG_DONTWAIT with each read.
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) {
        error = std::string("socket: ") + std::strerror(errno);
        return -1;
    }
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // Asks for 1 MiB so that a burst of datagrams can wait while the thread is busy. The kernel
    // may grant less, which is not treated as an error.
    int size = 1 << 20;
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, address.c_str(), &a.sin_addr);
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        error = "cannot listen on " + address + ":" + std::to_string(port) + ": " + std::strerror(errno);
        close(fd);
        return -1;
    }
    return fd;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    Options options;
    std::string error;
    if (!ParseOptions(args, options, error)) {
        std::fprintf(stderr, "tavlin-camsim: %s\n\n%s", error.c_str(), UsageText());
        // Exit status 2 stands for wrong options, 1 for a failed setup and 0 for help or a normal
        // stop.
        return 2;
    }
    if (options.help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }

    // Signals are taken by sigwait below; threads inherit the mask.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    // Has to come before the first thread is started. In a thread that does not block them these
    // signals would end the process at once, without the orderly stop at the end of main.
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    // Writing to a stream whose reader has gone then fails with an error instead of ending the
    // process.
    signal(SIGPIPE, SIG_IGN);
    // Called for its effect: it sets the clock's zero before any thread runs.
    Now();

    // Held by pointer because each thread keeps the plain address of its object, which must not
    // change when the vector grows.
    std::vector<std::unique_ptr<IpCamera>> ipCameras;
    std::vector<std::unique_ptr<SerialLine>> lines;
#ifdef CAMSIM_HAVE_NDI
    std::vector<std::unique_ptr<Link>> links;
    std::vector<std::unique_ptr<NdiSide>> videos;
    // Stays null when no runtime is asked for; the cameras then get their video from StartNdiSide.
    const NDIlib_runtime* runtime = nullptr;
    if (options.ndi && options.ndiRuntime) {
        const ndiruntime::Loaded loaded = ndiruntime::Load();
        if (!loaded.table || !NDIlib_table_can_send(loaded.table)) {
            std::fprintf(stderr, "tavlin-camsim: no NDI runtime that can send was found%s%s\n",
                         loaded.table ? " at " : "", loaded.path.c_str());
            return 1;
        }
        runtime = loaded.table;
        std::fprintf(stderr, "tavlin-camsim: NDI runtime %s (%s)\n", loaded.path.c_str(), runtime->version());
    }
#endif

    for (const CameraSpec& spec : options.cameras) {
        if (spec.kind == CameraSpec::kIp) {
            auto c = std::make_unique<IpCamera>();
            // Port 0 turns a service off and leaves its descriptor at -1. The first socket that
            // cannot be opened ends the chain with its message in ERROR.
            if ((options.port != 0 && (c->fd = OpenUdp(spec.address, options.port, error)) < 0) ||
                (options.rawUdpPort != 0 && (c->rawUdp = OpenUdp(spec.address, options.rawUdpPort, error)) < 0) ||
                (options.rawTcpPort != 0 &&
                 (c->tcpListen = OpenTcpListener(spec.address, options.rawTcpPort, error)) < 0)) {
                std::fprintf(stderr, "tavlin-camsim: %s\n", error.c_str());
                return 1;
            }
            c->camera = std::make_unique<Camera>(spec.config);
            c->endpoint = std::make_unique<IpEndpoint>(*c->camera, spec.behaviour);
            c->replyPort = options.replyPort;
#ifdef CAMSIM_HAVE_NDI
            if (options.ndi) {
                links.push_back(std::make_unique<Link>(*c->camera));
                NdiOptions no;
                no.address = spec.address;
                no.width = options.width;
                no.height = options.height;
                no.fps = options.fps;
                no.ptz = options.ndiPtz;
                auto side = runtime ? StartRuntimeNdiSide(runtime, links.back().get(), no)
                                    : StartNdiSide(links.back().get(), no);
                // A camera whose video side did not start is still served over VISCA.
                if (side)
                    videos.push_back(std::move(side));
            }
#endif
            // Started only after the sockets, camera, endpoint and reply port are set, as Run uses
            // them without further checks. The pointer stays valid when the owner is moved into
            // ipCameras below.
            c->thread = std::thread([p = c.get()] { p->Run(); });
            std::string raw;
            if (options.rawUdpPort != 0)
                raw += " raw-udp=" + std::to_string(options.rawUdpPort);
            if (options.rawTcpPort != 0)
                raw += " raw-tcp=" + std::to_string(options.rawTcpPort);
            std::printf("camera ip=%s%s\n", spec.address.c_str(), raw.c_str());
            // Output to a pipe is buffered in blocks; the flush lets a program that started this
            // one see at once that the camera is ready.
            std::fflush(stdout);
            ipCameras.push_back(std::move(c));
        } else {
            auto line = std::make_unique<SerialLine>();
            if (!line->Open(error)) {
                std::fprintf(stderr, "tavlin-camsim: %s\n", error.c_str());
                return 1;
            }
            std::vector<Camera*> raw;
            for (int i = 0; i < spec.count; ++i) {
                CameraConfig cfg = spec.config;
                // Only the default name is replaced, to tell the cameras on a line apart: on
                // /dev/pts/3 the second one becomes "CAMSIM (/dev/pts/3:82)".
                if (cfg.name == "camera")
                    cfg.name = "CAMSIM (" + line->path + ":8" + std::to_string(i + 1) + ")";
                line->cameras.push_back(std::make_unique<Camera>(cfg));
                raw.push_back(line->cameras.back().get());
            }
            // The order of RAW matches the addresses printed below, 81 for the first. Each camera
            // gets its own copy of the line's behaviour.
            line->chain = std::make_unique<SerialChain>(raw, std::vector<Behaviour>(spec.count, spec.behaviour));
            line->thread = std::thread([p = line.get()] { p->Run(); });
            for (int i = 0; i < spec.count; ++i)
                std::printf("camera serial=%s address=8%d\n", line->path.c_str(), i + 1);
            std::fflush(stdout);
            lines.push_back(std::move(line));
        }
    }

    // Ends the simulator when its stdin is closed, for instance because the parent process has
    // gone. The input itself is thrown away.
    if (options.exitWithStdin) {
        std::thread([] {
            char c[256];
            while (read(0, c, sizeof c) > 0) {
            }
            g_stop = true;
            // Setting g_stop does not wake main. SIGTERM is blocked in all threads, so it stays
            // pending until sigwait takes it. The thread is detached because it may sit in read
            // when main ends.
            kill(getpid(), SIGTERM);
        }).detach();
    }
    int sig = 0;
    sigwait(&set, &sig);
    g_stop = true;
#ifdef CAMSIM_HAVE_NDI
    // The order matters: the video sides use the runtime and, through their links, the cameras, so
    // they go first, then the runtime, and the cameras last.
    videos.clear();
    if (runtime)
        runtime->destroy();
#endif
    for (auto& c : ipCameras)
        c->thread.join();
    ipCameras.clear();
    for (auto& l : lines) {
        // The thread must be finished before its descriptors are closed.
        l->thread.join();
        close(l->slave);
        close(l->master);
    }
    return 0;
}
