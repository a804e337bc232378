// tavlin-visca: the station's VISCA core from the command line.
// Output is one name=value per line; errors go to standard error with a
// non-zero exit status.
#include "CameraFields.h"
#include "CameraJobs.h"
#include "CameraSession.h"
#include "CameraReadout.h"
#include "SettingsCompare.h"
#include "SettingsFile.h"
#include "AppLog.h"
#include "MyVISCA.h"
#include "VISCAEngine.h"
#include "VISCATransport.h"
#include "WriteBack.h"

#include <wx/file.h>
#include <wx/init.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <iomanip>
#include <deque>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Asking for help prints this to standard output, an unknown command prints it to standard error.
// A new command needs its text here and its branch in main().
const char* kUsage =
    "usage: tavlin-visca COMMAND ...\n"
    "  encode NAME [A1 ... A18] [--seq N]   build a message and its VISCA-over-IP datagram\n"
    "  decode HEX...                        classify a reply message or datagram and read its values\n"
    "  identify HEX...                      identify a camera from its version reply\n"
    "  decode-block basic|preset|advanced|color-gain|color-hue HEX...\n"
    "                                       decode a 16-byte block reply\n"
    "  settings-read FILE                   print the 35 values a settings file loads\n"
    "  settings-write FILE                  write a settings file from MEMBER=value lines on stdin\n"
    "  settings-pull [--bind ADDR] [--baud N] TARGET FILE\n"
    "                                       read a camera's settings and save them as a settings file\n"
    "  settings-diff FILE FILE              one line per differing member: MEMBER: A -> B (exit 1 if any)\n"
    "  settings-push [--bind ADDR] [--baud N] [--pause MS] [--force] TARGET FILE\n"
    "                                       write a settings file back to a camera: what differs from the\n"
    "                                       camera's settings, one command at a time, each with its result\n"
    "  send [--bind ADDR] [--baud N] [--grace MS] TARGET NAME [A1 ... A18]\n"
    "                                       one exchange with a camera, logged as the log pane shows it\n"
    "  batch [--bind ADDR] [--baud N]       exchanges from standard input, one 'TARGET NAME [A1 ... A18]'\n"
    "                                       a line; each camera in order, cameras in parallel; one result\n"
    "                                       line per finished exchange\n"
    "TARGET is a camera on the network, HOST (VISCA over IP, UDP 52381; a :PORT after it is the video\n"
    "source's and is not used) or visca-ip://HOST:PORT, raw-udp://HOST:PORT, raw-tcp://HOST:PORT (raw\n"
    "VISCA without the header; the port defaults to 52381, 1259, 5678), or a serial camera DEVICE:ADDRESS.\n"
    "NAME is a command enumerator such as COM_ZOOM_TELE or its value (0x060003).\n"
    "HEX is bytes as two hex digits each, separated by blanks or not.\n";

// Returns the exit status 1, so a command can end with the message and the status in one
// statement.
int Fail(const std::string& text)
{
    std::cerr << "tavlin-visca: " << text << "\n";
    return 1;
}

// Takes the whole string or fails. OUT may be overwritten even when the result is false, so
// callers use it only after success.
bool ParseInt(const std::string& s, long& out)
{
    // An empty string would otherwise pass as 0, because strtol stops at its end at once.
    if (s.empty())
        return false;
    // strtol sets errno when a number is out of range but does not clear it on success, so an
    // older error must be wiped first.
    errno = 0;
    char* end = nullptr;
    // Base 0 lets the prefix decide: "16" is 16, "0x10" is also 16, and "010" is octal 8.
    out = std::strtol(s.c_str(), &end, 0);
    return errno == 0 && end && *end == '\0';
}

// Joins the arguments and reads them as hexadecimal bytes, then finds the
// message in them.
bool ReadMessage(const std::vector<std::string>& args, std::vector<unsigned char>& bytes, VISCAMessageLocation& loc,
                 std::string& error)
{
    std::string text;
    for (const std::string& a : args)
        text += a + " ";
    // The search for the message runs only when the bytes could be read, so ERROR comes from the
    // step that failed.
    return ParseHexBytes(text, bytes, error) &&
           LocateVISCAMessage(bytes.data(), static_cast<int>(bytes.size()), loc, error);
}

// NAME and up to 18 byte arguments.
bool ParseCommand(const std::vector<std::string>& args, const VISCACatalogueEntry*& entry,
                  std::vector<unsigned char>& values, std::string& error)
{
    if (args.empty()) {
        error = "a command name is needed";
        return false;
    }
    // A name goes before a number; the number is tried only when no enumerator matches, so
    // COM_ZOOM_TELE and its value both lead to a catalogue entry.
    entry = FindVISCACommandByName(args[0].c_str());
    long number = 0;
    if (!entry && ParseInt(args[0], number))
        entry = FindVISCACommand(static_cast<int>(number));
    if (!entry) {
        error = "no message for '" + args[0] + "'";
        return false;
    }
    for (size_t i = 1; i < args.size(); ++i) {
        long v = 0;
        if (!ParseInt(args[i], v) || v < 0 || v > 255) {
            error = "argument '" + args[i] + "' is not a byte value (0 to 255)";
            return false;
        }
        values.push_back(static_cast<unsigned char>(v));
    }
    if (values.size() > 18) {
        error = "at most 18 arguments";
        return false;
    }
    // Filled up with zeros to exactly 18, so that the callers can hand on or copy a full argument
    // list however few were given. "COM_X 5" would give 5 and then seventeen zeros.
    values.resize(18, 0);
    return true;
}

