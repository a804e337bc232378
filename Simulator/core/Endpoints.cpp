/*
 * Turns received bytes and the current time into timed replies. The network entry points and
 * SerialChain::OnBytes split the input into messages. Each message is counted by Responder::Admit
 * and, when admitted, usually goes to Responder::OnMessage, which runs it on the Camera and
 * appends its replies as Emit entries. Finish then alters just those new entries when a fault
 * hits, and on the network Convert wraps them into datagrams. Admit must come before OnMessage,
 * because its count decides both silence and which messages are faulty. Tick has to be called
 * regularly for completions that were held back and for network-change messages.
 */
#include "Endpoints.h"

#include <algorithm>

namespace camsim {

namespace {
// The first two bytes of the header. Incoming command, inquiry and setting datagrams all take the
// same path in OnDatagram; the content of the payload decides what is executed.
constexpr uint16_t kTypeCommand = 0x0100;
constexpr uint16_t kTypeInquiry = 0x0110;
constexpr uint16_t kTypeReply = 0x0111;
constexpr uint16_t kTypeSetting = 0x0120;
constexpr uint16_t kTypeControl = 0x0200;
constexpr uint16_t kTypeControlReply = 0x0201;
} // namespace

// All header fields are sent high byte first, and the length counts the payload without the 8
// header bytes. Type 0x0111, number 5 and payload 90 41 FF give 01 11 00 03 00 00 00 05 90 41 FF.
Bytes MakeDatagram(uint16_t type, uint32_t seq, const Bytes& payload)
{
    Bytes d;
    d.reserve(8 + payload.size());
    d.push_back(static_cast<uint8_t>(type >> 8));
    d.push_back(static_cast<uint8_t>(type));
    d.push_back(static_cast<uint8_t>(payload.size() >> 8));
    d.push_back(static_cast<uint8_t>(payload.size()));
    d.push_back(static_cast<uint8_t>(seq >> 24));
    d.push_back(static_cast<uint8_t>(seq >> 16));
    d.push_back(static_cast<uint8_t>(seq >> 8));
    d.push_back(static_cast<uint8_t>(seq));
    d.insert(d.end(), payload.begin(), payload.end());
    return d;
}

// ---------------------------------------------------------------- Responder

Responder::Responder(Camera& camera, const Behaviour& behaviour, uint8_t replyAddress)
    : m_camera(camera), m_b(behaviour), m_reply(replyAddress)
{
    // faultEvery is the divisor in the fault test, so 0 would divide by zero. Anything below 1
    // becomes 1, which means every message.
    if (m_b.faultEvery < 1)
        m_b.faultEvery = 1;
}

// The message is counted before the test: with silentAfter 3, messages 1 to 3 pass and the fourth
// is refused. With 0 the camera never answers.
bool Responder::Admit()
{
    ++m_count;
    return m_b.silentAfter < 0 || m_count <= m_b.silentAfter;
}

// Sockets are indexed by the number they have on the wire, so entry 0 of the array stays unused.
int Responder::Running() const
{
    return (m_sockets[1].active ? 1 : 0) + (m_sockets[2].active ? 1 : 0);
}

// Only the record of the jobs goes. The camera is not told to cancel them, so motions run on but
// their completions are no longer sent.
void Responder::Clear()
{
    for (auto& s : m_sockets)
        s = Pending{};
}

Bytes Responder::Garbage()
{
    // xorshift: reproducible junk for one camera
    auto next = [this] {
        // The state must never be zero, since every shift and xor would then give zero again. The
        // nonzero seed ensures this.
        m_random ^= m_random << 13;
        m_random ^= m_random >> 7;
        m_random ^= m_random << 17;
        return m_random;
    };
    // 1 to 20 bytes, so the junk is never empty. Each byte is the low 8 bits of a further step of
    // the generator.
    Bytes b(1 + next() % 20);
    for (auto& c : b)
        c = static_cast<uint8_t>(next());
    return b;
}

// Takes the maximum because replies may be queued out of time order. The result can lie in the
// future: with a reply due at 10.5, a message at 10.2 gives a difference of -0.3, which is below
// any dropWithin, so it is dropped as well.
void Responder::NoteReplies(const std::vector<Emit>& out, size_t first)
{
    for (size_t i = first; i < out.size(); ++i)
        m_lastReplyAt = std::max(m_lastReplyAt, out[i].at);
}

void Responder::OnMessage(const uint8_t* msg, size_t len, const Origin& from, double now, std::vector<Emit>& out)
{
    // OUT may already hold replies to earlier messages. Everything from this index on belongs to
    // the current one.
    const size_t first = out.size();
    // A camera that is still busy with its last reply misses the message.
    if (m_b.dropWithin > 0 && now - m_lastReplyAt < m_b.dropWithin)
        return;
    // Created after the drop test, so a dropped message changes nothing. Its destructor runs on
    // every later return, after Finish, and therefore sees delayed times and no replies that were
    // removed.
    const RepliesNoted noted{*this, out, first};
    const uint8_t ra = m_reply;
    // The latest sender handled is the one that gets the network-change messages from Tick.
    m_haveListener = true;
    m_listener = from;
    // The same test as FaultHits: with faultEvery 3 it hits messages 3, 6, 9 and so on.
    const bool faulty = m_b.fault != Fault::kNone && m_count % m_b.faultEvery == 0;
    auto emit = [&](Bytes b, double at) {
        Emit e;
        e.at = at;
        e.to = from;
        e.bytes = std::move(b);
        out.push_back(std::move(e));
    };

    // Must stay ahead of the cancel and Execute steps, so that the refused message has no effect
    // on the camera.
    if (faulty && m_b.fault == Fault::kError) {
        emit(Bytes{ra, 0x61, 0x41, 0xFF}, now);
        return;
    }

    // Cancel: 8x 2p FF stops the command running in socket p.
    if (len == 3 && (msg[0] & 0xF0) == 0x80 && (msg[1] & 0xF0) == 0x20 && msg[2] == 0xFF) {
        // The low half of the byte is the socket: 81 21 FF stops socket 1 and is answered 90 61 04
        // FF. An idle or unknown socket is answered with 05, so 81 23 FF gives 90 63 05 FF.
        int s = msg[1] & 15;
        if ((s == 1 || s == 2) && m_sockets[s].active) {
            m_camera.CancelJob(m_sockets[s].job, now);
            // Freeing the socket keeps Tick from reporting the cancelled job as completed too.
            m_sockets[s] = Pending{};
            emit(Bytes{ra, static_cast<uint8_t>(0x60 | s), 0x04, 0xFF}, now);
        } else {
            emit(Bytes{ra, static_cast<uint8_t>(0x60 | s), 0x05, 0xFF}, now);
        }
        Finish(out, first, faulty);
        return;
    }

    // Only these commands can be refused for a full buffer. Other messages, such as inquiries, are
    // still executed while both sockets are busy.
    const bool command = len >= 2 && (msg[1] == 0x01 || msg[1] == 0x11);
    if (command && m_b.bufferFull && Running() >= 2) {
        emit(Bytes{ra, 0x60, 0x03, 0xFF}, now);
        Finish(out, first, faulty);
        return;
    }

    // The socket a command is acknowledged on: the free one, or with the
    // alternating habit the next one in turn.
    auto pickSocket = [&](bool advance) {
        int s = 1;
        if (m_b.alternateSockets) {
            // 3 - s is the other socket. If 1 is next but busy and 2 is free, s becomes 2 and the
            // turn then passes to 1. If both are busy, the turn stands.
            s = m_nextSocket;
            if (m_sockets[s].active && !m_sockets[3 - s].active)
                s = 3 - s;
            // A refused command names a socket without using it, so it must not move the turn on.
            if (advance)
                m_nextSocket = 3 - s;
        } else if (m_sockets[1].active && !m_sockets[2].active) {
            s = 2;
        }
        return s;
    };

    Result r = m_camera.Execute(msg, len, now, ra);
    switch (r.outcome) {
    case Outcome::kInquiry: {
        // The counter rises only while lateReply is set, and the old value is tested, so the first
        // inquiry is late. With inquiryDelay 0.1 and lateReply 0.5 the first answer leaves after
        // 0.6 seconds and the second after 0.1, so it can overtake the first.
        const bool late = m_b.lateReply > 0 && m_inquiries++ % 2 == 0;
        emit(std::move(r.reply), now + m_b.inquiryDelay + (late ? m_b.lateReply : 0));
        break;
    }
    case Outcome::kMessage:
        emit(std::move(r.reply), now);
        break;
    case Outcome::kSyntaxError:
        emit(Bytes{ra, 0x60, 0x02, 0xFF}, now);
        break;
    case Outcome::kNotExecutable: {
        int s = pickSocket(false);
        emit(Bytes{ra, static_cast<uint8_t>(0x60 | s), 0x41, 0xFF}, now);
        break;
    }
    case Outcome::kDone:
    case Outcome::kRunning: {
        int s = pickSocket(true);
        Bytes ack{ra, static_cast<uint8_t>(0x40 | s), 0xFF};
        Bytes done{ra, static_cast<uint8_t>(0x50 | s), 0xFF};
        // The completion is held back only for a job that is still running. With the
        // completion-first fault both replies are sent at once, because Finish needs the two
        // together to swap them.
        bool later =
            r.outcome == Outcome::kRunning && m_b.motionCompletion && !(faulty && m_b.fault == Fault::kCompletionFirst);
        if (later) {
            emit(ack, now);
            if (m_sockets[s].active) { // both sockets busy: the older command is reported done
                emit(Bytes{ra, static_cast<uint8_t>(0x50 | s), 0xFF}, now);
            }
            // Tick watches this entry and sends the completion to the stored origin. An older job
            // in the same socket is overwritten here, which is why it was reported done just
            // before.
            m_sockets[s] = Pending{r.job, from, true};
        } else if (m_b.coalesce) {
            // Gives one output of six bytes, such as 90 41 FF 90 51 FF. Finish relies on that size
            // to recognise the pair.
            ack.insert(ack.end(), done.begin(), done.end());
            emit(ack, now);
        } else {
            emit(ack, now);
            emit(done, now);
        }
        break;
    }
    }
    Finish(out, first, faulty);
}

// Runs after the message has been executed, so these faults change what is sent and not what the
// camera did.
void Responder::Finish(std::vector<Emit>& out, size_t first, bool faulty)
{
    if (!faulty)
        return;
    switch (m_b.fault) {
    case Fault::kNoReply:
        // Cutting back to FIRST removes this message's replies and leaves earlier ones in place.
        out.resize(first);
        break;
    case Fault::kDelay:
        for (size_t i = first; i < out.size(); ++i)
            out[i].at += m_b.faultDelay;
        break;
    case Fault::kWrongSeq:
        // Only a mark: Convert applies it to the header of VISCA over IP, and raw links have no
        // number to change.
        for (size_t i = first; i < out.size(); ++i)
            out[i].wrongSeq = true;
        break;
    case Fault::kCompletionFirst:
        if (out.size() - first == 2) {
            // Only the bytes change places; times and destinations stay in order.
            std::swap(out[first].bytes, out[first + 1].bytes);
        } else if (out.size() - first == 1 && out[first].bytes.size() == 6) {
            Bytes& b = out[first].bytes;
            // Rotating by three turns 90 41 FF 90 51 FF into 90 51 FF 90 41 FF.
            std::rotate(b.begin(), b.begin() + 3, b.end());
        }
        break;
    case Fault::kTruncate:
        // The cut is left to Convert and SerialChain::OnBytes, because over IP the header must
        // stay whole and only the payload is shortened.
        for (size_t i = first; i < out.size(); ++i)
            out[i].truncate = true;
        break;
    case Fault::kGarbage:
        for (size_t i = first; i < out.size(); ++i) {
            out[i].bytes = Garbage();
            // Makes Convert send the junk as it is, without a header in front.
            out[i].raw = true;
        }
        break;
    // The sequence error fault is handled in IpEndpoint::OnDatagram, so on raw and serial links it
    // changes nothing.
    default:
        break;
    }
}

void Responder::Tick(double now, std::vector<Emit>& out)
{
    const size_t first = out.size();
    const RepliesNoted noted{*this, out, first};
    // Strictly greater: after the last answered message motions may still complete. Once a further
    // message has arrived, pending completions are dropped.
    if (m_b.silentAfter >= 0 && m_count > m_b.silentAfter) {
        Clear();
        return;
    }
    for (int s = 1; s <= 2; ++s) {
        Pending& p = m_sockets[s];
        if (p.active && m_camera.JobDone(p.job, now)) {
            Emit e;
            e.at = now;
            // The stored origin still holds the sequence number of the command that started the
            // motion, so the completion carries that number. Finish is not called here, so faults
            // leave it alone.
            e.to = p.to;
            e.bytes = Bytes{m_reply, static_cast<uint8_t>(0x50 | s), 0xFF};
            out.push_back(std::move(e));
            p = Pending{};
        }
    }
    // The first Tick starts the period and sends nothing. Later due times count from NOW and not
    // from the missed time, so a late Tick sends one message and not a burst. Without a listener
    // the period passes silently.
    if (m_b.networkChange > 0) {
        if (m_nextNetworkChange < 0)
            m_nextNetworkChange = now + m_b.networkChange;
        if (now >= m_nextNetworkChange) {
            m_nextNetworkChange = now + m_b.networkChange;
            if (m_haveListener) {
                Emit e;
                e.at = now;
                e.to = m_listener;
                // The message answers no request, so it must not carry the number of the
                // listener's last one.
                e.to.seq = 0;
                e.bytes = Bytes{static_cast<uint8_t>(m_reply & 0xF0), 0x38, 0xFF};
                out.push_back(std::move(e));
            }
        }
    }
}

// Covers only the work of Tick. Replies with a later time have already been handed out, and the
// caller must wait for those itself.
double Responder::NextWake(double now) const
{
    double wake = now + 3600;
    // The end of a job is found by asking JobDone, so the camera is polled every 5 milliseconds
    // while a job is pending.
    if (Running() > 0)
        wake = now + 0.005;
    // A negative time means that the period has not started; waking at once lets Tick set it.
    if (m_b.networkChange > 0)
        wake = std::min(wake, m_nextNetworkChange < 0 ? now : m_nextNetworkChange);
    return wake;
}

// ---------------------------------------------------------------- IP

IpEndpoint::IpEndpoint(Camera& camera, const Behaviour& behaviour) : m_responder(camera, behaviour) {}

void IpEndpoint::OnDatagram(const uint8_t* data, size_t len, const Origin& from, double now, std::vector<Datagram>& out)
{
    if (len < 8)
        return; // not even a header: nothing to answer to
    const uint16_t type = static_cast<uint16_t>(data[0] << 8 | data[1]);
    const size_t plen = static_cast<size_t>(data[2] << 8 | data[3]);
    Origin o = from;
    o.seq = static_cast<uint32_t>(data[4]) << 24 | static_cast<uint32_t>(data[5]) << 16 |
            static_cast<uint32_t>(data[6]) << 8 | data[7];
    // Counted before the type and sequence checks, so refused and unknown datagrams also count
    // towards silence and faults.
    if (!m_responder.Admit())
        return;

    const Behaviour& b = m_responder.GetBehaviour();
    // Control errors go as control replies, or with the habit as control commands.
    const uint16_t errorType = b.controlError0200 ? kTypeControl : kTypeControlReply;
    if (type == kTypeCommand || type == kTypeInquiry || type == kTypeSetting) {
        // A refusal by the fault skips AcceptSequence, so the number is not recorded and the
        // sender may use it again.
        const bool refused = b.fault == Fault::kSeqError && m_responder.FaultHits();
        if (refused || (b.strictSeq && !AcceptSequence(o))) {
            // A reused or older number: refused with the control error 0F 01, not executed.
            out.push_back(Datagram{now, o, MakeDatagram(errorType, o.seq, Bytes{0x0F, 0x01})});
            return;
        }
        // Convert moves the bytes out but leaves the entries in this reused list, so they must be
        // cleared before new replies are added.
        m_emits.clear();
        // The length in the header must match exactly. With 5 announced and 4 received, OnMessage
        // is given length 0 and the payload is not passed on.
        if (plen == len - 8)
            m_responder.OnMessage(data + 8, plen, o, now, m_emits);
        else
            m_responder.OnMessage(data, 0, o, now, m_emits); // length mismatch: not understood
        Convert(m_emits, out);
        return;
    }
    // Control command RESET (01) sets the sequence number back; anything
    // else is a message the camera does not know (0F 02).
    Bytes reply;
    uint16_t replyType = kTypeControlReply;
    // The length tests must come before data[8], which does not exist in a datagram of only the
    // header.
    if (type == kTypeControl && plen == len - 8 && plen == 1 && data[8] == 0x01) {
        if (m_responder.GetBehaviour().ignoreReset)
            return; // a camera without the control command
        reply = Bytes{0x01};
        // Running commands are forgotten whoever sent them, while the sequence number below is
        // reset only for this sender.
        m_responder.Clear();
        if (m_responder.GetBehaviour().strictAfterReset)
            m_lastSeq[{o.addr, o.port}] = o.seq; // the next number must be above the RESET's
        else
            m_lastSeq.erase({o.addr, o.port}); // the sender may number from 0 again
    } else {
        reply = Bytes{0x0F, 0x02};
        replyType = errorType;
    }
    out.push_back(Datagram{now, o, MakeDatagram(replyType, o.seq, reply)});
}

bool IpEndpoint::AcceptSequence(const Origin& from)
{
    auto it = m_lastSeq.find({from.addr, from.port});
    if (it == m_lastSeq.end()) { // a new sender, or the first message after a reset: any number
        m_lastSeq[{from.addr, from.port}] = from.seq;
        return true;
    }
    // Numbers are 32 bits: a jump from the top 256 to the bottom 256 is the
    // counter wrapping round (newer), and the jump back up is older.
    const uint32_t last = it->second;
    // After FFFFFFFE the number 3 is accepted as newer; after 3 the number FFFFFFFE is refused as
    // older. Elsewhere any higher number will do, so 5 may be followed by 9 but not by 5.
    const bool wrapped = last >= 0xFFFFFF00u && from.seq < 0x100u;
    const bool unwrapped = last < 0x100u && from.seq >= 0xFFFFFF00u;
    if (!(wrapped || (from.seq > last && !unwrapped)))
        return false;
    // Only accepted numbers are stored; a refused one leaves the limit where it was.
    it->second = from.seq;
    return true;
}

void IpEndpoint::Tick(double now, std::vector<Datagram>& out)
{
    m_emits.clear();
    m_responder.Tick(now, m_emits);
    Convert(m_emits, out);
}

void IpEndpoint::OnRawMessage(const uint8_t* msg, size_t len, const Origin& from, double now,
                              std::vector<Datagram>& out)
{
    // The mask clears one bit, so 01 and 11 both match, the same commands as in
    // Responder::OnMessage.
    const bool command = len >= 2 && (msg[1] & 0xEF) == 0x01;
    // The order of the tests matters: only commands on TCP raise the count, which runs across all
    // connections. It starts at 1, so -1 never matches. The command that closes the connection is
    // neither admitted nor executed.
    if (from.link >= kLinkTcp && command && ++m_tcpCommands == m_responder.GetBehaviour().dropAtCommand) {
        Datagram close;
        close.at = now;
        close.to = from;
        close.close = true;
        out.push_back(std::move(close));
        return;
    }
    if (!m_responder.Admit())
        return;
    m_emits.clear();
    m_responder.OnMessage(msg, len, from, now, m_emits);
    Convert(m_emits, out);
}

void IpEndpoint::OnRawDatagram(const uint8_t* data, size_t len, const Origin& from, double now,
                               std::vector<Datagram>& out)
{
    size_t start = 0;
    for (size_t i = 0; i < len; ++i) {
        // The terminator is part of the message, hence i + 1. For 81 01 FF 81 the first three
        // bytes are handled and the last 81 is left for the error below.
        if (data[i] == 0xFF) {
            OnRawMessage(data + start, i + 1 - start, from, now, out);
            start = i + 1;
        }
    }
    // This error bypasses OnMessage, so neither dropWithin nor the injected faults affect it.
    if (start < len && m_responder.Admit()) // a message without its terminator: not understood
        out.push_back(Datagram{now, from, Bytes{m_responder.ReplyAddress(), 0x60, 0x02, 0xFF}});
}

void IpEndpoint::OnStreamBytes(const uint8_t* data, size_t len, const Origin& from, double now,
                               std::vector<Datagram>& out)
{
    Stream& s = m_streams[from.link];
    for (size_t i = 0; i < len; ++i) {
        const uint8_t c = data[i];
        // FF has its top bit set too, so a lone FF gets past this test and is handled as a message
        // of one byte.
        if (s.buffer.empty() && !s.overflow && !(c & 0x80))
            continue; // between messages: wait for an address byte
        if (c == 0xFF) {
            if (s.overflow) {
                // Longer than VISCA allows: a message length error.
                s.overflow = false;
                s.buffer.clear();
                if (m_responder.Admit())
                    out.push_back(Datagram{now, from, Bytes{m_responder.ReplyAddress(), 0x60, 0x01, 0xFF}});
                continue;
            }
            s.buffer.push_back(c);
            Bytes msg;
            // Emptied before the message is handled, so the next one starts clean.
            msg.swap(s.buffer);
            OnRawMessage(msg.data(), msg.size(), from, now, out);
            if (!out.empty() && out.back().close) {
                // This destroys the stream S refers to, so the loop must not go on.
                m_streams.erase(from.link); // the rest of the read goes with the connection
                return;
            }
            continue;
        }
        if (s.overflow)
            continue;
        // A message may have 16 bytes including FF. A sixteenth byte other than FF starts the
        // overflow, and everything up to the next FF is then dropped.
        if (s.buffer.size() >= 15) {
            s.overflow = true;
            s.buffer.resize(1);
            continue;
        }
        s.buffer.push_back(c);
    }
}

void IpEndpoint::CloseStream(int link)
{
    m_streams.erase(link);
}

void IpEndpoint::Convert(std::vector<Emit>& emits, std::vector<Datagram>& out)
{
    for (Emit& e : emits) {
        Datagram d;
        d.at = e.at;
        d.to = e.to;
        // Tested first, so junk goes out whole on every kind of link.
        if (e.raw) {
            d.bytes = std::move(e.bytes);
        } else if (e.to.link != kLinkVisca) {
            // Raw VISCA: the bare messages, cut short by the truncate fault.
            d.bytes = std::move(e.bytes);
            // Half the length but at least one byte: three bytes become one, four become two.
            if (e.truncate)
                d.bytes.resize(std::max<size_t>(1, d.bytes.size() / 2));
        } else {
            d.bytes = MakeDatagram(kTypeReply, e.wrongSeq ? e.to.seq + 1 : e.to.seq, e.bytes);
            // The length field was written before the cut and still tells the full size: 90 41 FF
            // leaves as 9 bytes with length 3. The payload was copied and not moved, so its size
            // can still be read here.
            if (e.truncate)
                d.bytes.resize(8 + std::max<size_t>(1, e.bytes.size() / 2));
        }
        out.push_back(std::move(d));
    }
}

// ---------------------------------------------------------------- serial

SerialChain::SerialChain(std::vector<Camera*> cameras, std::vector<Behaviour> behaviours)
{
    for (size_t i = 0; i < cameras.size(); ++i) {
        int address = static_cast<int>(i) + 1;
        Behaviour b = i < behaviours.size() ? behaviours[i] : Behaviour{};
        // Address 1 replies with 90, 2 with A0, up to 7 with F0. The responder keeps a reference
        // to the camera, so the cameras must outlive the chain.
        m_responders.push_back(std::make_unique<Responder>(*cameras[i], b, static_cast<uint8_t>((address + 8) << 4)));
        m_addresses.push_back(address);
    }
}

// An unfinished message stays in m_buffer between calls, so one message may arrive in several
// reads.
void SerialChain::OnBytes(const uint8_t* data, size_t len, double now, std::vector<Emit>& out)
{
    const size_t first = out.size();
    for (size_t i = 0; i < len; ++i) {
        uint8_t c = data[i];
        if (m_buffer.empty() && !m_overflow && !(c & 0x80))
            continue; // between messages: resynchronise
        if (c == 0xFF) {
            if (m_overflow) {
                // A message longer than VISCA allows: message length error from its camera.
                int a = m_buffer.empty() ? -1 : m_buffer[0] & 0x0F;
                for (size_t k = 0; k < m_responders.size(); ++k) {
                    if (m_addresses[k] == a && m_responders[k]->Admit()) {
                        Emit e;
                        e.at = now;
                        e.bytes = Bytes{m_responders[k]->ReplyAddress(), 0x60, 0x01, 0xFF};
                        out.push_back(std::move(e));
                    }
                }
                m_overflow = false;
                m_buffer.clear();
                continue;
            }
            m_buffer.push_back(c);
            Bytes msg;
            msg.swap(m_buffer);
            OnMessage(msg, now, out);
            continue;
        }
        if (m_overflow)
            continue;
        if (m_buffer.size() >= 15) {
            m_overflow = true; // keep the address byte for the error reply
            m_buffer.resize(1);
            continue;
        }
        m_buffer.push_back(c);
    }
    // Only the replies added by this call are cut, so entries the caller already had in OUT are
    // not shortened again.
    for (size_t i = first; i < out.size(); ++i) {
        if (out[i].truncate)
            out[i].bytes.resize(std::max<size_t>(1, out[i].bytes.size() / 2));
    }
}

void SerialChain::OnMessage(const Bytes& msg, double now, std::vector<Emit>& out)
{
    // OnBytes always appends FF before calling this, so there is at least one byte to read.
    const uint8_t header = msg[0];
    if (header == 0x88) {
        // Broadcasts travel the whole chain and come back from its end.
        if (msg.size() == 4 && msg[1] == 0x30 && msg[3] == 0xFF) { // address set
            int next = msg[2] & 0x0F;
            // Numbering starts at 1 even if the message asks for 0. With two cameras 88 30 01 FF
            // gives addresses 1 and 2 and returns as 88 30 03 FF, the next free address.
            // Broadcasts skip Admit, so they count towards neither silence nor faults.
            if (next < 1)
                next = 1;
            for (size_t k = 0; k < m_responders.size(); ++k) {
                m_addresses[k] = next;
                m_responders[k]->SetReplyAddress(static_cast<uint8_t>(((next + 8) & 15) << 4));
                ++next;
            }
            Emit e;
            e.at = now;
            e.bytes = Bytes{0x88, 0x30, static_cast<uint8_t>(next & 0x0F), 0xFF};
            out.push_back(std::move(e));
        } else if (msg.size() == 5 && msg[1] == 0x01 && msg[2] == 0x00 && msg[3] == 0x01) { // interface clear
            for (auto& r : m_responders)
                r->Clear();
            Emit e;
            e.at = now;
            e.bytes = msg;
            out.push_back(std::move(e));
        }
        return;
    }
    const int address = header & 0x0F;
    for (size_t k = 0; k < m_responders.size(); ++k) {
        if (m_addresses[k] != address)
            continue;
        // Only the camera holding this address counts the message; the others on the line are
        // unaffected.
        if (m_responders[k]->Admit())
            m_responders[k]->OnMessage(msg.data(), msg.size(), Origin{}, now, out);
        return;
    }
}

void SerialChain::Tick(double now, std::vector<Emit>& out)
{
    for (auto& r : m_responders)
        r->Tick(now, out);
}

// The earliest wake of any camera decides, since one Tick serves the whole chain.
double SerialChain::NextWake(double now) const
{
    double wake = now + 3600;
    for (const auto& r : m_responders)
        wake = std::min(wake, r->NextWake(now));
    return wake;
}

} // namespace camsim
