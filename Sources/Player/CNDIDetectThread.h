// The NDI discovery thread: watches the network for NDI sources and reports
// each one to its owner, the application object. The thread is joinable: its
// owner stops it with Delete(), which waits until it has ended, and then
// deletes it; the destructor clears the owner's pointer to it.
//
// Hand-off of the sources: the thread writes a source into one of its slots
// under the owner's mutex and then queues an event naming the slot; the owner
// reads the slot under the same mutex. Each event also carries the thread's
// serial number (GetExtraLong), so that the owner can drop events that a
// stopped thread left in its queue.
#pragma once

#include "MyCameraInfo.h"
#include "MyThread.h"
#include "NDIDetectOwner.h"

class CNDIDetectThread : public MyThread {
public:
    // Sources of one pass beyond this many are listed on standard output but
    // not reported (the camera list keeps 16 cameras at most anyway).
    static constexpr int SOURCE_SLOTS = 32;
    // Time-outs of the loop, in milliseconds.
    static constexpr int START_DELAY_MS = 500;
    static constexpr int WAIT_FOR_SOURCES_MS = 5000;
    static constexpr int SOURCE_PAUSE_MS = 100;

    // OWNER: what the thread shares with the application object.
    explicit CNDIDetectThread(const NDIDetectOwner& owner);
    // Clears the owner's pointer to this thread under the owner's mutex.
    ~CNDIDetectThread() override;

    // Slot INDEX, or nullptr outside 0..SOURCE_SLOTS-1. Read by the owner under its mutex.
    MyCameraSource* GetSource(int index);
    // Distinguishes this thread from every other discovery thread of the process.
    long GetSerial() const { return m_nSerial; }

protected:
    ExitCode Entry() override;

private:
    // Sleeps about MS milliseconds, waking early when asked to stop.
    void Pause(int ms);
    void QueueCompleted();

    NDIDetectOwner m_owner;
    MyCameraSource m_sources[SOURCE_SLOTS];
    const long m_nSerial;
};
