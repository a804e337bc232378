/*
 * Builds outgoing VISCA messages and datagrams and takes received ones apart. On the way out, a
 * catalogue template is copied, its argument slots are filled and an 8-byte header may go in
 * front. On the way in, the header is read and checked, the message behind it is located, its
 * class is told from byte 1 and the GetValue functions pick out its data. The text functions at
 * the end turn bytes into hexadecimal and back.
 */
#include "MyVISCA.h"

#include <algorithm>
#include <cctype>
#include <cstring>

const unsigned char VISCA_command[2] = {0x01, 0x00};
const unsigned char VISCA_inquiry[2] = {0x01, 0x10};
const unsigned char VISCA_reply[2] = {0x01, 0x11};
const unsigned char VISCA_control_command[2] = {0x02, 0x00};
const unsigned char VISCA_control_reply[2] = {0x02, 0x01};

VISCAReplyClass ClassifyReply(const unsigned char* msg, int len)
{
    // The shortest reply is three bytes: address, class and the closing FF.
    if (!msg || len < 3 || msg[len - 1] != 0xFF)
        return REPLY_NONE;
    unsigned char b = msg[1];
    if (b >= 0x40 && b <= 0x4F)
        return REPLY_ACK;
    // 0x50 is tested apart from the rest of the 5x range because it carries data: 90 50 02 FF is
    // an inquiry's answer, 90 51 FF a completion, 90 41 FF an acknowledgement.
    if (b == 0x50)
        return REPLY_INQUIRY;
    if (b >= 0x51 && b <= 0x5F)
        return REPLY_COMPLETION;
    if (b >= 0x60 && b <= 0x6F)
        return REPLY_ERROR;
    return REPLY_NONE;
}

MyVISCA::MyVISCA()
{
    std::memset(m_message, 0, sizeof(m_message));
}

MyVISCA::~MyVISCA() = default;

// A command of 9 bytes numbered 0x01020304 gets the header 01 00 00 09 01 02 03 04. Only the low
// 16 bits of PAYLOAD are kept.
void WriteVISCAHeader(unsigned char* out, const unsigned char type[2], int payload, uint32_t sequence)
{
    out[0] = type[0];
    out[1] = type[1];
    out[2] = static_cast<unsigned char>(payload >> 8);
    out[3] = static_cast<unsigned char>(payload);
    out[4] = static_cast<unsigned char>(sequence >> 24);
    out[5] = static_cast<unsigned char>(sequence >> 16);
    out[6] = static_cast<unsigned char>(sequence >> 8);
    out[7] = static_cast<unsigned char>(sequence);
}

bool ReadVISCAHeader(const unsigned char* data, int len, VISCAHeader& header)
{
    header = VISCAHeader();
    if (!data || len < VISCA_HEADER_LENGTH)
        return false;
    header.type[0] = data[0];
    header.type[1] = data[1];
    header.payloadLength = (data[2] << 8) | data[3];
    // The casts come before the shifts because a byte of 0x80 or more shifted by 24 would not fit
    // a signed int.
    header.sequence = (uint32_t(data[4]) << 24) | (uint32_t(data[5]) << 16) | (uint32_t(data[6]) << 8) | data[7];
    return true;
}

char* MyVISCA::GetPacket(char* buf, int len, int& payloadLength)
{
    payloadLength = 0;
    VISCAHeader header;
    if (!buf || !ReadVISCAHeader(reinterpret_cast<const unsigned char*>(buf), len, header) || !header.Is(VISCA_reply))
        return nullptr;
    const int payload = header.payloadLength;
    // Bytes beyond the declared payload are tolerated and left out of payloadLength.
    if (payload > len - VISCA_HEADER_LENGTH)
        return nullptr; // the header promises more than arrived
    payloadLength = payload;
    // Points into BUF, so the result lives no longer than the caller's buffer.
    return buf + VISCA_HEADER_LENGTH;
}

// The datagram 01 11 00 03 00 00 00 05 90 41 FF gives the 3 bytes 90 41 FF with reply set and
// sequence 5. The bare message 90 41 FF comes back whole, with datagram false. Null DATA succeeds
// with a null msg and length 0, so a true result doesn't promise a message.
bool LocateVISCAMessage(const unsigned char* data, int len, VISCAMessageLocation& loc, std::string& error)
{
    loc = VISCAMessageLocation();
    // A VISCA message starts with 8x or 9x, never with a payload type.
    bool header = data && len >= VISCA_HEADER_LENGTH && (data[0] == 0x01 || data[0] == 0x02) && data[1] <= 0x20;
    if (!header) {
        loc.msg = data;
        loc.len = data ? len : 0;
        return true;
    }
    VISCAHeader h;
    // The result needs no test: the length was checked above.
    ReadVISCAHeader(data, len, h);
    loc.datagram = true;
    loc.sequence = h.sequence;
    loc.msg = data + VISCA_HEADER_LENGTH;
    const int present = len - VISCA_HEADER_LENGTH;
    if (!h.Is(VISCA_reply)) {
        loc.len = present;
        return true;
    }
    const int declared = h.payloadLength;
    if (declared > present) {
        // LOC already has the datagram flag, the sequence and msg by now, but its len is still 0
        // and reply is false.
        error = "datagram shorter than its header says (" + std::to_string(declared) + " payload bytes declared, " +
                std::to_string(present) + " present)";
        return false;
    }
    loc.reply = true;
    loc.len = declared;
    return true;
}

