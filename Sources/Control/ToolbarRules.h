// When each button of the main window's toolbar can be pressed: one rule per
// button, from the station's state, so that every change of state shows the
// same buttons whatever led to it.
#pragma once

enum class ToolbarAction { Refresh, SerialPort, Web, HighQuality, Address, Log, OSD, Advanced, Simple, Full, Info };
constexpr int TOOLBAR_ACTIONS = static_cast<int>(ToolbarAction::Info) + 1;

enum class ToolbarView { Grid, Full, Advanced };

struct ToolbarState {
    ToolbarView view = ToolbarView::Grid;
    // At least one camera is loaded into a tile.
    bool camerasLoaded = false;
    // A camera of the list is selected, and whether it is reached over IP
    // (only those have a full view).
    bool selected = false;
    bool selectedIsIP = false;
};

bool ToolbarEnabled(ToolbarAction action, const ToolbarState& state);