int Encode(const std::vector<std::string>& args)
{
    long seq = 0;
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        // The option may stand anywhere. It and its number are taken out here, as ParseCommand
        // would try to read them as a name or a byte argument.
        if (args[i] == "--seq") {
            if (i + 1 >= args.size() || !ParseInt(args[i + 1], seq) || seq < 0 || seq > 255)
                return Fail("--seq needs a number from 0 to 255");
            ++i;
        } else {
            rest.push_back(args[i]);
        }
    }
    const VISCACatalogueEntry* entry = nullptr;
    std::vector<unsigned char> values;
    std::string error;
    if (!ParseCommand(rest, entry, values, error))
        return Fail(error);
    // ParseCommand has refused an empty list, so the first word exists.
    const std::string name = rest[0];

    unsigned char datagram[VISCA_HEADER_LENGTH + VISCA_MAX_MESSAGE];
    // A size of 0 means that no message could be built for this type, which ends the command
    // before the lengths below are worked out.
    const int size = BuildVISCADatagram(entry->type, values.data(), static_cast<uint32_t>(seq), datagram);
    if (size == 0)
        return Fail("no message for '" + name + "'");
    // The message lies behind the header in the same buffer, so both printed lines show the same
    // bytes, once without the header and once with it.
    const unsigned char* msg = datagram + VISCA_HEADER_LENGTH;
    const int length = size - VISCA_HEADER_LENGTH;
    char value[16];
    std::snprintf(value, sizeof value, "0x%06X", static_cast<unsigned>(entry->type));
    std::cout << "name=" << entry->name << "\n"
              << "value=" << value << "\n"
              << "template=" << entry->templateName << "\n"
              << "inquiry=" << (IsVISCAInquiry(entry->type) ? 1 : 0) << "\n"
              << "length=" << length << "\n"
              << "message=" << FormatHex(msg, length) << "\n"
              << "datagram=" << FormatHex(datagram, size) << "\n";
    return 0;
}

// The words that the class= output lines carry; scripts that read the output depend on them. A
// value outside the four reply classes reads as not-a-reply.
const char* ClassName(VISCAReplyClass c)
{
    switch (c) {
    case REPLY_ACK:
        return "acknowledge";
    case REPLY_INQUIRY:
        return "inquiry-data";
    case REPLY_COMPLETION:
        return "completion";
    case REPLY_ERROR:
        return "error";
    default:
        return "not-a-reply";
    }
}

void PrintHexValue(const char* name, int v)
{
    char buf[16];
    // The cast shows a negative value as its 32-bit pattern: -1 prints as 0xFFFFFFFF next to the
    // decimal -1.
    std::snprintf(buf, sizeof buf, "0x%08X", static_cast<unsigned>(v));
    std::cout << name << "=" << v << "\n" << name << "_hex=" << buf << "\n";
}

// Prints from the general to the particular: the datagram's header if there is one, the class, the
// address and socket, and values only for inquiry data. Input that is readable but no reply still
// ends with status 0.
int Decode(const std::vector<std::string>& args)
{
    std::vector<unsigned char> bytes;
    std::string error;
    VISCAMessageLocation loc;
    if (!ReadMessage(args, bytes, loc, error))
        return Fail(error);
    if (loc.datagram) {
        std::cout << "datagram=1\n"
                  << "payload_type=" << FormatHex(bytes.data(), 2) << "\n"
                  << "sequence=" << loc.sequence << "\n";
        if (!loc.reply) {
            std::cout << "class=not-a-reply\n";
            return 0;
        }
    }
    std::cout << "length=" << loc.len << "\n";
    VISCAReplyClass cls = ClassifyReply(loc.msg, loc.len);
    std::cout << "class=" << ClassName(cls) << "\n";
    if (cls == REPLY_NONE)
        return 0;
    // The sender's address is in bits 4 to 6 of the first byte and the socket in the low half of
    // the second: 90 41 FF gives address 1 and socket 1.
    std::cout << "address=" << ((loc.msg[0] >> 4) & 0x07) << "\n";
    std::cout << "socket=" << (loc.msg[1] & 0x0F) << "\n";
    // The length test makes sure that there is a code byte between the first two bytes and the
    // terminator.
    if (cls == REPLY_ERROR && loc.len >= 4) {
        char code[8];
        std::snprintf(code, sizeof code, "%02x", loc.msg[2]);
        std::cout << "error_code=" << code << "\n";
    }
    if (cls != REPLY_INQUIRY)
        return 0;
    const char* m = reinterpret_cast<const char*>(loc.msg);
    // The readers also hand back the single parts of a value; these go here and are not printed.
    char c[8];
    if (loc.len == 4)
        std::cout << "get_value=" << MyVISCA::GetValue(m, loc.len) << "\n";
    if (loc.len == 5)
        std::cout << "get_value2=" << MyVISCA::GetValue2(m, loc.len, c[0], c[1]) << "\n";
    // The reply alone does not tell how its four data bytes are meant, so both readings are
    // printed. The number of arguments picks the GetValue overload: two parts for the first line,
    // four for the second.
    if (loc.len == 7) {
        std::cout << "get_value_pq=" << MyVISCA::GetValue(m, loc.len, c[0], c[1]) << "\n";
        PrintHexValue("get_value4", MyVISCA::GetValue(m, loc.len, c[0], c[1], c[2], c[3]));
    }
    if (loc.len == 11)
        PrintHexValue("get_value8", MyVISCA::GetValue(m, loc.len, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]));
    return 0;
}

