/*
 * Turns command-line arguments into an Options holding one CameraSpec per --ip or --serial.
 * ParseOptions first walks the arguments, filling network and video fields at once but only
 * collecting camera settings: those given as --KEY go to a common list, those after a comma stay
 * with their camera. A second pass then runs ApplyCameraSetting for each camera, common settings
 * first and its own after them, so its own win wherever the argument stood. Every failure returns
 * false with a message in error, and the Options may by then be partly filled.
 */
#include "Options.h"

#include <arpa/inet.h>

#include <cstdlib>

namespace camsim {

namespace {

// Parses a whole decimal string within lo to hi and writes out only on success. Input such as
// "12x" fails because strtol stops at the x. A number too big for long comes back as the largest
// or smallest long, which the range test rejects as long as the bounds lie inside those limits.
bool ToLong(const std::string& s, long lo, long hi, long& out)
{
    if (s.empty())
        return false;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (*end != '\0' || v < lo || v > hi)
        return false;
    out = v;
    return true;
}

bool ToDouble(const std::string& s, double lo, double hi, double& out)
{
    if (s.empty())
        return false;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // Written as a negated range test so that "nan", which strtod accepts, fails too: comparisons
    // with NaN are false.
    if (*end != '\0' || !(v >= lo && v <= hi))
        return false;
    out = v;
    return true;
}

// The length must be exactly four, so short forms such as "610" are refused and have to be written
// "0610". Leaves out unchanged on failure.
bool ToHex16(const std::string& s, uint16_t& out)
{
    if (s.size() != 4)
        return false;
    char* end = nullptr;
    unsigned long v = std::strtoul(s.c_str(), &end, 16);
    if (*end != '\0')
        return false;
    out = static_cast<uint16_t>(v);
    return true;
}

// Settings of a camera that are flags without a value.
const char* const kFlags[] = {"coalesce",   "sockets",      "motion-completion", "buffer-full",       "realistic",
                              "strict-seq", "strict-reset", "ignore-reset",      "control-error-0200"};

// Decides which --KEY arguments ParseOptions passes on as camera settings. The list has to match
// the branches of ApplyCameraSetting: a key missing here is an unknown option as --KEY, though it
// would still work after a comma.
bool IsCameraSetting(const std::string& key)
{
    static const char* const keys[] = {"model",
                                       "rom",
                                       "speed",
                                       "name",
                                       "coalesce",
                                       "sockets",
                                       "motion-completion",
                                       "inquiry-delay",
                                       "late-reply",
                                       "drop-within",
                                       "network-change",
                                       "buffer-full",
                                       "realistic",
                                       "strict-seq",
                                       "strict-reset",
                                       "ignore-reset",
                                       "control-error-0200",
                                       "fault",
                                       "fault-every",
                                       "fault-delay",
                                       "silent-after",
                                       "drop-at-command"};
    for (const char* k : keys)
        if (key == k)
            return true;
    return false;
}

// Tells ParseOptions not to take the next argument as a value. A new setting without a value
// belongs in kFlags, or "--newflag --ip ADDR" would swallow "--ip".
bool IsFlag(const std::string& key)
{
    for (const char* k : kFlags)
        if (key == k)
            return true;
    return false;
}

// A camera whose settings wait until all arguments are read, because common settings may follow it
// on the command line.
struct Pending {
    CameraSpec spec;
    // Key, then whether "=" was present, then the value. The bool tells "inquiry-delay" (use the
    // default) from "inquiry-delay=" (a bad, empty value).
    std::vector<std::pair<std::string, std::pair<bool, std::string>>> settings;
};

} // namespace

// Settings take effect in the order of the calls, and a later one overwrites an earlier one. Flags
// are only ever turned on here, so a camera cannot undo a flag given for all cameras. Times arrive
// in milliseconds and are stored in seconds.
bool ApplyCameraSetting(const std::string& key, const std::string& value, bool hasValue, CameraConfig& config,
                        Behaviour& b, std::string& error)
{
    // Returns false itself so that a branch can report and leave in one statement. A setting whose
    // required value is missing arrives with an empty value and ends here as well.
    auto bad = [&] {
        error = "bad value for " + key + ": " + value;
        return false;
    };
    long n = 0;
    double d = 0;
    if (key == "model") {
        uint16_t v;
        if (!ToHex16(value, v))
            return bad();
        // The high byte is the family and the low byte the model: "0610" gives family 0x06 and
        // model 0x10.
        config.family = static_cast<uint8_t>(v >> 8);
        config.model = static_cast<uint8_t>(v);
    } else if (key == "rom") {
        if (!ToHex16(value, config.rom))
            return bad();
    } else if (key == "speed") {
        if (!ToDouble(value, 0.01, 1000, config.speedFactor))
            return bad();
    } else if (key == "name") {
        if (value.empty())
            return bad();
        config.name = value;
    } else if (key == "coalesce") {
        b.coalesce = true;
    } else if (key == "sockets") {
        b.alternateSockets = true;
    } else if (key == "motion-completion") {
        b.motionCompletion = true;
    } else if (key == "buffer-full") {
        b.bufferFull = true;
    } else if (key == "strict-seq") {
        b.strictSeq = true;
    } else if (key == "strict-reset") {
        // The check after a reset builds on the sequence check, so this key turns on both.
        b.strictSeq = b.strictAfterReset = true;
    } else if (key == "ignore-reset") {
        b.ignoreReset = true;
    } else if (key == "control-error-0200") {
        b.controlError0200 = true;
    } else if (key == "inquiry-delay") {
        // Without a value the delay is 70 ms; with one, 250 becomes 0.25 s. Zero is allowed, so a
        // single camera can cancel a delay that was set for all.
        if (!hasValue)
            b.inquiryDelay = 0.070;
        else if (ToLong(value, 0, 60000, n))
            b.inquiryDelay = n / 1000.0;
        else
            return bad();
    } else if (key == "drop-within") {
        // Starts at 1, unlike inquiry-delay, so a zero is refused instead of standing for "off".
        if (!ToLong(value, 1, 60000, n))
            return bad();
        b.dropWithin = n / 1000.0;
    } else if (key == "late-reply") {
        if (!ToLong(value, 1, 60000, n))
            return bad();
        b.lateReply = n / 1000.0;
    } else if (key == "network-change") {
        if (!hasValue)
            b.networkChange = 5.0;
        else if (ToLong(value, 1, 3600000, n))
            b.networkChange = n / 1000.0;
        else
            return bad();
    } else if (key == "realistic") {
        // Sets these four flags and the delay, and leaves every other field as it was. Order
        // matters for the delay: "realistic,inquiry-delay=20" ends with 0.02 s, while
        // "inquiry-delay=20,realistic" ends with 0.07 s.
        b.coalesce = b.alternateSockets = b.motionCompletion = b.bufferFull = true;
        b.inquiryDelay = 0.070;
    } else if (key == "fault") {
        // "none" lets one camera opt out of a common fault, as in "--fault=delay --ip
        // ADDR,fault=none".
        static const std::pair<const char*, Fault> kinds[] = {
            {"none", Fault::kNone},          {"no-reply", Fault::kNoReply},
            {"delay", Fault::kDelay},        {"error", Fault::kError},
            {"wrong-seq", Fault::kWrongSeq}, {"completion-first", Fault::kCompletionFirst},
            {"truncate", Fault::kTruncate},  {"garbage", Fault::kGarbage},
            {"seq-error", Fault::kSeqError}};
        for (const auto& k : kinds) {
            if (value == k.first) {
                b.fault = k.second;
                // Leaves on the first match, so reaching the end of the loop means the kind is
                // unknown.
                return true;
            }
        }
        return bad();
    } else if (key == "fault-every") {
        if (!ToLong(value, 1, 1000000, n))
            return bad();
        // The upper bound of 1000000 keeps the cast to int exact.
        b.faultEvery = static_cast<int>(n);
    } else if (key == "fault-delay") {
        if (!ToLong(value, 0, 60000, n))
            return bad();
        b.faultDelay = n / 1000.0;
    } else if (key == "silent-after") {
        if (!ToLong(value, 0, 1000000000, n))
            return bad();
        b.silentAfter = n;
    } else if (key == "drop-at-command") {
        if (!ToLong(value, 1, 1000000000, n))
            return bad();
        b.dropAtCommand = n;
    } else {
        error = "unknown setting: " + key;
        return false;
    }
    (void)d;
    return true;
}

// Reading goes on after --help, so a mistake in a later argument still fails the call. Values of
// common settings are checked only when they are applied to a camera, so "--help --rom=zz" without
// a camera succeeds.
bool ParseOptions(const std::vector<std::string>& args, Options& o, std::string& error)
{
    std::vector<std::pair<std::string, std::pair<bool, std::string>>> globals;
    std::vector<Pending> cameras;

    // Splits "ADDR,key=value,key" into the first part and its settings.
    auto splitSettings = [](const std::string& text, std::string& head, Pending& p) {
        size_t comma = text.find(',');
        // Without a comma, find gives npos and substr returns the whole text, so the loop does not
        // run.
        head = text.substr(0, comma);
        while (comma != std::string::npos) {
            size_t next = text.find(',', comma + 1);
            // For "3,speed=2,sockets" the commas are at 1 and 9, so the first item has 9 - 1 - 1 =
            // 7 characters, "speed=2". An empty item, as in "3,", becomes an empty key that
            // ApplyCameraSetting refuses as unknown.
            std::string item = text.substr(comma + 1, next == std::string::npos ? std::string::npos : next - comma - 1);
            // Only the first "=" splits, so "name=a=b" gives the value "a=b". A name given here
            // cannot contain a comma, whereas one given as --name can, since that value is never
            // split at commas.
            size_t eq = item.find('=');
            if (eq == std::string::npos)
                p.settings.push_back({item, {false, ""}});
            else
                p.settings.push_back({item.substr(0, eq), {true, item.substr(eq + 1)}});
            comma = next;
        }
    };

    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        // rfind from position 0 can match only at the start, which makes this a prefix test.
        if (arg.rfind("--", 0) != 0) {
            error = "unexpected argument: " + arg;
            return false;
        }
        std::string key = arg.substr(2);
        std::string value;
        bool hasValue = false;
        size_t eq = key.find('=');
        if (eq != std::string::npos) {
            value = key.substr(eq + 1);
            key = key.substr(0, eq);
            hasValue = true;
        }
        // These two keys have defaults, so a following argument that starts with "--" is taken as
        // the next option and not as their value.
        const bool optionalValue = key == "inquiry-delay" || key == "network-change";
        // Finds the value either after "=" or in the next argument, which it consumes by advancing
        // the outer loop's i. "--inquiry-delay 50" takes 50, while "--inquiry-delay --ip" takes
        // nothing. Options that must have a value take the next argument whatever it looks like.
        auto takeValue = [&]() -> bool {
            if (hasValue)
                return true;
            if (i + 1 >= args.size() || (optionalValue && args[i + 1].rfind("--", 0) == 0))
                return false;
            value = args[++i];
            hasValue = true;
            return true;
        };
        if (key == "help" || key == "h") {
            o.help = true;
        } else if (key == "no-ndi") {
            o.ndi = false;
        } else if (key == "ndi-runtime") {
            o.ndiRuntime = true;
        } else if (key == "no-ndi-ptz") {
            o.ndiPtz = false;
        } else if (key == "exit-with-stdin") {
            o.exitWithStdin = true;
        } else if (key == "ip" || key == "serial") {
            if (!takeValue()) {
                error = "--" + key + " needs a value";
                return false;
            }
            Pending p;
            std::string head;
            splitSettings(value, head, p);
            if (key == "ip") {
                in_addr a{};
                // Accepts dotted IPv4 notation only; host names fail. The binary result serves
                // just as the check, since the text is what the camera keeps.
                if (inet_pton(AF_INET, head.c_str(), &a) != 1) {
                    error = "not an IPv4 address: " + head;
                    return false;
                }
                p.spec.kind = CameraSpec::kIp;
                p.spec.address = head;
            } else {
                long n = 0;
                // Seven is the most devices that a VISCA daisy chain can address.
                if (!ToLong(head, 1, 7, n)) {
                    error = "--serial takes 1 to 7 cameras";
                    return false;
                }
                p.spec.kind = CameraSpec::kSerial;
                p.spec.count = static_cast<int>(n);
            }
            cameras.push_back(std::move(p));
        } else if (key == "port" || key == "reply-port" || key == "raw-udp" || key == "raw-tcp" || key == "width" ||
                   key == "height" || key == "fps") {
            // A key added to this branch also needs its own arm in the selection that stores the
            // number, because whatever is not matched there goes to fps.
            long n = 0;
            const bool network = key == "port" || key == "reply-port" || key == "raw-udp" || key == "raw-tcp";
            // Zero has a meaning for these two: no VISCA over IP, or replies to the sender's own
            // port. The raw ports are already off by default, so they start at 1.
            long lo = key == "reply-port" || key == "port" ? 0 : 1;
            long hi = network ? 65535 : 8192;
            // takeValue has to run first, since it fills the value that ToLong reads.
            if (!takeValue() || !ToLong(value, lo, hi, n)) {
                error = "--" + key + " needs a number from " + std::to_string(lo) + " to " + std::to_string(hi);
                return false;
            }
            (key == "port"         ? o.port
             : key == "reply-port" ? o.replyPort
             : key == "raw-udp"    ? o.rawUdpPort
             : key == "raw-tcp"    ? o.rawTcpPort
             : key == "width"      ? o.width
             : key == "height"     ? o.height
                                   : o.fps) = static_cast<int>(n);
        } else if (IsCameraSetting(key)) {
            // The result can be ignored: with no value, ApplyCameraSetting either uses a default
            // or reports the empty value.
            if (!IsFlag(key) && !hasValue)
                takeValue();
            globals.push_back({key, {hasValue, value}});
        } else {
            error = "unknown option: " + arg;
            return false;
        }
    }
    // With "--ip A,speed=2 --ip B --speed=5", A ends at 2 and B at 5, although --speed comes last.
    for (Pending& p : cameras) {
        for (const auto& s : globals)
            if (!ApplyCameraSetting(s.first, s.second.second, s.second.first, p.spec.config, p.spec.behaviour, error))
                return false;
        for (const auto& s : p.settings)
            if (!ApplyCameraSetting(s.first, s.second.second, s.second.first, p.spec.config, p.spec.behaviour, error))
                return false;
        // A camera still called "camera" gets its address in the name, which tells apart cameras
        // that were left unnamed. This runs after both lists of settings so that a chosen name is
        // kept.
        if (p.spec.kind == CameraSpec::kIp && p.spec.config.name == "camera")
            p.spec.config.name = "CAMSIM (" + p.spec.address + ")";
        o.cameras.push_back(p.spec);
    }
    if (!o.help && o.cameras.empty()) {
        error = "no camera: give --ip ADDR or --serial N";
        return false;
    }
    // Fails only when all three listening ports are 0, so "--port 0 --raw-tcp 5000" passes. The
    // reply port plays no part, as nothing listens on it.
    if (o.port == 0 && o.rawUdpPort == 0 && o.rawTcpPort == 0) {
        error = "--port 0 leaves the IP cameras no port: give --raw-udp N or --raw-tcp N";
        return false;
    }
    return true;
}

