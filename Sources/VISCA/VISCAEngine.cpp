/*
 * Runs the cameras' links on one I/O thread and gives other threads a locked way in. Submit finds
 * or makes the camera and queues a job or refuses it; the loop polls sockets and lines, passes on
 * what arrived, checks deadlines, and runs the finished callbacks with the lock released. The
 * shared state sits in Impl behind one mutex that is not recursive: public methods take it, and
 * helpers such as CameraFor and Drop expect it held. A change to what is polled has to wake the
 * loop, or it waits for the poll to end.
 */
#include "VISCAEngine.h"

#include "AppLog.h"
#include "SerialDevice.h"
#include "VISCAIpLink.h"
#include "VISCAPolicy.h"
#include "VISCARawLink.h"
#include "VISCAScheduler.h"
#include "VISCASerialLine.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

namespace {

// How often the I/O thread looks at its deadlines when nothing wakes it.
constexpr int kMaxPollMs = 50;

VISCAScheduler::Settings SchedulerSettings(const VISCAEngine::Options& o)
{
    VISCAScheduler::Settings s;
    s.offlineAfter = o.offlineAfter;
    s.probeIntervalMs = o.probeIntervalMs;
    s.queueLimit = o.queueLimit;
    s.paceMs = o.paceMs;
    s.resendOnTimeout = o.resendOnTimeout;
    s.logTraffic = o.logTraffic;
    return s;
}

// cameraPort is left out because it belongs to each camera's transport, which TransportOf fills
// in; localPort is the engine's own.
VISCAIpLink::Settings IpSettings(const VISCAEngine::Options& o)
{
    VISCAIpLink::Settings s;
    s.bindAddress = o.bindAddress;
    s.listen = o.listen;
    s.localPort = o.localPort;
    s.replyTimeoutMs = o.replyTimeoutMs;
    s.logTraffic = o.logTraffic;
    return s;
}

VISCARawLink::Settings RawSettings(const VISCAEngine::Options& o)
{
    VISCARawLink::Settings s;
    s.bindAddress = o.bindAddress;
    s.replyTimeoutMs = o.replyTimeoutMs;
    s.lateReplyMs = o.rawLateReplyMs;
    s.reconnectMinMs = o.reconnectMinMs;
    s.reconnectMaxMs = o.reconnectMaxMs;
    s.logTraffic = o.logTraffic;
    return s;
}

// The serial options lose their prefix: by default a line waits 1000 ms for a reply, not the 1500
// ms given to the IP and raw links.
VISCASerialLine::Settings SerialSettings(const VISCAEngine::Options& o)
{
    VISCASerialLine::Settings s;
    s.replyTimeoutMs = o.serialReplyTimeoutMs;
    s.gapMs = o.serialGapMs;
    s.lateReplyMs = o.serialLateReplyMs;
    s.probeTimeoutMs = o.serialProbeTimeoutMs;
    s.logTraffic = o.logTraffic;
    return s;
}

struct Timer {
    VISCAClock::time_point at;
    std::function<void()> fn;
};

} // namespace