// Reads a version reply given as bytes, without a camera. The record is initialised first, and a
// refusal by IdentifyCamera is reported as a wrong length.
int Identify(const std::vector<std::string>& args)
{
    std::vector<unsigned char> bytes;
    std::string error;
    VISCAMessageLocation loc;
    if (!ReadMessage(args, bytes, loc, error))
        return Fail(error);
    MyCameraInfo info;
    InitCameraInfo(info);
    if (!IdentifyCamera(loc.msg, loc.len, info))
        return Fail("a version reply is " + std::to_string(VERSION_REPLY_LENGTH) + " bytes, not " +
                    std::to_string(loc.len));
    std::cout << "m_strModel=" << info.m_strModel.utf8_str() << "\n"
              << "m_strLensModel=" << info.m_strLensModel.utf8_str() << "\n"
              << "m_strROMVersion=" << info.m_strROMVersion.utf8_str() << "\n"
              << "m_bExtColor=" << (info.m_bExtColor ? 1 : 0) << "\n"
              << "m_bHasTally=" << (info.m_bHasTally ? 1 : 0) << "\n";
    return 0;
}

int DecodeBlock(const std::vector<std::string>& args)
{
    if (args.empty())
        return Fail("decode-block needs a block kind");
    const CameraBlockKind* kind = FindCameraBlockKind(args[0].c_str());
    if (!kind) {
        // The names are collected from the table itself, so the message also lists a kind that is
        // added later.
        int count = 0;
        const CameraBlockKind* kinds = CameraBlockKinds(&count);
        std::string names;
        for (int i = 0; i < count; ++i)
            names += (i ? ", " : "") + std::string(kinds[i].name);
        return Fail("unknown block kind '" + args[0] + "' (" + names + ")");
    }
    std::vector<unsigned char> bytes;
    std::string error;
    VISCAMessageLocation loc;
    // The first argument is the block kind; only the ones after it are bytes.
    if (!ReadMessage(std::vector<std::string>(args.begin() + 1, args.end()), bytes, loc, error))
        return Fail(error);
    MyCameraInfo info;
    InitCameraInfo(info);
    if (!kind->decode(loc.msg, loc.len, info))
        return Fail("a block reply is " + std::to_string(BLOCK_REPLY_LENGTH) + " bytes, not " +
                    std::to_string(loc.len));
    // The list of field names ends with a null pointer. Each name in it must be one that
    // FindCameraField knows, because the result is used at once.
    for (const char* const* name = kind->fields; *name; ++name)
        std::cout << *name << "=" << FindCameraField(*name)->Get(info) << "\n";
    return 0;
}

int SettingsRead(const std::vector<std::string>& args)
{
    if (args.size() != 1)
        return Fail("settings-read needs one file");
    FILE* fp = std::fopen(args[0].c_str(), "r");
    // errno is read straight after the failed open, before another call can change it.
    if (!fp)
        return Fail("cannot open '" + args[0] + "': " + std::strerror(errno));
    MyCameraInfo info; // all zero, as a load starts
    LoadCameraInfo(&info, fp);
    std::fclose(fp);
    const SettingsFileLine* lines = SettingsFileLines();
    // Printed in the order of the line table, as MEMBER=value, which is the form settings-write
    // takes on its standard input.
    for (int i = 0; i < SETTINGS_FILE_LINES; ++i)
        std::cout << lines[i].field->name << "=" << SettingsLineValue(lines[i], info) << "\n";
    return 0;
}

