// Helpers shared by the files of the simulated camera (Camera*.cpp): reading
// and writing VISCA parameters and the plain results of a command.
#pragma once

#include <algorithm>

#include "Camera.h"

namespace camsim {
namespace internal {

// Four nibbles, most significant first, as a 16-bit value.
inline int Nibbles4(const uint8_t* p)
{
    return (p[0] & 15) << 12 | (p[1] & 15) << 8 | (p[2] & 15) << 4 | (p[3] & 15);
}

inline int Signed16(int v)
{
    return v >= 0x8000 ? v - 0x10000 : v;
}

inline int Nibbles2(const uint8_t* p)
{
    return (p[0] & 15) << 4 | (p[1] & 15);
}

inline void PutNibbles4(Bytes& b, int v)
{
    v &= 0xFFFF;
    b.push_back(static_cast<uint8_t>(v >> 12 & 15));
    b.push_back(static_cast<uint8_t>(v >> 8 & 15));
    b.push_back(static_cast<uint8_t>(v >> 4 & 15));
    b.push_back(static_cast<uint8_t>(v & 15));
}

inline uint8_t OnOff(bool on)
{
    return on ? 0x02 : 0x03;
}

inline int Clamp(int v, int lo, int hi)
{
    return std::max(lo, std::min(hi, v));
}

// Up, down and reset of a stepped value: 00 reset, 02 up, 03 down.
inline bool Step(uint8_t code, int& value, int lo, int hi, int reset)
{
    switch (code) {
    case 0x00:
        value = reset;
        return true;
    case 0x02:
        value = Clamp(value + 1, lo, hi);
        return true;
    case 0x03:
        value = Clamp(value - 1, lo, hi);
        return true;
    default:
        return false;
    }
}

// Sets a boolean from 02 (on) or 03 (off); 10 toggles where ALLOW_TOGGLE.
inline bool SetOnOff(uint8_t code, bool& flag, bool allowToggle = false)
{
    if (code == 0x02)
        flag = true;
    else if (code == 0x03)
        flag = false;
    else if (allowToggle && code == 0x10)
        flag = !flag;
    else
        return false;
    return true;
}

// Whether a zoom or focus drive code is one the camera knows: 00 stop,
// 02 and 03 at the standard speed, 2p and 3p at speed p.
inline bool IsDriveCode(uint8_t v)
{
    return v == 0 || v == 2 || v == 3 || (v & 0xF0) == 0x20 || (v & 0xF0) == 0x30;
}

inline Result Done()
{
    return Result{Outcome::kDone, {}, 0, false};
}

inline Result SyntaxError()
{
    return Result{Outcome::kSyntaxError, {}, 0, false};
}

inline Result NotExecutable()
{
    return Result{Outcome::kNotExecutable, {}, 0, false};
}

inline Result Running(uint32_t job)
{
    return Result{Outcome::kRunning, {}, job, true};
}

} // namespace internal
} // namespace camsim