// The parts and the I/O thread's loop. Every member is used under the lock;
// callbacks and notices run on the I/O thread outside it.
struct VISCAEngine::Impl {
    explicit Impl(const Options& o)
        : options(o), wake(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)), scheduler(SchedulerSettings(o)),
          ip(IpSettings(o), scheduler, mutex, [this]() { Wake(); }), raw(RawSettings(o), scheduler, ip)
    {
    }

    Options options;
    mutable std::mutex mutex;
    int wake = -1;
    bool stopping = false;
    // Members are built in the order declared: ip takes the scheduler and the mutex, raw takes the
    // scheduler and ip. Moving one up would hand it a part not yet constructed.
    VISCAScheduler scheduler;
    VISCAIpLink ip;
    VISCARawLink raw;
    // The transports of IP cameras, by their link's key, as set.
    std::map<std::string, VISCATransport> transports;
    // An entry can stay after its line has closed, so being in the map does not mean being open;
    // ask IsClosed.
    std::map<std::string, std::shared_ptr<VISCASerialLine>> lines;
    std::vector<Timer> timers;
    std::thread io;

    void Wake()
    {
        // The eventfd adds these up, so three wakes before a read leave a counter of 3 and one
        // read clears it. A wake sent just before the poll begins is not lost, as the descriptor
        // stays readable.
        uint64_t one = 1;
        (void)!::write(wake, &one, sizeof one);
    }

    // Wakes the I/O thread when results wait for it.
    void WakeForDeliveries()
    {
        if (scheduler.HasDeliveries())
            Wake();
    }

    // Finds the camera by key or makes it at its first request. Needs the lock and a valid target.
    // The address kept is the first spelling used; later ones with the same key find the same
    // camera.
    std::shared_ptr<VISCACamera> CameraFor(const VISCATarget& target, const std::string& address)
    {
        const std::string key = target.Key();
        auto& cameras = scheduler.Cameras();
        auto it = cameras.find(key);
        if (it != cameras.end())
            return it->second;
        std::shared_ptr<VISCACamera> camera;
        if (target.serial) {
            auto serial = std::make_shared<VISCASerialCamera>();
            serial->addressByte = target.address;
            // Without an open line the camera is still made, and AdoptSerialLine fills the line in
            // later.
            auto line = lines.find(target.device);
            if (line != lines.end())
                serial->line = line->second;
            camera = serial;
        } else {
            const VISCATransport transport = TransportOf(key);
            if (transport.IsRaw())
                camera = raw.NewCamera(target.host, transport);
            else
                camera = ip.NewCamera(target.host, transport.port);
        }
        camera->key = key;
        camera->address = address;
        camera->serial = target.serial;
        cameras[key] = camera;
        return camera;
    }

    VISCATransport TransportOf(const std::string& key) const
    {
        auto it = transports.find(key);
        if (it != transports.end())
            return it->second;
        VISCATransport viscaIp;
        viscaIp.port = options.cameraPort;
        return viscaIp;
    }

    // Lets the camera of KEY go, with its requests; false when none was known.
    bool Drop(const std::string& key)
    {
        auto& cameras = scheduler.Cameras();
        auto it = cameras.find(key);
        if (it == cameras.end())
            return false;
        std::shared_ptr<VISCACamera> camera = it->second;
        camera->forgotten = true;
        // Must come before the erase below: CancelWhere reaches an IP camera's queue through the
        // camera table.
        CancelWhere([&](const VISCAJob& job) { return job.camera == camera; });
        // Probes of a forgotten camera are dropped; an exchange in flight on a
        // serial line runs out so that the line stays in step.
        if (VISCAChannel* channel = camera->Channel()) {
            // A serial camera shares its line's queue with the rest of the chain, so only its own
            // jobs are taken out.
            std::deque<VISCAJob>& q = channel->queue;
            q.erase(std::remove_if(q.begin(), q.end(), [&](const VISCAJob& job) { return job.camera == camera; }),
                    q.end());
            if (!camera->serial)
                channel->exchange.reset(); // a late reply is only logged
        }
        cameras.erase(it);
        return true;
    }

    // The IP cameras' channels first, then the serial lines'.
    void CancelWhere(const std::function<bool(const VISCAJob&)>& match)
    {
        // Serial cameras are passed over because their requests wait in the line's channel, which
        // the second loop visits once per line.
        for (auto& entry : scheduler.Cameras()) {
            if (!entry.second->serial)
                scheduler.Cancel(*entry.second->Channel(), match);
        }
        for (auto& entry : lines)
            scheduler.Cancel(*entry.second, match);
    }

    // Deadlines, silences and probes; returns how long the loop may sleep.
    int OnTime()
    {
        const VISCAClock::time_point now = VISCAClock::now();
        VISCAClock::time_point next = now + std::chrono::milliseconds(kMaxPollMs);
        for (auto& entry : scheduler.Cameras()) {
            // Raw cameras are picked out first; the static_cast below relies on what is left and
            // not serial being VISCA over IP.
            if (auto* rawCamera = dynamic_cast<VISCARawCamera*>(entry.second.get()))
                raw.OnTime(*rawCamera, now, next);
            else if (!entry.second->serial)
                ip.OnTime(static_cast<VISCAIpCamera&>(*entry.second), now, next);
            scheduler.Probe(entry.second, now, next);
        }
        for (auto& entry : lines)
            entry.second->OnTime(now, next);
        for (auto it = timers.begin(); it != timers.end();) {
            if (now >= it->at) {
                // Handed over, not called: the lock is held here, and a function that used the
                // engine would try to take it again.
                scheduler.Post(std::move(it->fn));
                it = timers.erase(it);
            } else {
                next = std::min(next, it->at);
                ++it;
            }
        }
        // The cast cuts fractions off and the added 1 makes up for it: 12.7 ms left become 12,
        // then 13, so the loop does not wake just short of the deadline. A deadline 3.2 ms past
        // gives -2, raised to 0, a poll that does not wait.
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - VISCAClock::now()).count();
        return static_cast<int>(std::max<long long>(0, wait + 1));
    }

    // Each round builds the poll list under the lock, polls without it so that other threads can
    // submit, then locks again for events and deadlines. The list is a snapshot: a socket or line
    // in it may have been closed by the time poll returns.
    void Loop()
    {
        std::vector<pollfd> fds;
        std::vector<std::shared_ptr<VISCASerialLine>> polled;
        // Raw cameras with a socket to poll; held so that their sockets stay
        // open until they are looked at.
        std::vector<std::shared_ptr<VISCARawCamera>> sockets;
        std::vector<std::function<void()>> work;
        int timeout = kMaxPollMs;
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (stopping)
                    break;
                fds.clear();
                polled.clear();
                sockets.clear();
                // The order is fixed: wake-up descriptor, UDP socket if bound, raw sockets, serial
                // lines. The second half walks fds with one index in the same order, so both must
                // change together. With the UDP socket bound and two raw sockets, the first line
                // is at index 4.
                fds.push_back({wake, POLLIN, 0});
                if (ip.IsListening())
                    fds.push_back({ip.Descriptor(), POLLIN, 0});
                for (auto& entry : scheduler.Cameras()) {
                    auto rawCamera = std::dynamic_pointer_cast<VISCARawCamera>(entry.second);
                    if (!rawCamera)
                        continue;
                    rawCamera->polledEvents = raw.PollEvents(*rawCamera);
                    // Submit compares polledFd and polledEvents with the camera's present state to
                    // tell whether the running poll is out of date; -1 means not polled.
                    rawCamera->polledFd = rawCamera->polledEvents ? rawCamera->fd : -1;
                    if (rawCamera->polledEvents) {
                        fds.push_back({rawCamera->fd, rawCamera->polledEvents, 0});
                        sockets.push_back(rawCamera);
                    }
                }
                for (auto& entry : lines) {
                    if (!entry.second->IsClosed()) {
                        // POLLOUT is asked for only while output is pending. An idle line is
                        // normally writable, and poll would return at once every time.
                        const short events = entry.second->IsWriting() ? POLLIN | POLLOUT : POLLIN;
                        fds.push_back({entry.second->Descriptor(), events, 0});
                        polled.push_back(entry.second);
                    }
                }
            }
            ::poll(fds.data(), fds.size(), timeout);
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (fds[0].revents & POLLIN) {
                    uint64_t value;
                    (void)!::read(wake, &value, sizeof value);
                }
                size_t i = 1;
                if (ip.IsListening()) {
                    if (fds[i].revents & POLLIN)
                        ip.Read();
                    i++;
                }
                for (size_t k = 0; k < sockets.size(); k++, i++) {
                    // A socket closed and opened again meanwhile waits for the next round.
                    if (sockets[k]->fd == fds[i].fd)
                        raw.OnPoll(*sockets[k], fds[i].revents);
                }
                for (size_t k = 0; k < polled.size(); k++, i++) {
                    VISCASerialLine& line = *polled[k];
                    // Another thread may have closed the line during the poll. IsClosed is asked
                    // again after Flush, before anything is read.
                    if (!line.IsClosed() && (fds[i].revents & POLLOUT))
                        line.Flush();
                    if (line.IsClosed() || !(fds[i].revents & (POLLIN | POLLERR | POLLHUP | POLLNVAL)))
                        continue;
                    line.Read(fds[i].revents);
                }
                // Deadlines come after the reads, so a reply already waiting is handled before its
                // exchange can time out.
                timeout = OnTime();
                scheduler.TakeDeliveries(work);
            }
            for (auto& fn : work)
                fn();
            work.clear();
        }
        // Stopping: every request still known is cancelled.
        {
            std::lock_guard<std::mutex> lock(mutex);
            CancelWhere([](const VISCAJob&) { return true; });
            for (auto& entry : lines)
                entry.second->Close(VISCAOutcome::Cancelled);
            // An exchange in flight holds its camera (its request does): let
            // go of both, or neither is ever freed.
            for (auto& entry : scheduler.Cameras()) {
                if (!entry.second->serial) {
                    entry.second->Channel()->exchange.reset();
                    entry.second->Channel()->queue.clear();
                }
            }
            scheduler.Cameras().clear();
            lines.clear();
            // Timers not yet due are dropped without running.
            timers.clear();
            scheduler.TakeDeliveries(work);
        }
        for (auto& fn : work)
            fn();
    }
};

