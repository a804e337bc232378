// The NDI discovery thread: watches the network for NDI sources and reports
// each one to its owner, the application object. The thread is joinable: its
// owner stops it with Delete(), which waits until it has ended, and then
// deletes it; the destructor clears the owner's pointer to it.
#pragma once

#include "Player/MyThread.h"
#include "Layout/Camera/MyCameraInfo.h"

class MyApp;

class CNDIDetectThread : public MyThread {
public:
    static constexpr int SOURCE_SLOTS = 32;

    // HANDLER is the application object, which receives the thread's events.
    explicit CNDIDetectThread(void* handler);
    // Clears the owner's pointer to this thread under the owner's mutex.
    ~CNDIDetectThread() override;

    // Slot INDEX, or nullptr outside 0..SOURCE_SLOTS-1. Read by the owner under its mutex.
    MyCameraSource* GetSource(int index);

protected:
    ExitCode Entry() override;

private:
    MyApp* m_pHandler;
    MyCameraSource m_sources[SOURCE_SLOTS];
};
