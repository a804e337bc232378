// How simulated cameras answer on the wire: the camera's answering habits and
// injected faults (Responder), a camera on the network (IpEndpoint: VISCA over
// IP datagrams, and raw VISCA without the header in UDP datagrams or on TCP
// connections) and a daisy chain of cameras on one serial line (SerialChain).
//
// All of it is free of sockets and clocks: the caller passes received bytes
// and the current time, and gets back what to send and when. The executable
// does the input and output; tests and the fuzz target call these directly.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Camera.h"

namespace camsim {

enum class Fault {
    kNone,
    kNoReply,         // the message is executed, its replies are lost
    kDelay,           // replies leave late (Behaviour::faultDelay)
    kError,           // the message is refused with y0 61 41 FF and not executed
    kWrongSeq,        // IP replies carry another sequence number
    kCompletionFirst, // a command's completion is sent before its acknowledge
    kTruncate,        // replies are cut short
    kGarbage,         // replies are replaced by random bytes
    kSeqError,        // IP: the message is refused with the control error 0F 01 and not executed
};

// A camera's answering habits and faults. Everything is off by default.
struct Behaviour {
    bool coalesce = false;         // acknowledge and completion in one datagram
    bool alternateSockets = false; // acknowledges alternate between sockets 1 and 2
    bool motionCompletion = false; // a motion's completion only when the motion ends
    double inquiryDelay = 0;       // seconds before an inquiry is answered
    double lateReply = 0;          // seconds more for every other inquiry (the first, third ...); 0 off
    double dropWithin = 0;         // a message this many seconds after the camera's last reply is dropped; 0 off
    double networkChange = 0;      // seconds between unsolicited network-change messages; 0 off
    bool bufferFull = false;       // y0 60 03 FF for a command while two commands run
    bool strictSeq = false;        // IP: a sender's sequence numbers must increase (control reply 0F 01)
    bool strictAfterReset = false; // IP, with strictSeq: after RESET numbers must rise above the RESET's own
    bool ignoreReset = false;      // IP: the control command RESET is neither answered nor carried out
    bool controlError0200 = false; // IP: control errors (0F 0x) carry payload type 02 00 instead of 02 01
    Fault fault = Fault::kNone;
    int faultEvery = 1;      // the fault hits every Nth message
    double faultDelay = 0.5; // seconds, for Fault::kDelay
    long silentAfter = -1;   // stop answering after this many messages; -1 never
    long dropAtCommand = -1; // raw TCP: close the connection when this command (1, 2 ...) arrives; -1 never
};

// The ways a message reaches a camera on the network: VISCA over IP, raw
// VISCA in UDP datagrams, and raw VISCA on TCP connections (kLinkTcp and up,
// one number per connection).
constexpr int kLinkVisca = 0;
constexpr int kLinkRawUdp = 1;
constexpr int kLinkTcp = 2;

// Where a message came from and where its replies go: for IP the sender, the
// datagram's sequence number and the link it came on; unused by the serial
// line.
struct Origin {
    uint32_t addr = 0; // IPv4, host order
    uint16_t port = 0;
    uint32_t seq = 0;
    int link = kLinkVisca;
};

// One output: bytes to send at a time. For IP, BYTES is one reply payload
// (one or more VISCA messages) unless RAW, then it is the whole datagram.
struct Emit {
    double at = 0;
    Origin to;
    Bytes bytes;
    bool raw = false;
    bool wrongSeq = false;
    bool truncate = false;
};

class Responder {
public:
    Responder(Camera& camera, const Behaviour& behaviour, uint8_t replyAddress = 0x90);

    // Counts a received message; false when the camera has fallen silent.
    bool Admit();
    // Whether the fault hits the message counted last.
    bool FaultHits() const { return m_b.fault != Fault::kNone && m_count % m_b.faultEvery == 0; }
    // Executes one VISCA message and appends its replies.
    void OnMessage(const uint8_t* msg, size_t len, const Origin& from, double now, std::vector<Emit>& out);
    // Completions of motions that have ended, unsolicited messages.
    void Tick(double now, std::vector<Emit>& out);
    // When Tick next has something to do (a large value when nothing waits).
    double NextWake(double now) const;
    // Forgets running commands (interface clear).
    void Clear();

    void SetReplyAddress(uint8_t a) { m_reply = a; }
    uint8_t ReplyAddress() const { return m_reply; }
    Camera& GetCamera() { return m_camera; }
    const Behaviour& GetBehaviour() const { return m_b; }
    int Running() const;

private:
    struct Pending {
        uint32_t job = 0;
        Origin to;
        bool active = false;
    };
    Bytes Garbage();
    void Finish(std::vector<Emit>& out, size_t first, bool faulty);

