/*
 * Moves jobs into camera channels, settles how they end, and derives online or offline from the
 * silences counted. Enqueue places a job and pumps the camera, whose transport runs the exchange
 * and passes the result to Finish. Callbacks and state notices become closures in one list, so
 * they run later in the order they arose. Probe feeds an offline camera's inquiry through the same
 * path, and its answer brings the camera back.
 */
#include "VISCAScheduler.h"

#include "AppLog.h"
#include "VISCAPolicy.h"

#include <algorithm>
#include <iterator>

namespace {

double MsSince(VISCAClock::time_point start)
{
    return std::chrono::duration<double, std::milli>(VISCAClock::now() - start).count();
}

} // namespace

VISCAResult VISCAFailure(int code, VISCAOutcome outcome)
{
    VISCAResult r;
    r.code = code;
    r.outcome = outcome;
    return r;
}

void VISCAScheduler::Traffic(const VISCAJob& job, const char* text)
{
    if (LogsTraffic(job))
        SendLogMessage(text);
}

void VISCAScheduler::Traffic(const VISCAJob& job, const char* prefix, const unsigned char* data, int len,
                             const char* suffix)
{
    if (LogsTraffic(job))
        SendLogMessage(FormatTrafficLine(prefix, data, len, suffix));
}

void VISCAScheduler::Deliver(VISCAJob& job, VISCAResult result)
{
    if (job.probe || !job.cb)
        return;
    result.ms = MsSince(job.submitted);
    // The callback leaves the job here, so a second result for the same job finds none and is
    // ignored. A moved-from std::function has an unspecified value, hence the explicit null.
    auto cb = std::move(job.cb);
    job.cb = nullptr;
    m_deliveries.push_back([cb = std::move(cb), result = std::move(result)]() { cb(result); });
}

void VISCAScheduler::Refuse(VISCAJob& job, int code, VISCAOutcome outcome)
{
    Deliver(job, VISCAFailure(code, outcome));
}

void VISCAScheduler::NotifyState(VISCACamera& camera)
{
    if (!m_stateListener)
        return;
    auto listener = m_stateListener;
    // Captures copies, not the camera: by the time the notice runs, its state may have changed
    // again or the camera may be gone.
    m_deliveries.push_back([listener, address = camera.address, serial = camera.serial, state = camera.state]() {
        listener(address, serial, state);
    });
}

template <typename Fn> void VISCAScheduler::ForEachWaiting(VISCACamera& camera, Fn fn)
{
    VISCAChannel* channel = camera.Channel();
    if (!channel)
        return;
    std::deque<VISCAJob>& queue = channel->queue;
    for (auto it = queue.begin(); it != queue.end();) {
        // The queue of a serial line holds other cameras' jobs too; these are passed over.
        if (it->camera.get() == &camera && fn(*it)) {
            it = queue.erase(it);
            continue;
        }
        ++it;
    }
}

void VISCAScheduler::GoOffline(VISCACamera& camera)
{
    camera.state = VISCALinkState::Offline;
    // The first probe waits a full interval, since the camera has just failed to answer.
    camera.nextProbe = VISCAClock::now() + std::chrono::milliseconds(m_settings.probeIntervalMs);
    camera.WentOffline();
    SendLogMessage(wxString::Format("%s does not answer: offline.", wxString::FromUTF8(camera.address.c_str())));
    ForEachWaiting(camera, [&](VISCAJob& job) {
        if (job.probe)
            return false;
        Refuse(job, -1, VISCAOutcome::Offline);
        return true;
    });
    // Comes after the refusals, so the waiting callers get their results before the listener hears
    // of the state.
    NotifyState(camera);
}

void VISCAScheduler::GoOnline(VISCACamera& camera)
{
    camera.state = VISCALinkState::Online;
    camera.silent = 0;
    SendLogMessage(wxString::Format("%s answers again: online.", wxString::FromUTF8(camera.address.c_str())));
    NotifyState(camera);
}

void VISCAScheduler::Finish(VISCACamera& camera, VISCAExchange& ex, VISCAResult result)
{
    // Settled before RESULT is moved into the delivery below. A timeout after the camera sent
    // something is no silence: it clears the count.
    const bool timedOut =
        (result.outcome == VISCAOutcome::Timeout || result.outcome == VISCAOutcome::Dropped) && !ex.heard;
    if (ex.job.probe) {
        if (!timedOut && camera.state == VISCALinkState::Offline)
            GoOnline(camera);
    } else if (!ex.cancelled) {
        // A cancelled exchange skips this, its caller having been told already, but still counts
        // below as silence or answer.
        Deliver(ex.job, std::move(result));
    }
    if (timedOut) {
        // With offlineAfter at 3, silences take the count to 1, 2, then 3, which goes offline; an
        // unanswered probe of an offline camera leaves the count alone.
        if (camera.state == VISCALinkState::Online && ++camera.silent >= m_settings.offlineAfter)
            GoOffline(camera);
    } else {
        camera.silent = 0;
    }
}

void VISCAScheduler::Replaced(VISCACamera& camera)
{
    camera.forgotten = true;
    if (camera.state == VISCALinkState::Offline) {
        // Set before the notice, which copies the state.
        camera.state = VISCALinkState::Online;
        NotifyState(camera);
    }
}

VISCAClock::time_point VISCAScheduler::PacedUntil(VISCAClock::time_point last) const
{
    return last + std::chrono::milliseconds(m_settings.paceMs);
}