// ---------------------------------------------------------------------------

VISCAEngine::Options VISCAEngine::DefaultOptions()
{
    Options options;
    if (const char* bind = std::getenv("TAVLIN_VISCA_BIND"))
        options.bindAddress = bind;
    return options;
}

VISCAEngine::VISCAEngine(const Options& options) : m_impl(std::make_unique<Impl>(options))
{
    // Started last, when all parts exist. The thread uses Impl by reference, which holds because
    // the destructor joins it before Impl goes.
    Impl& d = *m_impl;
    d.io = std::thread([&d]() { d.Loop(); });
}

// The loop needs the lock to finish, so it is released before the join. Must not run inside a
// callback on the I/O thread, which cannot join itself.
VISCAEngine::~VISCAEngine()
{
    Impl& d = *m_impl;
    {
        std::lock_guard<std::mutex> lock(d.mutex);
        d.stopping = true;
        d.Wake();
    }
    d.io.join();
    // The IP link was given Wake, so its lookups have to end before the wake-up descriptor is
    // closed.
    d.ip.JoinLookups();
    // Refusals of requests submitted while the engine stopped.
    std::vector<std::function<void()>> work;
    d.scheduler.TakeDeliveries(work);
    for (auto& fn : work)
        fn();
    ::close(d.wake);
}