// Reads all of standard input before it creates the file, so a bad line ends the command and
// leaves a file of that name as it was.
int SettingsWrite(const std::vector<std::string>& args)
{
    if (args.size() != 1)
        return Fail("settings-write needs one file");
    // Members that the input does not name keep the value this record starts with.
    MyCameraInfo info;
    std::string text;
    int lineNo = 0;
    while (std::getline(std::cin, text)) {
        // Counted before blank lines are skipped, so that the number in an error is the line's
        // true place in the input.
        ++lineNo;
        if (text.empty())
            continue;
        size_t eq = text.find('=');
        if (eq == std::string::npos)
            return Fail("line " + std::to_string(lineNo) + ": expected MEMBER=value");
        std::string member = text.substr(0, eq);
        long value = 0;
        // A long can be wider than 32 bits, so the range is tested before the value is narrowed to
        // int further down.
        if (!ParseInt(text.substr(eq + 1), value) || value < INT32_MIN || value > INT32_MAX)
            return Fail("line " + std::to_string(lineNo) + ": '" + text.substr(eq + 1) + "' is not a 32-bit integer");
        const SettingsFileLine* line = FindSettingsFileLine(member.c_str());
        if (!line)
            return Fail("line " + std::to_string(lineNo) + ": '" + member + "' is not stored in a settings file");
        SetSettingsLineValue(*line, info, static_cast<int>(value));
    }
    wxFile file;
    // The second argument lets an existing file be replaced.
    if (!file.Create(wxString::FromUTF8(args[0].c_str()), true))
        return Fail("cannot create '" + args[0] + "'");
    SaveCameraInfo(&info, file);
    // Closing is checked as well, because an error in writing may show only then.
    if (!file.Close())
        return Fail("cannot write '" + args[0] + "'");
    return 0;
}

// Guards standard output for PrintLine, so that lines from two threads do not mix.
std::mutex g_printMutex;

// Log lines and result lines come from the engine's thread and from main().
void PrintLine(const wxString& text)
{
    // Held until the flush is done; a line therefore appears whole and at once, also when the
    // output goes to a pipe.
    std::lock_guard<std::mutex> lock(g_printMutex);
    std::cout << text.utf8_str() << "\n" << std::flush;
}

// Options shared by send and batch.
struct LinkOptions {
    // Empty unless the environment or --bind names an address.
    std::string bind;
    long baud = 9600;
    // Milliseconds to wait after a success for a late completion. Commands that do not offer
    // --grace still use this default where they wait.
    long grace = 300;
};

// Takes --bind, --baud (and --grace when GRACE) out of ARGS into OPTIONS.
bool ParseLinkOptions(const std::vector<std::string>& args, bool grace, LinkOptions& options,
                      std::vector<std::string>& rest, std::string& error)
{
    // Read before the arguments, so that --bind on the command line replaces it.
    if (const char* bind = std::getenv("TAVLIN_VISCA_BIND"))
        options.bind = bind;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Without GRACE, --grace is no option and lands in REST, where the caller's count of plain
        // arguments rejects it.
        const bool known = a == "--bind" || a == "--baud" || (grace && a == "--grace");
        // Tested once for all options, so each branch below can step to the next argument without
        // looking.
        if (known && i + 1 >= args.size()) {
            error = a + " needs a value";
            return false;
        }
        if (a == "--bind") {
            options.bind = args[++i];
        } else if (a == "--baud") {
            // Only the two listed rates pass; "0x2580" does too, since ParseInt reads it as 9600.
            if (!ParseInt(args[++i], options.baud) || (options.baud != 9600 && options.baud != 38400)) {
                error = "--baud is 9600 or 38400";
                return false;
            }
        } else if (grace && a == "--grace") {
            if (!ParseInt(args[++i], options.grace) || options.grace < 0 || options.grace > 10000) {
                error = "--grace is 0 to 10000 milliseconds";
                return false;
            }
        } else {
            rest.push_back(a);
        }
    }
    return true;
}

// A camera as a TARGET names it: the engine's address, whether it is on a
// serial line, and how it takes VISCA when it is on the network.
struct Target {
    std::string text; // as given
    std::string address;
    bool serial = false;
    // Has a meaning only for a camera on the network; a serial target leaves it at its default.
    VISCATransport transport;
};

// Reads TEXT as a target: a serial camera's path starts with "/", anything
// else is a camera on the network (ParseVISCANetworkTarget). False with ERROR,
// and nothing may be sent then.
bool ParseTarget(const std::string& text, Target& target, std::string& error)
{
    target.text = text;
    // A host name or a URL form does not begin with a slash, so one character is enough to tell
    // the two kinds apart.
    target.serial = !text.empty() && text[0] == '/';
    if (target.serial) {
        target.address = text;
        return true;
    }
    if (!ParseVISCANetworkTarget(text, target.address, target.transport, error)) {
        error += "; nothing was sent";
        return false;
    }
    return true;
}

