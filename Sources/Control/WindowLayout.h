// How the main window shares its body among the camera list, the video grid
// with the control panel beside it, and the log pane under them. The window
// measures what each area needs from its fonts; these rules decide who gives
// way: the list narrows and then folds away (the Address button brings it
// back) before the grid drops below its minimum, and the log pane keeps a few
// lines while the video keeps its own minimum.
#pragma once

namespace layout {

struct BodyNeeds {
    int panel = 0;      // the control panel beside the grid (fixed)
    int gridMin = 0;    // the grid's narrowest
    int listMin = 0;    // the list's narrowest that still shows its columns
    int listWanted = 0; // the list with every column at its content's width
};

// The list's width in a body WIDTH wide: between its minimum and what it
// wants, leaving the grid at least its minimum; 0 when even the list's
// minimum would squeeze the grid: the list then folds away.
int ListWidth(int width, const BodyNeeds& needs);

// The list's width when the operator opens it in a body too narrow for it:
// what it wants, down to its minimum, leaving the grid half its minimum.
int OpenedListWidth(int width, const BodyNeeds& needs);

// The log pane's height in a body HEIGHT high: WANTED (the operator's
// choice), at least LOG_MIN, and at most what leaves the video VIDEO_MIN.
// When the body cannot give both their minimum, the log keeps its own.
int LogHeight(int height, int wanted, int logMin, int videoMin);

} // namespace layout