bool VISCAEngine::IsListening() const
{
    return m_impl->ip.IsListening();
}

bool VISCAEngine::OpenSerialLine(const std::string& path, int baud, std::string* error)
{
    // The lock is not kept while the device is opened, so AdoptSerialLine checks again for a line
    // opened meanwhile.
    if (HasSerialLine(path))
        return true;
    const int fd = OpenSerialDevice(path, baud);
    if (fd < 0) {
        if (error)
            *error = std::string("cannot open ") + path + ": " + std::strerror(errno);
        return false;
    }
    return AdoptSerialLine(path, fd);
}

// Takes ownership of any fd that is not negative. It is made non-blocking because the loop reads
// with the lock held, and a read that waited would hold up every submit.
bool VISCAEngine::AdoptSerialLine(const std::string& path, int fd)
{
    Impl& d = *m_impl;
    if (fd < 0)
        return false;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    std::lock_guard<std::mutex> lock(d.mutex);
    auto it = d.lines.find(path);
    // The line already open wins: the new descriptor is closed and the call still succeeds. A
    // closed line is replaced.
    if (it != d.lines.end() && !it->second->IsClosed()) {
        ::close(fd);
        return true;
    }
    auto line = std::make_shared<VISCASerialLine>(path, fd, SerialSettings(d.options), d.scheduler);
    d.lines[path] = line;
    // The final colon keeps paths apart: "serial:/dev/ttyS1:" does not match a key of /dev/ttyS10.
    // Cameras made before the line opened, or left from a closed one, get the new line here.
    const std::string prefix = "serial:" + path + ":";
    for (auto& entry : d.scheduler.Cameras()) {
        if (entry.second->serial && entry.first.compare(0, prefix.size(), prefix) == 0)
            static_cast<VISCASerialCamera&>(*entry.second).line = line;
    }
    d.Wake();
    return true;
}

