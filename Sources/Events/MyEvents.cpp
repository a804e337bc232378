/*
 * Gives every event type declared in the header its number at program start, a fresh one from each
 * wxNewEventType call, so that handlers can be bound to it and events queued with it.
 */
#include "MyEvents.h"

// The numbers are handed out at run time: refer to a type by its constant and keep no number
// beyond the run.
const wxEventType wxEVT_COMMAND_LOG = wxNewEventType();
const wxEventType wxEVT_COMMAND_STOP = wxNewEventType();
const wxEventType wxEVT_COMMAND_RESTART = wxNewEventType();
const wxEventType wxEVT_COMMAND_MY_MINIMIZE = wxNewEventType();
const wxEventType wxEVT_COMMAND_MY_MAXIMIZE = wxNewEventType();
const wxEventType wxEVT_COMMAND_MY_CLOSE = wxNewEventType();

const wxEventType wxEVT_COMMAND_NDIDetectTHREAD_FOUND_SOURCE = wxNewEventType();
const wxEventType wxEVT_COMMAND_NDIDetectTHREAD_COMPLETED = wxNewEventType();

const wxEventType wxEVT_COMMAND_IMAGE_PANEL_SELECTED = wxNewEventType();
const wxEventType wxEVT_COMMAND_IMAGE_PANEL_FULL = wxNewEventType();

const wxEventType wxEVT_COMMAND_CAMERA_NUM_SELECTED = wxNewEventType();
const wxEventType wxEVT_COMMAND_CAMERA_DELETE_SELECTED = wxNewEventType();
const wxEventType wxEVT_COMMAND_CAMERA_PROTOCOL_SELECTED = wxNewEventType();

const wxEventType wxEVT_COMMAND_CAMERA_STATE = wxNewEventType();

const wxEventType wxEVT_COMMAND_VIDEO_STATS = wxNewEventType();

const wxEventType wxEVT_COMMAND_MYSLIDE_POSITION = wxNewEventType();
