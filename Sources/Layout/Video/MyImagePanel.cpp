// The video tile. Its event types are defined here, with the tile.
#include "MyEvents.h"

const wxEventType wxEVT_COMMAND_IMAGE_PANEL_SELECTED = wxNewEventType();
const wxEventType wxEVT_COMMAND_IMAGE_PANEL_FULL = wxNewEventType();