// A camera session for the targets of one run, with an engine that has the
// UDP socket when one of them takes VISCA over IP, the transports of the
// cameras on the network and the serial lines of the others. Its results
// come on the engine's thread.
std::unique_ptr<CameraSession> StartSession(const LinkOptions& options, const std::vector<Target>& targets,
                                            std::string& error)
{
    VISCAEngine::Options engineOptions;
    engineOptions.bindAddress = options.bind;
    // The reply port is taken only when a target needs it, so runs with serial or raw cameras
    // alone do not fail because the port is in use.
    engineOptions.listen =
        std::any_of(targets.begin(), targets.end(), [](const Target& t) { return !t.serial && !t.transport.IsRaw(); });
    auto engine = std::make_unique<VISCAEngine>(engineOptions);
    if (engineOptions.listen && !engine->IsListening()) {
        // Without the socket a VISCA over IP camera's replies could not arrive, so the run ends
        // here instead of waiting for them.
        error = "cannot bind the reply port " + std::to_string(engineOptions.localPort) +
                (options.bind.empty() ? std::string() : " on " + options.bind);
        return nullptr;
    }
    for (const Target& t : targets) {
        if (!t.serial)
            continue;
        // Cut at the last colon, which stands before the camera's address on the line:
        // "/dev/ttyUSB0:1" gives the device "/dev/ttyUSB0".
        const std::string device = t.address.substr(0, t.address.rfind(':'));
        if (!engine->OpenSerialLine(device, static_cast<int>(options.baud), nullptr)) {
            error = "cannot open the serial device of '" + t.text + "'";
            return nullptr;
        }
    }
    // The session's way of passing on a callback is to run it at once, on the thread that brings
    // it. Callers must therefore expect results off the main thread and hand them over with a
    // promise or a lock.
    auto session = std::make_unique<CameraSession>([](std::function<void()> fn) { fn(); });
    // The session owns the engine from here on; ENGINE is empty after the move and must not be
    // used below.
    session->SetEngine(std::move(engine));
    // Set before the session is returned, so that the first request already finds its camera's
    // transport.
    for (const Target& t : targets)
        if (!t.serial)
            session->SetTransport(t.address, t.transport);
    return session;
}

// Checks the options, the target and the command first, so that a mistake in any of them ends the
// run before an engine exists. Then it submits one request, waits for its result and prints it
// after the log.
int Send(const std::vector<std::string>& args)
{
    LinkOptions options;
    std::vector<std::string> rest;
    std::string error;
    if (!ParseLinkOptions(args, true, options, rest, error))
        return Fail(error);
    if (rest.size() < 2)
        return Fail("send needs a target and a command name");
    Target target;
    if (!ParseTarget(rest[0], target, error))
        return Fail(error);
    const VISCACatalogueEntry* entry = nullptr;
    std::vector<unsigned char> v;
    if (!ParseCommand(std::vector<std::string>(rest.begin() + 1, rest.end()), entry, v, error))
        return Fail(error);

    // Installed before the engine starts, so that its first log lines are printed too. Each way
    // out below takes it off again.
    SetLogSink(PrintLine);
    std::unique_ptr<CameraSession> session = StartSession(options, {target}, error);
    if (!session) {
        SetLogSink(nullptr);
        return Fail(error);
    }
    VISCARequest request;
    request.type = entry->type;
    // ParseCommand always leaves 18 values, and the request's argument array has to hold that
    // many.
    std::copy(v.begin(), v.end(), request.args.begin());
    std::promise<VISCAResult> done;
    // The callback refers to the local promise. That holds because the next line blocks until the
    // promise is set.
    session->Submit(target.address, target.serial, request, [&done](const VISCAResult& r) { done.set_value(r); });
    const VISCAResult result = done.get_future().get();
    // A completion that follows an acknowledge is logged as it arrives.
    if (result.Succeeded() && !IsVISCAInquiry(entry->type))
        std::this_thread::sleep_for(std::chrono::milliseconds(options.grace));
    // The session goes before the sink, so that what the engine logs while it stops is still
    // printed, and the result lines below come after it.
    session.reset();
    SetLogSink(nullptr);

    std::cout << "result=" << result.code << "\n";
    // Without a reply, as when the camera stays silent, the numeric result is the only output
    // line.
    if (!result.reply.empty()) {
        std::cout << "reply=" << FormatHex(result.reply.data(), static_cast<int>(result.reply.size())) << "\n";
        std::cout << "class=" << ClassName(result.replyClass) << "\n";
    }
    return result.Succeeded() ? 0 : 1;
}

// One line of a batch: TARGET NAME [A1 ... A18].
struct BatchLine {
    Target target;
    const VISCACatalogueEntry* entry = nullptr;
    VISCARequest request;
};

