/*
 * Shares out widths and heights; the outermost min or max decides which limit wins when they
 * conflict.
 */
#include "WindowLayout.h"

#include <algorithm>

namespace layout {

int ListWidth(int width, const BodyNeeds& needs)
{
    const int room = width - needs.panel - needs.gridMin;
    if (room < needs.listMin)
        return 0;
    return std::min(room, std::max(needs.listWanted, needs.listMin));
}

int OpenedListWidth(int width, const BodyNeeds& needs)
{
    const int room = width - needs.panel - needs.gridMin / 2;
    // The outer max gives the list its minimum even when room is smaller or negative.
    return std::max(needs.listMin, std::min(room, std::max(needs.listWanted, needs.listMin)));
}

int LogHeight(int height, int wanted, int logMin, int videoMin)
{
    return std::max(logMin, std::min(wanted, height - videoMin));
}

} // namespace layout