    Camera& m_camera;
    Behaviour m_b;
    uint8_t m_reply;
    long m_count = 0;
    uint64_t m_random = 0x9E3779B97F4A7C15ull;
    int m_nextSocket = 1;
    long m_inquiries = 0;
    double m_lastReplyAt = -1e9; // when the camera's latest reply left
    // Notes when the replies OUT[FIRST...] leave.
    void NoteReplies(const std::vector<Emit>& out, size_t first);
    // Notes the replies added to OUT during its lifetime when it ends.
    struct RepliesNoted {
        Responder& responder;
        const std::vector<Emit>& out;
        size_t first;
        ~RepliesNoted() { responder.NoteReplies(out, first); }
    };
    Pending m_sockets[3]; // sockets 1 and 2
    bool m_haveListener = false;
    Origin m_listener;
    double m_nextNetworkChange = -1;
};

// One output of a camera on the network: bytes for the link of TO (VISCA
// over IP: a whole datagram with its header; raw: bare messages, one UDP
// datagram or one write to the TCP connection). CLOSE: the TCP connection of
// TO is closed instead.
struct Datagram {
    double at = 0;
    Origin to;
    Bytes bytes;
    bool close = false;
};

// One camera on the network: VISCA over IP (the 8-byte header, one message a
// datagram) and raw VISCA (bare messages split at FF, several in one UDP
// datagram or TCP read, or one split over two reads). Its replies go back the
// way the message came.
class IpEndpoint {
public:
    IpEndpoint(Camera& camera, const Behaviour& behaviour);
    void OnDatagram(const uint8_t* data, size_t len, const Origin& from, double now, std::vector<Datagram>& out);
    // A raw UDP datagram: each message up to FF is handled in turn; bytes
    // after the last FF are a message cut short (90 60 02 FF).
    void OnRawDatagram(const uint8_t* data, size_t len, const Origin& from, double now, std::vector<Datagram>& out);
    // Bytes read from the TCP connection FROM.link: messages are joined across
    // reads; bytes outside a message are skipped until an address byte, a
    // message longer than VISCA allows gets 90 60 01 FF.
    void OnStreamBytes(const uint8_t* data, size_t len, const Origin& from, double now, std::vector<Datagram>& out);
    // The TCP connection LINK has closed: what it left unfinished is dropped.
    void CloseStream(int link);
    void Tick(double now, std::vector<Datagram>& out);
    double NextWake(double now) const { return m_responder.NextWake(now); }
    Responder& GetResponder() { return m_responder; }

private:
    void Convert(std::vector<Emit>& emits, std::vector<Datagram>& out);
    // One raw message from FROM.
    void OnRawMessage(const uint8_t* msg, size_t len, const Origin& from, double now, std::vector<Datagram>& out);
    // With the strict-seq habit: whether FROM's sequence number follows the
    // last one accepted from that sender, which it then becomes.
    bool AcceptSequence(const Origin& from);
    Responder m_responder;
    std::vector<Emit> m_emits;
    std::map<std::pair<uint32_t, uint16_t>, uint32_t> m_lastSeq; // sender address and port -> last accepted
    // Per TCP connection: the message read so far, and whether it has grown
    // too long (only its address byte is kept then).
    struct Stream {
        Bytes buffer;
        bool overflow = false;
    };
    std::map<int, Stream> m_streams;
    long m_tcpCommands = 0; // commands that came over TCP
};

// Builds the 8-byte header and payload of a VISCA over IP datagram.
Bytes MakeDatagram(uint16_t type, uint32_t seq, const Bytes& payload);

// Cameras daisy-chained on one serial line, addressed 1 to N (8n).
class SerialChain {
public:
    SerialChain(std::vector<Camera*> cameras, std::vector<Behaviour> behaviours);
    void OnBytes(const uint8_t* data, size_t len, double now, std::vector<Emit>& out);
    void Tick(double now, std::vector<Emit>& out);
    double NextWake(double now) const;
    size_t Size() const { return m_responders.size(); }
    int Address(size_t i) const { return m_addresses[i]; }

private:
    void OnMessage(const Bytes& msg, double now, std::vector<Emit>& out);
    std::vector<std::unique_ptr<Responder>> m_responders;
    std::vector<int> m_addresses;
    Bytes m_buffer;
    bool m_overflow = false;
};

} // namespace camsim