// Works in three stages: it reads and checks the whole input, makes sure that each host has one
// transport, then runs a queue for each target. Nothing is sent until the last line has been
// checked.
int Batch(const std::vector<std::string>& args)
{
    LinkOptions options;
    std::vector<std::string> rest;
    std::string error;
    if (!ParseLinkOptions(args, false, options, rest, error))
        return Fail(error);
    if (!rest.empty())
        return Fail("batch takes its exchanges from standard input");

    std::vector<BatchLine> lines;
    std::string text;
    // The number counts blank lines and comments too, so that an error points to the right line of
    // the input.
    for (int number = 1; std::getline(std::cin, text); number++) {
        std::istringstream in(text);
        std::vector<std::string> words;
        for (std::string w; in >> w;)
            words.push_back(w);
        // A line whose first word begins with # is a comment. The test for no words comes first,
        // as the second one looks into the first word.
        if (words.empty() || words[0][0] == '#')
            continue;
        if (words.size() < 2)
            return Fail("line " + std::to_string(number) + ": a target and a command name are needed");
        BatchLine line;
        if (!ParseTarget(words[0], line.target, error))
            return Fail("line " + std::to_string(number) + ": " + error);
        std::vector<unsigned char> v;
        if (!ParseCommand(std::vector<std::string>(words.begin() + 1, words.end()), line.entry, v, error))
            return Fail("line " + std::to_string(number) + ": " + error);
        line.request.type = line.entry->type;
        std::copy(v.begin(), v.end(), line.request.args.begin());
        lines.push_back(line);
    }

    // One camera, one transport: a host named with two is a mistake.
    std::map<std::string, const Target*> hosts;
    std::vector<Target> targets;
    for (const BatchLine& l : lines) {
        // A new key starts with a null pointer, which the first line of that camera fills. The
        // pointers lead into LINES, which must not grow from here on. The prefix keeps serial and
        // network addresses apart.
        const Target*& first = hosts[(l.target.serial ? "serial:" : "ip:") + l.target.address];
        if (!first)
            first = &l.target;
        else if (!l.target.serial && first->transport != l.target.transport)
            return Fail("'" + first->text + "' and '" + l.target.text +
                        "' name one camera with two transports; nothing was sent");
        targets.push_back(l.target);
    }
    SetLogSink(PrintLine);
    std::unique_ptr<CameraSession> session = StartSession(options, targets, error);
    if (!session) {
        SetLogSink(nullptr);
        return Fail(error);
    }
    // Each camera's lines one after the other, in their order; the cameras in
    // parallel. (Submitted all at once, a long batch would fill a camera's
    // queue, and the engine would drop slider values that a newer one replaces.)
    std::map<std::string, std::deque<BatchLine>> perTarget;
    // Queued under the target as it was written. The map is sorted by that text, so the cameras
    // start in the order of their names and not in that of the input.
    for (const BatchLine& l : lines)
        perTarget[l.target.text].push_back(l);
    std::mutex mutex;
    std::condition_variable finished;
    size_t done = 0;
    bool allSucceeded = true;
    // Sends the next line of one target, and the callback of that line calls this again. A target
    // thus has one exchange open at a time. It is a std::function so that the body can refer to
    // itself by name.
    std::function<void(const std::string&)> submitNext = [&](const std::string& target) {
        BatchLine l;
        {
            // Held only to take the line from the queue. It must be free again before Submit,
            // because the callback locks the same mutex.
            std::lock_guard<std::mutex> lock(mutex);
            std::deque<BatchLine>& queue = perTarget[target];
            if (queue.empty())
                return;
            l = queue.front();
            queue.pop_front();
        }
        // The line is captured by value, since this call returns before the result comes. The rest
        // is captured by reference to locals of Batch, which stay alive until the session is gone.
        session->Submit(l.target.address, l.target.serial, l.request, [&, l](const VISCAResult& r) {
            std::ostringstream out;
            out << "target=" << l.target.text << " name=" << l.entry->name << " result=" << r.code
                << " class=" << (r.reply.empty() ? VISCAOutcomeName(r.outcome) : ClassName(r.replyClass));
            if (!r.reply.empty())
                out << " reply=" << FormatHex(r.reply.data(), static_cast<int>(r.reply.size()));
            out << " ms=" << std::fixed << std::setprecision(1) << r.ms;
            // Printed before the exchange is counted, so that the wait below cannot end while a
            // result line is still missing.
            PrintLine(wxString::FromUTF8(out.str().c_str()));
            {
                std::lock_guard<std::mutex> lock(mutex);
                // One failure makes the exit status 1 but does not stop the queue; the lines after
                // it are still sent.
                allSucceeded = allSucceeded && r.Succeeded();
                done++;
                finished.notify_all();
            }
            // Called outside the lock, which it takes itself. After the last exchange the queues
            // are all empty, so it returns without touching the session that Batch may be closing
            // by then.
            submitNext(l.target.text);
        });
    };
    // The names are copied first, because after the first submit the callbacks use the map on the
    // engine's thread while this loop is still running.
    std::vector<std::string> starts;
    for (auto& entry : perTarget)
        starts.push_back(entry.first);
    for (const std::string& target : starts)
        submitNext(target);
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The count is tested under the lock, so a result that comes before the wait is not
        // missed. An input without exchanges passes at once and ends with status 0.
        finished.wait(lock, [&] { return done == lines.size(); });
    }
    session.reset();
    SetLogSink(nullptr);
    return allSucceeded ? 0 : 1;
}

