// What the NDI discovery thread shares with its owner (the application object):
// the lock that guards the owner's pointer to the thread and the thread's source
// slots, that pointer itself, the runtime's function table, and where to queue
// the thread's events.
#pragma once

#include "NDIRuntime.h"

#include <wx/event.h>
#include <wx/thread.h>

class CNDIDetectThread;

struct NDIDetectOwner {
    // Recursive; held while a source slot is written or read, and while the
    // owner's pointer to the thread changes.
    wxMutex& mutex;
    // The owner's pointer to its running thread; the thread's destructor clears
    // it under the mutex when it still points to that thread.
    CNDIDetectThread*& thread;
    // The runtime's function table, or null when no runtime is loaded.
    const NDIlib_runtime* ndi;
    // Receives wxEVT_COMMAND_NDIDetectTHREAD_FOUND_SOURCE and _COMPLETED.
    wxEvtHandler* events;
};
