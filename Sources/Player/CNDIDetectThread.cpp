#include "Player/CNDIDetectThread.h"

#include "MyApp.h"
#include "MyEvents.h"

const wxEventType wxEVT_COMMAND_NDIDetectTHREAD_FOUND_SOURCE = wxNewEventType();
const wxEventType wxEVT_COMMAND_NDIDetectTHREAD_COMPLETED = wxNewEventType();

CNDIDetectThread::CNDIDetectThread(void* handler)
    : MyThread(wxTHREAD_JOINABLE), m_pHandler(static_cast<MyApp*>(handler))
{
}

CNDIDetectThread::~CNDIDetectThread()
{
    wxMutexLocker lock(m_pHandler->m_mutex);
    m_pHandler->m_pDetectThread = nullptr;
}

MyCameraSource* CNDIDetectThread::GetSource(int index)
{
    if (index < 0 || index >= SOURCE_SLOTS)
        return nullptr;
    return &m_sources[index];
}

// The discovery loop itself arrives with source discovery; until then the
// thread idles until it is asked to stop and reports that it has finished.
wxThread::ExitCode CNDIDetectThread::Entry()
{
    if (!m_pHandler->GetNDILib())
        return (ExitCode)-1;
    while (!TestDestroy())
        wxMilliSleep(20);
    m_pHandler->QueueEvent(new wxCommandEvent(wxEVT_COMMAND_NDIDetectTHREAD_COMPLETED, 0));
    return (ExitCode)0;
}