// Reads the camera completely before it touches the file: when one part of the settings does not
// come, nothing is saved and an existing file stays.
int SettingsPull(const std::vector<std::string>& args)
{
    LinkOptions options;
    std::vector<std::string> rest;
    std::string error;
    if (!ParseLinkOptions(args, false, options, rest, error))
        return Fail(error);
    if (rest.size() != 2)
        return Fail("settings-pull needs a target and a file");
    Target target;
    if (!ParseTarget(rest[0], target, error))
        return Fail(error);
    SetLogSink(PrintLine);
    std::unique_ptr<CameraSession> session = StartSession(options, {target}, error);
    if (!session) {
        SetLogSink(nullptr);
        return Fail(error);
    }
    MyCameraInfo info;
    InitCameraInfo(info);
    std::promise<SettingsReadOutcome> done;
    session->ReadSettings(target.address, target.serial, info,
                          [&done](const SettingsReadOutcome& o) { done.set_value(o); });
    // Blocks until the outcome arrives from the engine's thread. It is taken as a copy, so it
    // stays valid after the session is closed.
    const SettingsReadOutcome read = done.get_future().get();
    session.reset();
    SetLogSink(nullptr);
    if (!read.ok)
        return Fail("the camera did not send its " + read.failed + "; nothing was saved");
    // The values are those of the outcome, not of INFO, which only gave the read its starting
    // state.
    if (!WriteSettingsFile(rest[1], read.info, error))
        return Fail(error);
    std::cout << "saved=" << rest[1] << "\n";
    return 0;
}

// Takes --pause MS and --force out of ARGS.
bool ParsePushOptions(const std::vector<std::string>& args, WriteBackOptions& options, std::vector<std::string>& rest,
                      std::string& error)
{
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--force") {
            options.force = true;
        } else if (args[i] == "--pause") {
            long ms = 0;
            // The test for a next argument comes first, as the step to it happens inside the
            // condition. The upper limit also makes the cast to int below lossless.
            if (i + 1 >= args.size() || !ParseInt(args[++i], ms) || ms < 0 || ms > 10000) {
                error = "--pause is 0 to 10000 milliseconds";
                return false;
            }
            options.pauseMs = static_cast<int>(ms);
        } else {
            // The link options pass through here untouched, with their values, for
            // ParseLinkOptions to read afterwards.
            rest.push_back(args[i]);
        }
    }
    return true;
}

// Builds the line for one command of a write-back in the form of a batch result, with the step and
// the setting in front.
std::string PushLine(const WriteBackCommand& c)
{
    const VISCACatalogueEntry* entry = FindVISCACommand(c.command.type);
    const VISCAResult& r = c.result;
    std::ostringstream out;
    // Steps count from 0 inside and from 1 in the output, so the first of 12 prints as step=1/12.
    // A row without a member is named by its label, and a type without a catalogue entry prints as
    // "?".
    out << "step=" << c.step + 1 << "/" << c.steps << " setting=" << (c.row->member ? c.row->member : c.row->label)
        << " name=" << (entry ? entry->name : "?") << " result=" << r.code
        << " class=" << (r.reply.empty() ? VISCAOutcomeName(r.outcome) : ClassName(r.replyClass));
    if (!r.reply.empty())
        out << " reply=" << FormatHex(r.reply.data(), static_cast<int>(r.reply.size()));
    out << " ms=" << std::fixed << std::setprecision(1) << r.ms;
    // A negative progress stands for none, and the part is left out.
    if (c.progress >= 0)
        out << " progress=" << c.progress;
    return out.str();
}