void VISCAEngine::CloseSerialLine(const std::string& path)
{
    Impl& d = *m_impl;
    std::lock_guard<std::mutex> lock(d.mutex);
    auto it = d.lines.find(path);
    if (it == d.lines.end())
        return;
    // The line's cameras stay known and may still point to it; the next Submit to one finds it
    // closed and lets go of it.
    it->second->Close(VISCAOutcome::Cancelled);
    d.lines.erase(it);
    d.Wake();
}

bool VISCAEngine::HasSerialLine(const std::string& path) const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    auto it = m_impl->lines.find(path);
    return it != m_impl->lines.end() && !it->second->IsClosed();
}

int VISCAEngine::SerialLineDescriptor(const std::string& path) const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    auto it = m_impl->lines.find(path);
    return it != m_impl->lines.end() && !it->second->IsClosed() ? it->second->Descriptor() : -1;
}

// Checks run in a fixed order: stopping, address, command, transport, offline. A refusal goes
// through the scheduler like a result, so the callback does not run inside this call, under the
// lock. The request's number is returned either way.
uint64_t VISCAEngine::Submit(const std::string& address, bool serial, const VISCARequest& request, Callback callback,
                             uintptr_t owner)
{
    Impl& d = *m_impl;
    std::lock_guard<std::mutex> lock(d.mutex);
    VISCAJob job;
    job.id = d.scheduler.NextId();
    job.owner = owner;
    job.req = request;
    job.cb = std::move(callback);
    job.submitted = VISCAClock::now();
    job.coalesceKey = VISCACoalesceKey(request.type, request.args.data());
    job.urgent = IsUrgentVISCA(request.type);
    const uint64_t id = job.id;

    const VISCATarget target = ParseVISCATarget(address, serial);
    if (d.stopping) {
        d.scheduler.Refuse(job, -1, VISCAOutcome::Cancelled);
    } else if (!target.valid) {
        if (!serial)
            SendLogMessage(wxString::Format("Invalid address: %s", wxString::FromUTF8(address.c_str())));
        d.scheduler.Refuse(job, serial ? -1 : -2, VISCAOutcome::BadAddress);
    } else if (!FindVISCACommand(request.type)) {
        d.scheduler.Refuse(job, -1, VISCAOutcome::Failed);
    } else {
        job.camera = d.CameraFor(target, address);
        VISCACamera& camera = *job.camera;
        // Points at the camera's own member, so that reset() below clears a closed line in the
        // camera itself.
        std::shared_ptr<VISCASerialLine>* line = serial ? &static_cast<VISCASerialCamera&>(camera).line : nullptr;
        if (line && (!*line || (*line)->IsClosed())) {
            line->reset();
            d.scheduler.Refuse(job, -1, VISCAOutcome::NoTransport);
        } else if (!serial && !d.ip.IsListening() && dynamic_cast<VISCAIpCamera*>(&camera)) {
            // Only VISCA over IP needs the bound UDP socket; a raw camera has its own and is let
            // through.
            d.scheduler.Refuse(job, -1, VISCAOutcome::NoTransport);
        } else if (camera.state == VISCALinkState::Offline) {
            SendLogMessage(wxString::Format("%s is offline: %s not sent.", wxString::FromUTF8(address.c_str()),
                                            FindVISCACommand(request.type)->name));
            d.scheduler.Refuse(job, -1, VISCAOutcome::Offline);
        } else {
            // Taken before the job, with its camera pointer, is moved away. The camera lives on
            // because the camera table holds it too.
            auto* rawCamera = dynamic_cast<VISCARawCamera*>(&camera);
            d.scheduler.Enqueue(std::move(job));
            // A raw camera's socket that is new or waits for other events
            // now is polled afresh.
            if (rawCamera &&
                (rawCamera->fd != rawCamera->polledFd || d.raw.PollEvents(*rawCamera) != rawCamera->polledEvents))
                d.Wake();
        }
    }
    d.WakeForDeliveries();
    return id;
}

void VISCAEngine::CancelOwner(uintptr_t owner)
{
    Impl& d = *m_impl;
    std::lock_guard<std::mutex> lock(d.mutex);
    // Owner 0 is the default, so passing 0 matches the requests submitted without an owner.
    d.CancelWhere([owner](const VISCAJob& job) { return job.owner == owner; });
    d.WakeForDeliveries();
}

