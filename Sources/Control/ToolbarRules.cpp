/*
 * Decides from the given state alone whether a toolbar button can be pressed, so the caller has to
 * ask again after each change.
 */
#include "ToolbarRules.h"

bool ToolbarEnabled(ToolbarAction action, const ToolbarState& s)
{
    const bool advanced = s.view == ToolbarView::Advanced;
    // A selection counts only while a camera is loaded; otherwise Web, OSD and Full stay disabled.
    const bool camera = s.camerasLoaded && s.selected;
    switch (action) {
    case ToolbarAction::Web:
    case ToolbarAction::OSD:
        return camera;
    case ToolbarAction::Address:
    case ToolbarAction::Log:
        return !advanced;
    case ToolbarAction::Advanced:
        return s.view == ToolbarView::Grid && s.camerasLoaded;
    case ToolbarAction::Simple:
        return advanced;
    case ToolbarAction::Full:
        return !advanced && camera && s.selectedIsIP;
    case ToolbarAction::Refresh:
    case ToolbarAction::SerialPort:
    case ToolbarAction::HighQuality:
    case ToolbarAction::Info:
        return true;
    }
    return false;
}
