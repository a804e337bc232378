// What the NDI discovery thread needs from its owner (the application object):
// the lock that guards the owner's pointer to the thread and the thread's source
// slots, the runtime's function table, and where to queue its events.
#pragma once

#include "NDIRuntime.h"

#include <wx/event.h>
#include <wx/thread.h>

class CNDIDetectThread;

class NDIDetectOwner {
public:
    virtual ~NDIDetectOwner() = default;

    // Recursive; held while a source slot is written or read, and while the
    // owner's pointer to the thread changes.
    virtual wxMutex& GetDetectMutex() = 0;
    // The runtime's function table, or null when no runtime is loaded.
    virtual const NDIlib_runtime* GetNDILib() const = 0;
    // Receives wxEVT_COMMAND_NDIDetectTHREAD_FOUND_SOURCE and _COMPLETED.
    virtual wxEvtHandler* GetDetectEventTarget() = 0;
    // Called by the thread's destructor under GetDetectMutex(): the owner
    // forgets THREAD if it still points to it.
    virtual void DetectThreadGone(CNDIDetectThread* thread) = 0;
};
