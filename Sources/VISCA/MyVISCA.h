// VISCA framing: messages from the catalogue, the VISCA-over-IP header, and the
// values carried by replies.
#pragma once

#include "VISCACommands.h"

#include <wx/string.h>

#include <cstdint>
#include <string>
#include <vector>

// Payload types of VISCA over IP.
extern const unsigned char VISCA_command[2];
extern const unsigned char VISCA_inquiry[2];
extern const unsigned char VISCA_reply[2];
extern const unsigned char VISCA_control_command[2];
extern const unsigned char VISCA_control_reply[2];

constexpr int CONNECTION_SERIAL = 101;
constexpr int CONNECTION_IP = 102;

constexpr int VISCA_HEADER_LENGTH = 8;
constexpr int VISCA_BUFFER_SIZE = 64;
constexpr int VISCA_MAX_MESSAGE = 17;
constexpr int VISCA_CAMERA_PORT = 52381;

// What kind of reply a VISCA message is, by its byte 1.
enum VISCAReplyClass {
    REPLY_NONE,       // not a reply
    REPLY_ACK,        // 0x40 to 0x4F
    REPLY_INQUIRY,    // 0x50: inquiry completion with data
    REPLY_COMPLETION, // 0x51 to 0x5F
    REPLY_ERROR,      // 0x60 to 0x6F
};

VISCAReplyClass ClassifyReply(const unsigned char* msg, int len);

class MyVISCA {
public:
    MyVISCA();
    virtual ~MyVISCA();

    // Locates the VISCA message inside a received datagram; nullptr when BUF is
    // not a reply or is malformed (shorter than its header says).
    char* GetPacket(char* buf, int len, int& payloadLength);

    // Builds the message of TYPE with the byte arguments. Returns the message
    // (owned by this object, valid until the next call) and its length, or
    // nullptr and 0 for a value outside the catalogue.
    char* SetVISCACommand(VISCA_COMMAND_TYPE type, int& length, unsigned char a1 = 0, unsigned char a2 = 0,
                          unsigned char a3 = 0, unsigned char a4 = 0, unsigned char a5 = 0, unsigned char a6 = 0,
                          unsigned char a7 = 0, unsigned char a8 = 0, unsigned char a9 = 0, unsigned char a10 = 0,
                          unsigned char a11 = 0, unsigned char a12 = 0, unsigned char a13 = 0, unsigned char a14 = 0,
                          unsigned char a15 = 0, unsigned char a16 = 0, unsigned char a17 = 0, unsigned char a18 = 0);
    static int GetPacketLength(int type);

    // y0 50 vv FF: vv as a signed byte.
    static int GetValue(const char* msg, int len);
    // y0 50 0p 0q FF: p*16+q.
    static int GetValue2(const char* msg, int len, char& b2, char& b3);
    // y0 50 00 00 0p 0q FF: p*16+q.
    static int GetValue(const char* msg, int len, char& b4, char& b5);
    // y0 50 0p 0q 0r 0s FF: the four nibbles one per byte.
    static int GetValue(const char* msg, int len, char& p, char& q, char& r, char& s);
    // y0 50 0p 0p 0p 0p 0t 0t 0t 0t FF: the last four nibbles one per byte.
    static int GetValue(const char* msg, int len, char& p1, char& p2, char& p3, char& p4, char& t1, char& t2, char& t3,
                        char& t4);

    wxString m_strAddress;
    int m_nConnectionType = -1;

private:
    unsigned char m_message[VISCA_MAX_MESSAGE];
};

// The transport record of a camera reached over IP; the engine does its
// exchanges (VISCAEngine).
class MyVISCAoverIP : public MyVISCA {
public:
    MyVISCAoverIP() { m_nConnectionType = CONNECTION_IP; }
};

// Builds the message of TYPE with the byte arguments ARGS (a1 to a18) into OUT.
// Returns its length, or 0 for a value outside the catalogue. The first byte
// is the template's address byte (0x81); senders put the camera's address there.
int BuildVISCAMessage(VISCA_COMMAND_TYPE type, const unsigned char args[18], unsigned char out[VISCA_MAX_MESSAGE]);

// The VISCA-over-IP header: payload type, payload length and sequence number,
// each big-endian (2, 2 and 4 bytes).
struct VISCAHeader {
    unsigned char type[2] = {0, 0};
    int payloadLength = 0;
    uint32_t sequence = 0;

    bool Is(const unsigned char payloadType[2]) const { return type[0] == payloadType[0] && type[1] == payloadType[1]; }
    // A reply numbered NUMBER: the answer to the datagram of that number.
    bool IsReplyTo(uint32_t number) const { return Is(VISCA_reply) && sequence == number; }
};

// Writes the header of a datagram of payload type TYPE, carrying PAYLOAD bytes
// and numbered SEQUENCE, to OUT (VISCA_HEADER_LENGTH bytes).
void WriteVISCAHeader(unsigned char* out, const unsigned char type[2], int payload, uint32_t sequence);
// Reads the header at the start of DATA. False when DATA is shorter than a
// header; its payload length is not checked against what follows.
bool ReadVISCAHeader(const unsigned char* data, int len, VISCAHeader& header);

// Builds the datagram of TYPE with the byte arguments ARGS (a1 to a18),
// numbered SEQUENCE, into OUT: the header (an inquiry's or a command's payload
// type) and the message. Returns the datagram's length, or 0 for a value
// outside the catalogue.
int BuildVISCADatagram(VISCA_COMMAND_TYPE type, const unsigned char args[18], uint32_t sequence,
                       unsigned char out[VISCA_HEADER_LENGTH + VISCA_MAX_MESSAGE]);

// Where the VISCA message lies in a received datagram or a bare message.
struct VISCAMessageLocation {
    const unsigned char* msg = nullptr;
    int len = 0;
    bool datagram = false;     // an 8-byte VISCA-over-IP header comes first
    bool reply = false;        // ... and its payload type is a reply
    unsigned int sequence = 0; // the header's sequence number
};

// Finds the message in DATA: after the VISCA-over-IP header when DATA starts
// with one (payload type 01 xx or 02 xx), otherwise DATA itself. A reply
// header's payload length bounds the message; other headers' length is not
// checked. False with ERROR set when a reply header promises more bytes than
// follow it.
bool LocateVISCAMessage(const unsigned char* data, int len, VISCAMessageLocation& loc, std::string& error);

// Formats bytes as the log shows them: "%02x " each.
wxString FormatBytes(const unsigned char* data, int len);
// A traffic line of the log: PREFIX, the bytes as FormatBytes writes them,
// then SUFFIX (both ASCII).
wxString FormatTrafficLine(const char* prefix, const unsigned char* data, int len, const char* suffix = "");
// The same without the trailing blank: "81 01 04 07 25 ff".
std::string FormatHex(const unsigned char* data, int len);
// Reads bytes written as two hexadecimal digits each; blanks, tabs, commas and
// colons anywhere are ignored ("81 01", "8101", "8 101" are the same). False
// with ERROR set for another character, an odd number of digits or no digits.
bool ParseHexBytes(const std::string& text, std::vector<unsigned char>& out, std::string& error);