// Returns a string literal, so the caller must not free it. The defaults in the text are written
// by hand and have to be changed together with those in Options, such as 52381 and 1280, 720, 30.
const char* UsageText()
{
    return "usage: tavlin-camsim [options] --ip ADDR[,setting...] ... --serial N[,setting...]\n"
           "\n"
           "Cameras:\n"
           "  --ip ADDR            an IP camera listening on ADDR (repeatable)\n"
           "  --serial N           N cameras (1 to 7) daisy-chained on a new pseudo-terminal\n"
           "Network:\n"
           "  --port N             UDP port the IP cameras take VISCA over IP on (52381; 0: none)\n"
           "  --reply-port N       port replies are sent to at the sender's address (52381; 0: the sender's port)\n"
           "  --raw-udp N          UDP port the IP cameras also take raw VISCA (no header) on; replies go\n"
           "                       back to the sender's address and port\n"
           "  --raw-tcp N          TCP port the IP cameras also accept raw VISCA connections on\n"
           "  --no-ndi             do not announce the cameras' video\n"
           "  --ndi-runtime        publish the video through the vendor's NDI runtime (found through\n"
           "                       NDI_RUNTIME_DIR_V6/_V5/_V4 or the library path) instead of the\n"
           "                       stand-in runtime's protocol; run one camera per network namespace\n"
           "                       there, since the runtime gives every source the machine's address\n"
           "  --no-ndi-ptz         with --ndi-runtime: a source that takes no PTZ requests\n"
           "  --width/--height/--fps N   video format (1280, 720, 30)\n"
           "  --exit-with-stdin    exit when standard input closes\n"
           "Camera settings, for all cameras as --SETTING[=VALUE] or for one after a comma:\n"
           "  model=HHHH           family and model bytes of the version reply (0610)\n"
           "  rom=HHHH             ROM version bytes (0123)\n"
           "  speed=F              motion speed factor (1)\n"
           "  name=TEXT            name of the camera's video source\n"
           "Habits:\n"
           "  coalesce             acknowledge and completion in one datagram (raw TCP: one write)\n"
           "  sockets              acknowledges alternate between sockets 1 and 2\n"
           "  motion-completion    a motion's completion when the motion ends\n"
           "  inquiry-delay[=MS]   answer inquiries after MS milliseconds (70)\n"
           "  late-reply=MS        answer every other inquiry (the first, third ...) MS milliseconds late\n"
           "  drop-within=MS       ignore a message that comes within MS milliseconds of the last reply\n"
           "  network-change[=MS]  send x0 38 FF every MS milliseconds (5000) to the last sender\n"
           "  buffer-full          y0 60 03 FF for a third command while two run\n"
           "  realistic            all of the above except network-change\n"
           "  strict-seq           IP: refuse a sender's reused or older sequence number (0F 01)\n"
           "  strict-reset         strict-seq, and after RESET a number above the RESET's\n"
           "  ignore-reset         IP: neither answer nor carry out the control command RESET\n"
           "  control-error-0200   IP: control errors with payload type 02 00 (not 02 01)\n"
           "Faults:\n"
           "  fault=KIND           no-reply, delay, error, wrong-seq, completion-first, truncate, garbage,\n"
           "                       seq-error\n"
           "  fault-every=N        the fault hits every Nth message (1)\n"
           "  fault-delay=MS       delay of fault=delay (500)\n"
           "  silent-after=N       answer nothing after N messages\n"
           "  drop-at-command=N    raw TCP: close the connection when the Nth command arrives (not carried\n"
           "                       out), then accept connections again\n";
}

} // namespace camsim
