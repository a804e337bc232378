// The station's own event types, all declared and defined here. Every one is
// delivered as a wxCommandEvent, created on the heap and handed to its target
// with QueueEvent.
#pragma once

#include <wx/event.h>

// Main frame and application object.
extern const wxEventType wxEVT_COMMAND_LOG;         // id 0; to the main frame: log lines wait (LogRouting)
extern const wxEventType wxEVT_COMMAND_STOP;        // to the application object: stop discovery
extern const wxEventType wxEVT_COMMAND_RESTART;     // to the application object: start discovery anew
extern const wxEventType wxEVT_COMMAND_MY_MINIMIZE; // title bar to its frame
extern const wxEventType wxEVT_COMMAND_MY_MAXIMIZE; // title bar to its frame
extern const wxEventType wxEVT_COMMAND_MY_CLOSE;    // title bar to its frame

// NDI discovery thread to its owner.
extern const wxEventType wxEVT_COMMAND_NDIDetectTHREAD_FOUND_SOURCE; // int: source slot index
extern const wxEventType wxEVT_COMMAND_NDIDetectTHREAD_COMPLETED;

// Video tiles to the application object.
extern const wxEventType wxEVT_COMMAND_IMAGE_PANEL_SELECTED; // string: the tile's camera address
extern const wxEventType wxEVT_COMMAND_IMAGE_PANEL_FULL;     // string: the tile's camera address

// Camera list to its owner frame.
extern const wxEventType wxEVT_COMMAND_CAMERA_NUM_SELECTED;      // int: list row; string: the row's new text
extern const wxEventType wxEVT_COMMAND_CAMERA_DELETE_SELECTED;   // int: list row; string
extern const wxEventType wxEVT_COMMAND_CAMERA_PROTOCOL_SELECTED; // int: list row; string: the row's address

// The VISCA engine, through the application object, to the main frame: a
// camera went offline or answers again. string: the camera's address; int:
// CAMERA_STATE_* | CAMERA_STATE_SERIAL.
extern const wxEventType wxEVT_COMMAND_CAMERA_STATE;
enum { CAMERA_STATE_ONLINE = 0, CAMERA_STATE_OFFLINE = 1, CAMERA_STATE_SERIAL = 2 };

// Video area to the windows above it (propagates to the main frame): the
// tiles' video counters and rates were brought up to date (once a second).
extern const wxEventType wxEVT_COMMAND_VIDEO_STATS;

// Slider to its owner window.
extern const wxEventType wxEVT_COMMAND_MYSLIDE_POSITION; // id: slider id; int: position; string: cause