int MyVISCA::GetPacketLength(int type)
{
    const VISCACatalogueEntry* e = FindVISCACommand(type);
    return e ? e->length : 0;
}

char* MyVISCA::SetVISCACommand(VISCA_COMMAND_TYPE type, int& length, unsigned char a1, unsigned char a2,
                               unsigned char a3, unsigned char a4, unsigned char a5, unsigned char a6, unsigned char a7,
                               unsigned char a8, unsigned char a9, unsigned char a10, unsigned char a11,
                               unsigned char a12, unsigned char a13, unsigned char a14, unsigned char a15,
                               unsigned char a16, unsigned char a17, unsigned char a18)
{
    length = 0;
    const unsigned char args[18] = {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16, a17, a18};
    // Each call builds into the same m_message, so a second call overwrites the bytes returned by
    // the first; copy them to keep both.
    const int built = BuildVISCAMessage(type, args, m_message);
    if (built == 0)
        return nullptr;
    length = built;
    return reinterpret_cast<char*>(m_message);
}

int BuildVISCAMessage(VISCA_COMMAND_TYPE type, const unsigned char args[18], unsigned char out[VISCA_MAX_MESSAGE])
{
    const VISCACatalogueEntry* e = FindVISCACommand(type);
    // The length is checked against OUT's size before the copy. On 0, OUT is left untouched.
    if (!e || e->length == 0 || e->length > VISCA_MAX_MESSAGE)
        return 0;
    std::memcpy(out, e->tmpl, e->length);
    for (int i = 0; i < e->slotCount; ++i) {
        const VISCAArgSlot& s = e->slots[i];
        // Slots count arguments from 1, so argument 1 is args[0]. A number outside 1 to 18 puts in
        // 0 instead of reading past the array.
        const unsigned char v = s.argument >= 1 && s.argument <= 18 ? args[s.argument - 1] : 0;
        switch (s.kind) {
        case ARG_PLAIN:
            out[s.position] = v;
            break;
        case ARG_SPEED_ADD:
            // Adding and or-ing start from the template's byte and differ once bits overlap: a
            // template byte 01 with the argument 01 becomes 02 here but stays 01 with
            // ARG_SPEED_OR. A sum above 255 keeps its low 8 bits.
            out[s.position] = static_cast<unsigned char>(e->tmpl[s.position] + v);
            break;
        case ARG_SPEED_OR:
            out[s.position] = static_cast<unsigned char>(e->tmpl[s.position] | v);
            break;
        }
    }
    return e->length;
}

int BuildVISCADatagram(VISCA_COMMAND_TYPE type, const unsigned char args[18], uint32_t sequence,
                       unsigned char out[VISCA_HEADER_LENGTH + VISCA_MAX_MESSAGE])
{
    // The message is built first, straight into its place behind the header, because the header
    // needs its length. A 9-byte message makes a datagram of 17.
    const int len = BuildVISCAMessage(type, args, out + VISCA_HEADER_LENGTH);
    if (len == 0)
        return 0;
    WriteVISCAHeader(out, IsVISCAInquiry(type) ? VISCA_inquiry : VISCA_command, len, sequence);
    return VISCA_HEADER_LENGTH + len;
}

namespace {
inline bool IsSyntaxError(const char* msg)
{
    return static_cast<unsigned char>(msg[0]) == 0x60 && static_cast<unsigned char>(msg[1]) == 0x02;
}
inline int Nibble(char c)
{
    return static_cast<unsigned char>(c) & 0x0F;
}
} // namespace

// The class of the reply is not looked at here, so call ClassifyReply first: the error 90 60 02 FF
// would read as 2. A result of -1 is ambiguous, since a data byte of FF gives it too.
int MyVISCA::GetValue(const char* msg, int len)
{
    if (!msg || len < 3)
        return -1;
    return static_cast<signed char>(msg[2]);
}

int MyVISCA::GetValue2(const char* msg, int len, char& b2, char& b3)
{
    if (!msg || len < 4)
        return -1;
    b2 = msg[2];
    b3 = msg[3];
    // 90 50 01 0A FF gives 1*16+10 = 26. b2 and b3 receive the raw bytes, with their high halves,
    // and stay unchanged when -1 is returned.
    return Nibble(b2) * 16 + Nibble(b3);
}

