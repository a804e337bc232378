/*
 * Sorts request types into groups and lists that tell which waiting request a newer one replaces,
 * which goes first and which may be sent twice; it also turns a camera's address text into a
 * target and a link key. The functions keep no state, so an answer depends on the arguments alone.
 * The drive and memory tests compare enumerator ranges and so rely on the order in which
 * VISCA_COMMAND_TYPE declares its values.
 */
#include "VISCAPolicy.h"

#include <cstdlib>

namespace {

enum DriveGroup { DRIVE_NONE, DRIVE_PAN_TILT, DRIVE_ZOOM, DRIVE_FOCUS };

// The combined pan/tilt/zoom drives count as pan/tilt: they share a key with the plain ones, and a
// pan/tilt stop supersedes them too.
DriveGroup DriveGroupOf(VISCA_COMMAND_TYPE type)
{
    if ((type >= COM_PAN_TILT_DRIVE_UP && type <= COM_PAN_TILT_DRIVE_DOWN_RIGHT) ||
        (type >= COM_PAN_TILT_ZOOM_DRIVE_UP && type <= COM_PAN_TILT_ZOOM_DRIVE_DOWN_RIGHT) ||
        (type >= COM_PAN_TILT_ZOOM_D_DRIVE_UP && type <= COM_PAN_TILT_ZOOM_D_DRIVE_DOWN_RIGHT))
        return DRIVE_PAN_TILT;
    if (type == COM_ZOOM_TELE || type == COM_ZOOM_WIDE)
        return DRIVE_ZOOM;
    if (type == COM_FOCUS_FAR || type == COM_FOCUS_NEAR)
        return DRIVE_FOCUS;
    return DRIVE_NONE;
}

// Settings whose one argument is a value a slider or a drag sends many times.
bool IsDirectValue(VISCA_COMMAND_TYPE type)
{
    switch (type) {
    case COM_ZOOM_DIRECT:
    case COM_FOCUS_DIRECT:
    case COM_FOCUS_NEAR_LIMIT:
    case COM_WB_R_GAIN_DIRECT:
    case COM_WB_B_GAIN_DIRECT:
    case COM_SHUTTER_DIRECT:
    case COM_IRIS_DIRECT:
    case COM_GAIN_DIRECT:
    case COM_GAIN_LIMIT:
    case COM_BRIGHT_DIRECT:
    case COM_EXP_COMP_DIRECT:
    case COM_APERTURE_DIRECT:
    case COM_AUTO_ICR_THRESHOLD:
    case COM_COLOR_GAIN_DIRECT:
    case COM_COLOR_HUE_DIRECT:
    case COM_NR:
    case COM_GAMMA_OFFSET:
    case COM_CHROMA_SUPPRESS:
    case COM_PRESET_SPEED:
    case COM_PT_MAX_SPEED:
    case COM_MOTION_ACCELLERATION:
    case COM_AUDIO_LINE_VOL:
    case COM_AUDIO_MIC_VOL:
        return true;
    default:
        return false;
    }
}

} // namespace

// A drive's key is its group, so a waiting drive up gives way to a drive down right: both yield 1.
// Colour 2 puts 2 << 24 = 0x02000000 over the type's number, so settings for two colours wait side
// by side.
int VISCACoalesceKey(VISCA_COMMAND_TYPE type, const unsigned char args[18])
{
    switch (DriveGroupOf(type)) {
    case DRIVE_PAN_TILT:
        return 1;
    case DRIVE_ZOOM:
        return 2;
    case DRIVE_FOCUS:
        return 3;
    case DRIVE_NONE:
        break;
    }
    if (IsDirectValue(type))
        return static_cast<int>(type);
    // The per-colour settings name their colour in the second argument.
    if (type == COM_EX_COLOR_GAIN || type == COM_EX_COLOR_HUE)
        return static_cast<int>(type) ^ (static_cast<int>(args[1]) << 24);
    return 0;
}

bool IsUrgentVISCA(VISCA_COMMAND_TYPE type)
{
    return type == COM_MEMORY_RECALL || type == COM_SWING_RECALL || type == COM_PATTERN_RECALL ||
           type == COM_GROUP_RECALL || type == COM_PAN_TILT_DRIVE_STOP;
}

// A type that none of these lists names is not resent, so a new command goes once until it is
// added here.
bool IsResendableVISCA(VISCA_COMMAND_TYPE type)
{
    if (IsVISCAInquiry(type) || IsUrgentVISCA(type) || IsDirectValue(type))
        return true;
    switch (type) {
    case COM_MEMORY_SET:
    case COM_MEMORY_RESET:
    case COM_ZOOM_STOP:
    case COM_FOCUS_STOP:
    case COM_PAN_TILT_DRIVE_ABSOLUTE_POSITION:
        return true;
    default:
        return false;
    }
}

bool IsMemoryVISCA(VISCA_COMMAND_TYPE type)
{
    return type >= COM_MEMORY_RESET && type <= COM_GROUP_RECALL;
}

bool UrgentSupersedes(VISCA_COMMAND_TYPE urgent, VISCA_COMMAND_TYPE waiting)
{
    const DriveGroup group = DriveGroupOf(waiting);
    if (group == DRIVE_NONE)
        return false;
    if (urgent == COM_PAN_TILT_DRIVE_STOP)
        return group == DRIVE_PAN_TILT;
    return IsUrgentVISCA(urgent);
}

std::string VISCATarget::Key() const
{
    if (!valid)
        return std::string();
    if (!serial)
        return "ip:" + host;
    static const char digits[] = "0123456789abcdef";
    return "serial:" + device + ":" + digits[address >> 4] + digits[address & 15];
}

VISCATarget ParseVISCATarget(const std::string& address, bool serial)
{
    VISCATarget t;
    t.serial = serial;
    // A device path may hold colons itself (/dev/serial/by-path/...:1.0-port0):
    // the camera's address follows the last one.
    const size_t colon = serial ? address.rfind(':') : address.find(':');
    if (!serial) {
        // Without a colon, substr takes the whole text. The port is dropped, so "cam:554" and
        // "cam" give the same key.
        t.host = address.substr(0, colon);
        t.valid = !t.host.empty() && t.host.find_first_of(" \t/") == std::string::npos;
        return t;
    }
    if (colon == std::string::npos)
        return t; // a serial camera needs its address after ":"
    t.device = address.substr(0, colon);
    const std::string digits = address.substr(colon + 1);
    char* end = nullptr;
    // END stays null for empty digits. "81" gives 0x81, "8x" stops at the x and gives 0, and "181"
    // is cut to its low byte, 0x81.
    const unsigned long code = digits.empty() ? 0 : std::strtoul(digits.c_str(), &end, 16);
    t.address = static_cast<unsigned char>(end && *end ? 0 : code & 0xFF);
    t.valid = !t.device.empty();
    return t;
}

// Address 0x87 is camera 7 and answers from (7 + 8) << 4 = 0xF0; 0x88 is outside 1 to 7 and
// matches no reply.
bool IsSerialReplyFrom(unsigned char first, unsigned char address)
{
    const int camera = address & 0x0F;
    if ((address & 0xF0) != 0x80 || camera < 1 || camera > 7)
        return false;
    return first == static_cast<unsigned char>((camera + 8) << 4);
}