void VISCAEngine::Forget(const std::string& address, bool serial)
{
    Impl& d = *m_impl;
    std::lock_guard<std::mutex> lock(d.mutex);
    if (d.Drop(ParseVISCATarget(address, serial).Key()))
        d.Wake();
    d.WakeForDeliveries();
}

void VISCAEngine::SetTransport(const std::string& address, const VISCATransport& transport)
{
    Impl& d = *m_impl;
    std::lock_guard<std::mutex> lock(d.mutex);
    const VISCATarget target = ParseVISCATarget(address, false);
    if (!target.valid)
        return;
    const std::string key = target.Key();
    // Kept even when no camera is known yet: CameraFor looks here when the first request makes
    // one.
    d.transports[key] = transport;
    auto& cameras = d.scheduler.Cameras();
    auto it = cameras.find(key);
    if (it == cameras.end())
        return;
    // Setting the transport a link already has changes nothing, so its queue and numbering
    // survive.
    auto* camera = dynamic_cast<VISCANetCamera*>(it->second.get());
    if (!camera || camera->transport == transport)
        return;
    // Its next request makes a new link of the new kind.
    d.scheduler.Replaced(*camera);
    d.Drop(key);
    d.Wake();
}

VISCATransport VISCAEngine::Transport(const std::string& address) const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->TransportOf(ParseVISCATarget(address, false).Key());
}

VISCALinkState VISCAEngine::State(const std::string& address, bool serial) const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    auto& cameras = m_impl->scheduler.Cameras();
    auto it = cameras.find(ParseVISCATarget(address, serial).Key());
    // Asking does not make a camera: one not yet submitted to, or forgotten, counts as online.
    return it == cameras.end() ? VISCALinkState::Online : it->second->state;
}

void VISCAEngine::SetStateListener(StateListener listener)
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->scheduler.SetStateListener(std::move(listener));
}

// The wake makes the loop work out its sleep again. Without it a 10 ms timer set at the start of a
// 50 ms poll would run 40 ms late.
void VISCAEngine::After(int ms, std::function<void()> fn)
{
    Impl& d = *m_impl;
    std::lock_guard<std::mutex> lock(d.mutex);
    d.timers.push_back({VISCAClock::now() + std::chrono::milliseconds(ms), std::move(fn)});
    d.Wake();
}

void VISCAEngine::InjectDatagram(const unsigned char* data, int len, const std::string& from)
{
    Impl& d = *m_impl;
    in_addr host{};
    if (inet_pton(AF_INET, from.c_str(), &host) != 1)
        return;
    std::lock_guard<std::mutex> lock(d.mutex);
    // The bytes passed on are cut at 2048, while the size check below uses the full length.
    const int kept = std::min(len, 2048);
    d.ip.OnDatagram(data, kept, len > VISCAIpLink::kMaxDatagram, host);
    d.WakeForDeliveries();
}

void VISCAEngine::InjectRawBytes(const std::string& address, const unsigned char* data, int len)
{
    Impl& d = *m_impl;
    std::lock_guard<std::mutex> lock(d.mutex);
    // The camera exists only once a request has been submitted to it; bytes for an unknown camera,
    // or one that is not raw, are dropped.
    auto it = d.scheduler.Cameras().find(ParseVISCATarget(address, false).Key());
    auto* camera = it == d.scheduler.Cameras().end() ? nullptr : dynamic_cast<VISCARawCamera*>(it->second.get());
    if (!camera)
        return;
    if (camera->transport.IsTcp())
        d.raw.OnStreamBytes(*camera, data, len);
    else
        d.raw.OnDatagram(*camera, data, len, camera->host);
    d.WakeForDeliveries();
}

void VISCAEngine::InjectSerialBytes(const std::string& path, const unsigned char* data, int len)
{
    Impl& d = *m_impl;
    std::lock_guard<std::mutex> lock(d.mutex);
    auto it = d.lines.find(path);
    if (it == d.lines.end() || it->second->IsClosed())
        return;
    it->second->OnBytes(data, len);
    d.WakeForDeliveries();
}