int MyVISCA::GetValue(const char* msg, int len, char& b4, char& b5)
{
    if (!msg || len < 6)
        return -1;
    b4 = msg[4];
    b5 = msg[5];
    // 90 50 00 00 04 0B FF gives 4*16+11 = 75; bytes 2 and 3 are not checked for zero.
    return Nibble(b4) * 16 + Nibble(b5);
}

int MyVISCA::GetValue(const char* msg, int len, char& p, char& q, char& r, char& s)
{
    if (!msg || len != 7 || IsSyntaxError(msg))
        return -1;
    p = msg[2];
    q = msg[3];
    r = msg[4];
    s = msg[5];
    // The nibbles stay eight bits apart: 01 02 03 04 gives 0x01020304, not 0x1234. The largest
    // result is 0x0F0F0F0F, so -1 can't be mistaken for a value.
    return (Nibble(p) << 24) | (Nibble(q) << 16) | (Nibble(r) << 8) | Nibble(s);
}

int MyVISCA::GetValue(const char* msg, int len, char& p1, char& p2, char& p3, char& p4, char& t1, char& t2, char& t3,
                      char& t4)
{
    if (!msg || len != 11 || IsSyntaxError(msg))
        return -1;
    p1 = msg[2];
    p2 = msg[3];
    p3 = msg[4];
    p4 = msg[5];
    t1 = msg[6];
    t2 = msg[7];
    t3 = msg[8];
    t4 = msg[9];
    // Only the last four nibbles are in the result, spaced as in the four-nibble form; the first
    // four reach the caller through p1 to p4 alone.
    return (Nibble(t1) << 24) | (Nibble(t2) << 16) | (Nibble(t3) << 8) | Nibble(t4);
}

namespace {
const char kHexDigits[] = "0123456789abcdef";
} // namespace

wxString FormatBytes(const unsigned char* data, int len)
{
    wxString out;
    // Three characters a byte: two digits and a blank, which also follows the last byte.
    out.reserve(len * 3);
    for (int i = 0; i < len; ++i) {
        out += kHexDigits[data[i] >> 4];
        out += kHexDigits[data[i] & 0x0F];
        out += ' ';
    }
    return out;
}

// Composed as wide characters, which wxString keeps as they are:
// concatenating wxStrings, or formatting each byte, converts every piece
// through the locale and cost more than the rest of an exchange.
wxString FormatTrafficLine(const char* prefix, const unsigned char* data, int len, const char* suffix)
{
    static const wchar_t digits[] = L"0123456789abcdef";
    // The exact number of characters written below, with a negative LEN counted as 0. The buffer
    // choice relies on it, so a change to what a byte prints must change the 3 as well.
    const size_t size = std::strlen(prefix) + 3 * static_cast<size_t>(std::max(len, 0)) + std::strlen(suffix);
    wchar_t small[512];
    // Stays empty, without an allocation, for lines of up to 512 characters, which are composed on
    // the stack.
    std::vector<wchar_t> large(size > sizeof small / sizeof small[0] ? size : 0);
    wchar_t* out = large.empty() ? small : large.data();
    wchar_t* p = out;
    for (const char* c = prefix; *c; ++c)
        *p++ = static_cast<wchar_t>(*c);
    for (int i = 0; i < len; ++i) {
        *p++ = digits[data[i] >> 4];
        *p++ = digits[data[i] & 15];
        *p++ = L' ';
    }
    for (const char* c = suffix; *c; ++c)
        *p++ = static_cast<wchar_t>(*c);
    // No closing null was written, so the length has to be passed along.
    return wxString(out, static_cast<size_t>(p - out));
}

std::string FormatHex(const unsigned char* data, int len)
{
    std::string out;
    for (int i = 0; i < len; ++i) {
        if (i)
            out += ' ';
        out += kHexDigits[data[i] >> 4];
        out += kHexDigits[data[i] & 0x0F];
    }
    return out;
}

bool ParseHexBytes(const std::string& text, std::vector<unsigned char>& out, std::string& error)
{
    // OUT is filled only after all checks have passed, so it is empty after a failure.
    out.clear();
    std::string digits;
    for (char c : text) {
        if (c == ' ' || c == ',' || c == ':' || c == '\t')
            continue;
        // The cast matters because isxdigit is undefined for negative values, which a char above
        // 7F may have. A "0x" prefix is refused at its x.
        if (!std::isxdigit(static_cast<unsigned char>(c))) {
            error = std::string("not a hexadecimal digit: '") + c + "'";
            return false;
        }
        digits += c;
    }
    if (digits.empty()) {
        error = "no bytes given";
        return false;
    }
    // Digits are paired after the separators are gone, so "8 101" becomes 81 01 while "8 1 0"
    // fails with three digits.
    if (digits.size() % 2) {
        error = "odd number of hexadecimal digits";
        return false;
    }
    for (size_t i = 0; i < digits.size(); i += 2)
        out.push_back(static_cast<unsigned char>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return true;
}
