/*
 * Turns an exchange's outcome into a fixed lower-case word; the strings are literals, so a caller
 * may keep the pointer and must not free it.
 */
#include "VISCARequest.h"

const char* VISCAOutcomeName(VISCAOutcome outcome)
{
    switch (outcome) {
    case VISCAOutcome::Replied:
        return "replied";
    case VISCAOutcome::NotAReply:
        return "not-a-reply";
    case VISCAOutcome::ErrorReply:
        return "error";
    case VISCAOutcome::Timeout:
        return "timeout";
    case VISCAOutcome::Dropped:
        return "dropped";
    case VISCAOutcome::Failed:
        return "failed";
    case VISCAOutcome::Offline:
        return "offline";
    case VISCAOutcome::QueueFull:
        return "queue-full";
    case VISCAOutcome::Superseded:
        return "superseded";
    case VISCAOutcome::Cancelled:
        return "cancelled";
    case VISCAOutcome::BadAddress:
        return "bad-address";
    case VISCAOutcome::NoTransport:
        return "no-transport";
    }
    // Reached only by a value outside the enumeration; without a default case, compilers can warn
    // about an outcome left unnamed.
    return "?";
}
