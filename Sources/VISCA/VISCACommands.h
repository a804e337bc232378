// The VISCA command catalogue: one enumerator per message the station can send.
#pragma once

#include "VISCACommandList.h"

enum VISCA_COMMAND_TYPE {
#define VISCA_ENUMERATOR(enumerator, value, name, sent, bytes, slots) enumerator = value,
    VISCA_COMMAND_LIST(VISCA_ENUMERATOR)
#undef VISCA_ENUMERATOR
};

// First and last value of the inquiry group (names beginning INQ).
constexpr int VISCA_INQUIRY_FIRST = 0x0F001B;
constexpr int VISCA_INQUIRY_LAST = 0x100600;

// How one byte of a template is filled from the 18 byte arguments.
enum VISCAArgKind : unsigned char {
    ARG_PLAIN = 0,     // the argument stored unchanged
    ARG_SPEED_ADD = 1, // template byte plus a1 (zoom drives)
    ARG_SPEED_OR = 2,  // template byte OR a1 (focus drives)
};

struct VISCAArgSlot {
    unsigned char position; // byte offset in the message
    unsigned char argument; // 1 to 18
    VISCAArgKind kind;
};

struct VISCACatalogueEntry {
    VISCA_COMMAND_TYPE type;
    const char* name;         // enumerator name, e.g. "COM_ZOOM_TELE"
    const char* templateName; // e.g. "Com_Zoom_Tele"
    const unsigned char* tmpl;
    int templateLength;
    int length; // message length sent
    const VISCAArgSlot* slots;
    int slotCount;
};

// Every entry of the catalogue, in enumerator order.
const VISCACatalogueEntry* VISCACatalogue(int* count);
// The entry of a value, or nullptr when the value is not in the catalogue.
const VISCACatalogueEntry* FindVISCACommand(int value);
// The entry whose enumerator name is NAME, or nullptr.
const VISCACatalogueEntry* FindVISCACommandByName(const char* name);
bool IsVISCAInquiry(int value);