bool VISCAScheduler::ResendTimedOut(VISCAChannel& channel)
{
    // The channel must have an exchange in flight; this is not checked.
    VISCAExchange& ex = *channel.exchange;
    const VISCACamera& camera = *ex.job.camera;
    if (!m_settings.resendOnTimeout || ex.cancelled || ex.job.probe || ex.job.resentAfterTimeout ||
        !IsResendableVISCA(ex.job.req.type) || camera.silent > 0 || camera.lastHeard == VISCAClock::time_point())
        return false;
    // EX refers into the channel's optional, so the job has to be moved out before the reset. Its
    // submission time stays, so the reported duration spans both attempts.
    VISCAJob again = std::move(ex.job);
    again.resentAfterTimeout = true;
    channel.exchange.reset();
    // Goes ahead of later requests to keep their order. Nothing is started here; the caller has to
    // pump the channel.
    channel.queue.push_front(std::move(again));
    return true;
}

void VISCAScheduler::Enqueue(VISCAJob job)
{
    VISCACamera& camera = *job.camera;
    std::deque<VISCAJob>* queue = &camera.Channel()->queue;

    // A newer value replaces the one still waiting for the same control.
    if (job.coalesceKey != 0) {
        for (auto it = queue->rbegin(); it != queue->rend(); ++it) {
            if (it->camera.get() != &camera)
                continue;
            if (it->coalesceKey == job.coalesceKey && !it->probe) {
                // The new job takes the old one's place, so the queue does not grow and its limit
                // need not be checked. With keys 1, 2 waiting, a new 1 is not merged, as that
                // would put it before 2.
                Refuse(*it, -1, VISCAOutcome::Superseded);
                *it = std::move(job);
                return camera.Pump();
            }
            break; // only the camera's last waiting request may be replaced
        }
    }
    // Stops and recalls are never refused for a full queue: on a serial
    // line they replace the waiting drives of their camera (below).
    if (queue->size() >= m_settings.queueLimit && !job.urgent) {
        // The limit counts waiting jobs of the whole channel, not the exchange in flight: with 32
        // waiting, a non-urgent 33rd is refused.
        SendLogMessage(wxString::Format("Too many requests wait for %s: %s not sent.",
                                        wxString::FromUTF8(camera.address.c_str()),
                                        FindVISCACommand(job.req.type)->name));
        return Refuse(job, -1, VISCAOutcome::QueueFull);
    }
    if (camera.serial && job.urgent) {
        // Ahead of every waiting request, after the urgent ones already there;
        // drives of the same camera that it makes pointless are dropped.
        for (auto it = queue->begin(); it != queue->end();) {
            if (it->camera.get() == &camera && !it->urgent && UrgentSupersedes(job.req.type, it->req.type)) {
                Refuse(*it, -1, VISCAOutcome::Superseded);
                it = queue->erase(it);
            } else {
                ++it;
            }
        }
        // Ahead of other cameras' requests and its own drives and
        // settings, never ahead of its own camera's stores and recalls.
        auto at = queue->begin();
        while (at != queue->end() && at->urgent)
            ++at;
        // Ends just behind the last store or recall of this camera. With A's store and B's drive
        // waiting, a stop for A goes in between them.
        for (auto it = at; it != queue->end(); ++it) {
            if (it->camera.get() == &camera && IsMemoryVISCA(it->req.type))
                at = std::next(it);
        }
        queue->insert(at, std::move(job));
    } else {
        queue->push_back(std::move(job));
    }
    camera.Pump();
}

void VISCAScheduler::Cancel(VISCAChannel& channel, const std::function<bool(const VISCAJob&)>& match)
{
    for (auto it = channel.queue.begin(); it != channel.queue.end();) {
        if (!it->probe && match(*it)) {
            Refuse(*it, -1, VISCAOutcome::Cancelled);
            it = channel.queue.erase(it);
        } else {
            ++it;
        }
    }
    std::optional<VISCAExchange>& ex = channel.exchange;
    if (ex && !ex->cancelled && !ex->job.probe && match(ex->job)) {
        Refuse(ex->job, -1, VISCAOutcome::Cancelled);
        // The exchange stays in the channel until its reply or deadline, so a late reply cannot be
        // taken for the next request's.
        ex->cancelled = true;
    }
}

bool VISCAScheduler::ProbeIdle(VISCACamera& camera)
{
    VISCAChannel* channel = camera.Channel();
    if (!channel)
        return false;
    // Compares the camera as well, because a shared channel may hold another camera's probe.
    auto isProbe = [&](const VISCAJob& job) { return job.probe && job.camera.get() == &camera; };
    if (channel->exchange && isProbe(channel->exchange->job))
        return false;
    return std::none_of(channel->queue.begin(), channel->queue.end(), isProbe);
}

void VISCAScheduler::Probe(const std::shared_ptr<VISCACamera>& camera, VISCAClock::time_point now,
                           VISCAClock::time_point& next)
{
    if (camera->state != VISCALinkState::Offline || camera->forgotten)
        return;
    // On a shared line a probe waits until the line is idle: it never goes
    // ahead of, or stays in the way of, a live camera.
    VISCAChannel* channel = camera->Channel();
    // An IP camera needs only to have no probe of its own pending, while a serial line must be
    // entirely quiet.
    const bool mayProbe = camera->serial ? channel && channel->Quiet() : ProbeIdle(*camera);
    if (now >= camera->nextProbe && mayProbe) {
        VISCAJob probe;
        probe.id = NextId();
        probe.req.type = INQ_CAM_VERSION;
        probe.probe = true;
        probe.submitted = now;
        probe.camera = camera;
        // Counted from queueing, not from the probe's end: one queued at 10000 ms makes the next
        // due at 12000.
        camera->nextProbe = now + std::chrono::milliseconds(m_settings.probeIntervalMs);
        Enqueue(std::move(probe));
    }
    // A probe that is due but must wait is looked at again when the loop
    // next runs (its line's traffic wakes it): no wake-up is ever set in the
    // past.
    if (camera->nextProbe > now)
        next = std::min(next, camera->nextProbe);
}
