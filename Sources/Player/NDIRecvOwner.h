// What an NDI receive thread shares with the tile that owns it: the runtime's
// function table, which source to find and how, where its pictures go, and
// where to send the notice that a new picture is ready.
#pragma once

#include "FrameScaler.h"
#include "NDIRuntime.h"
#include "PictureExchange.h"

#include <wx/event.h>
#include <wx/string.h>

struct NDIRecvOwner {
    // The runtime's function table, or null when no runtime is loaded.
    const NDIlib_runtime* ndi = nullptr;
    // The source's URL address text ("127.0.0.11:5961"), as the camera list keeps it.
    wxString address;
    // The highest bandwidth (full-size pictures) instead of the lowest.
    bool highBandwidth = false;
    // How pictures are scaled (the high-quality setting picks the filter).
    video::ScaleQuality quality = video::ScaleQuality::Fast;
    // Receives the pictures; outlives the thread.
    video::PictureExchange* pictures = nullptr;
    // Gets a wxThreadEvent of type wxEVT_THREAD with id PICTURE_EVENT_ID when
    // a picture is ready and no notice is outstanding; outlives the thread.
    wxEvtHandler* events = nullptr;
};