// Goes from step to step and stops at the first that fails: read the file, identify the camera,
// read its settings, check the ranges, write what differs. All that comes before the write only
// asks, so each earlier exit can say that nothing was sent.
int SettingsPush(const std::vector<std::string>& args)
{
    LinkOptions options;
    WriteBackOptions push;
    std::vector<std::string> links, rest;
    std::string error;
    // Two passes: "--pause 50 --baud 38400 T F" leaves "--baud 38400 T F" after the first and "T
    // F" after the second.
    if (!ParsePushOptions(args, push, links, error) || !ParseLinkOptions(links, false, options, rest, error))
        return Fail(error);
    if (rest.size() != 2)
        return Fail("settings-push needs a target and a file");
    Target target;
    if (!ParseTarget(rest[0], target, error))
        return Fail(error);
    // The file's values in a record of its own, as the station loads a file:
    // a file tells no lens, so its near limit goes only to a camera without one.
    MyCameraInfo values;
    // Read before the session starts, so an unreadable file ends the run without opening a port or
    // a serial line.
    if (!ReadSettingsFile(rest[1], values.Settings(), error))
        return Fail(error + "; nothing was sent");

    SetLogSink(PrintLine);
    std::unique_ptr<CameraSession> session = StartSession(options, {target}, error);
    if (!session) {
        SetLogSink(nullptr);
        return Fail(error);
    }
    // What the camera is and holds, so that only what differs is sent.
    MyCameraInfo current;
    InitCameraInfo(current);
    std::promise<IdentifyOutcome> identified;
    session->Identify(target.address, target.serial, current,
                      [&](const IdentifyOutcome& o) { identified.set_value(o); });
    // Each exchange is waited for before the next begins, because the next one builds on its
    // outcome.
    const IdentifyOutcome id = identified.get_future().get();
    if (!id.answered) {
        session.reset();
        SetLogSink(nullptr);
        return Fail("the camera does not answer; nothing was sent");
    }
    std::promise<SettingsReadOutcome> read;
    // Starts from the record that the identification filled, so the outcome describes both the
    // camera and its settings for the steps below.
    session->ReadSettings(target.address, target.serial, id.info,
                          [&](const SettingsReadOutcome& o) { read.set_value(o); });
    const SettingsReadOutcome now = read.get_future().get();
    if (!now.ok) {
        session.reset();
        SetLogSink(nullptr);
        return Fail("the camera did not send its " + now.failed + "; nothing was sent");
    }
    // A value outside its setting's range would go out as malformed VISCA.
    const std::vector<const ControlRow*> bad =
        ControlRowsOutOfRange(ApplyOrder::WriteBack, values, now.info, push.force);
    if (!bad.empty()) {
        session.reset();
        SetLogSink(nullptr);
        // Only the first bad row is named, but a single one is enough to hold back the whole file.
        return Fail(ControlRangeError(*bad.front(), values) + "; nothing was sent");
    }

    std::promise<WriteBackOutcome> done;
    session->WriteBack(
        target.address, target.serial, values, now.info, push,
        [](const WriteBackCommand& c) { PrintLine(wxString::FromUTF8(PushLine(c).c_str())); },
        [&](const WriteBackOutcome& o) { done.set_value(o); });
    const WriteBackOutcome outcome = done.get_future().get();
    // A completion that follows the last acknowledge is logged as it arrives.
    if (outcome.commandsAccepted > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(options.grace));
    session.reset();
    SetLogSink(nullptr);

    std::cout << "end=" << WriteBackEndName(outcome.end) << "\n"
              << "written=" << outcome.written.size() << "\n"
              << "refused=" << outcome.refused.size() << "\n"
              << "partly=" << outcome.partly.size() << "\n"
              << "not_sent=" << outcome.notSent.size() << "\n";
    // The summary goes to standard error, which keeps standard output to name=value lines.
    const std::string summary = WriteBackSummary(outcome);
    if (!summary.empty())
        std::cerr << summary << "\n";
    return outcome.AllWritten() ? 0 : 1;
}

int SettingsDiff(const std::vector<std::string>& args)
{
    if (args.size() != 2)
        return Fail("settings-diff needs two files");
    MyCameraSettings a, b;
    // Both records start from the same state, so that a member which neither file sets does not
    // show up as a difference.
    ResetCameraSettings(a);
    ResetCameraSettings(b);
    std::string error;
    // The first file that cannot be read ends the comparison, and ERROR is the one of that file.
    if (!ReadSettingsFile(args[0], a, error) || !ReadSettingsFile(args[1], b, error))
        return Fail(error);
    const std::vector<std::string> lines = SettingsFileDifferences(a, b);
    for (const std::string& line : lines)
        std::cout << line << "\n";
    // As diff does: 0 the same, 1 different.
    return lines.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    // Stands at the top of main() so that the wxWidgets library is ready before a command uses its
    // strings and files, and is released only after the command has returned.
    wxInitializer init;
    if (!init.IsOk())
        return Fail("cannot initialise wxWidgets");
    if (argc < 2 || std::strcmp(argv[1], "help") == 0 || std::strcmp(argv[1], "--help") == 0 ||
        std::strcmp(argv[1], "-h") == 0) {
        std::cout << kUsage;
        // A call without a command is a usage error with status 2; asking for help is a success.
        return argc < 2 ? 2 : 0;
    }
    std::string cmd = argv[1];
    // Skips the program's name and the command. The test above has made sure that there are at
    // least two entries, so the range is valid even when no arguments follow.
    std::vector<std::string> args(argv + 2, argv + argc);
    if (cmd == "encode")
        return Encode(args);
    if (cmd == "decode")
        return Decode(args);
    if (cmd == "identify")
        return Identify(args);
    if (cmd == "decode-block")
        return DecodeBlock(args);
    if (cmd == "settings-read")
        return SettingsRead(args);
    if (cmd == "settings-write")
        return SettingsWrite(args);
    if (cmd == "settings-pull")
        return SettingsPull(args);
    if (cmd == "settings-diff")
        return SettingsDiff(args);
    if (cmd == "settings-push")
        return SettingsPush(args);
    if (cmd == "send")
        return Send(args);
    if (cmd == "batch")
        return Batch(args);
    std::cerr << kUsage;
    return Fail("unknown command '" + cmd + "'");
}
