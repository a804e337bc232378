// The catalogue's templates and entries, made from its one list
// (VISCACommandList.h).
#include "VISCACommands.h"

#include <cstring>

namespace {

// Drops the parentheses that carry a list through the macro as one argument: (1, 2, 3) becomes 1,
// 2, 3. Without them its commas would split it.
#define VISCA_UNPAREN(...) __VA_ARGS__

// Each template, and its argument slots after an unused first one (a message
// without arguments has only that).
#define VISCA_TEMPLATE(enumerator, value, name, sent, bytes, slots)                                                    \
    const unsigned char name[] = {VISCA_UNPAREN bytes};                                                                \
    const VISCAArgSlot Slots_##name[] = {{0, 0, ARG_PLAIN}, VISCA_UNPAREN slots};
// Expanded before the table, whose entries point into these arrays and take their sizes. A message
// with two arguments has three slot elements here and a slotCount of 2.
VISCA_COMMAND_LIST(VISCA_TEMPLATE)
#undef VISCA_TEMPLATE

#define VISCA_SLOT_COUNT(name) ((int)(sizeof(Slots_##name) / sizeof(VISCAArgSlot)) - 1)
#define VISCA_ENTRY(enumerator, value, name, sent, bytes, slots)                                                       \
    {enumerator,                                                                                                       \
     #enumerator,                                                                                                      \
     #name,                                                                                                            \
     name,                                                                                                             \
     (int)sizeof(name),                                                                                                \
     sent,                                                                                                             \
     VISCA_SLOT_COUNT(name) > 0 ? Slots_##name + 1 : nullptr,                                                          \
     VISCA_SLOT_COUNT(name)},
const VISCACatalogueEntry kCatalogue[] = {VISCA_COMMAND_LIST(VISCA_ENTRY)};
#undef VISCA_ENTRY
#undef VISCA_SLOT_COUNT

constexpr int kCatalogueSize = sizeof(kCatalogue) / sizeof(kCatalogue[0]);
} // namespace

// Hands out the static table itself, so the caller must not free it; count may be null.
const VISCACatalogueEntry* VISCACatalogue(int* count)
{
    if (count)
        *count = kCatalogueSize;
    return kCatalogue;
}

// Binary search, so the list must stay in ascending order of value or entries are missed. With
// five entries it looks at index 2 first, then at one side only.
const VISCACatalogueEntry* FindVISCACommand(int value)
{
    // The table is sorted by value.
    int lo = 0, hi = kCatalogueSize - 1;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        if (kCatalogue[mid].type == value)
            return &kCatalogue[mid];
        if (kCatalogue[mid].type < value)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return nullptr;
}

// Compares whole names, case included: "COM_ZOOM_TELE" can match, "Com_Zoom_Tele" is a
// templateName and does not. A null name gives nullptr.
const VISCACatalogueEntry* FindVISCACommandByName(const char* name)
{
    if (!name)
        return nullptr;
    for (const auto& e : kCatalogue)
        if (std::strcmp(e.name, name) == 0)
            return &e;
    return nullptr;
}

// A range test with both ends included; it does not check that the value is in the catalogue.
bool IsVISCAInquiry(int value)
{
    return value >= VISCA_INQUIRY_FIRST && value <= VISCA_INQUIRY_LAST;
}
