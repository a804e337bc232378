/*
 * Runs NDI discovery in a loop: each time the finder reports a change, the thread walks the
 * current list and hands the sources that have a slot to the owner one by one. A slot is filled
 * under the owner's mutex first and its event queued afterwards, so the event's index points at
 * data already written. Slots follow the position in the list, so a later pass overwrites them.
 */
#include "CNDIDetectThread.h"

#include "AppLog.h"
#include "MyEvents.h"

#include <wx/log.h>

#include <stdio.h>

#include <atomic>

namespace {

// Atomic, so that two threads constructed at once still get different numbers; the first gets 1.
std::atomic<long> g_nextSerial{1};

// A string as the runtime reports it (UTF-8); bytes that are not UTF-8 are taken one by one.
wxString FromRuntime(const char* text)
{
    if (!text || !*text)
        return wxString();
    wxString converted = wxString::FromUTF8(text);
    // Empty input has already returned, so an empty result here means the bytes were not valid
    // UTF-8.
    if (converted.empty())
        converted = wxString(text, wxConvISO8859_1);
    return converted;
}

} // namespace

CNDIDetectThread::CNDIDetectThread(const NDIDetectOwner& owner)
    : MyThread(wxTHREAD_JOINABLE), m_owner(owner), m_nSerial(g_nextSerial++)
{
}

CNDIDetectThread::~CNDIDetectThread()
{
    wxMutexLocker lock(m_owner.mutex);
    // The owner may have stored a newer thread by now; that pointer must survive the end of this
    // one.
    if (m_owner.thread == this)
        m_owner.thread = nullptr;
}

MyCameraSource* CNDIDetectThread::GetSource(int index)
{
    if (index < 0 || index >= SOURCE_SLOTS)
        return nullptr;
    return &m_sources[index];
}

void CNDIDetectThread::Pause(int ms)
{
    const int step = 10;
    // The last step is shortened to the time left: 25 ms is slept as 10, 10 and 5.
    for (int waited = 0; waited < ms && !TestDestroy(); waited += step)
        wxMilliSleep(ms - waited < step ? ms - waited : step);
}

void CNDIDetectThread::QueueCompleted()
{
    m_owner.events->QueueEvent(new wxCommandEvent(wxEVT_COMMAND_NDIDetectTHREAD_COMPLETED, 0));
}

wxThread::ExitCode CNDIDetectThread::Entry()
{
    const NDIlib_runtime* ndi = m_owner.ndi;
    if (!ndi)
        return (ExitCode)-1;
    if (!ndi->initialize()) {
        SendLogMessage("Cannot run NDI...");
        QueueCompleted();
        return (ExitCode)-1;
    }

    Pause(START_DELAY_MS);

    NDIlib_find_create_t settings;
    settings.show_local_sources = true;
    settings.p_groups = nullptr;
    settings.p_extra_ips = nullptr;
    NDIlib_find_instance_t finder = ndi->find_create_v2(&settings);
    if (!finder)
        return (ExitCode)0;
    SendLogMessage("### NDI detection thread has been started.");

    while (!TestDestroy()) {
        // False means that nothing changed within the time-out; going round again lets TestDestroy
        // be checked.
        if (!ndi->find_wait_for_sources(finder, WAIT_FOR_SOURCES_MS)) {
            wxMessageOutputDebug().Output("No change to the sources found.\n");
            continue;
        }
        uint32_t count = 0;
        const NDIlib_source_t* sources = ndi->find_get_current_sources(finder, &count);
        if (!sources)
            count = 0;
        printf("Network sources (%u found).\n", count);
        fflush(stdout);

        for (uint32_t i = 0; i < count && !TestDestroy(); i++) {
            const char* name = sources[i].p_ndi_name ? sources[i].p_ndi_name : "";
            const char* url = sources[i].p_url_address ? sources[i].p_url_address : "";
            printf("%u. %s\n", i + 1, name);
            fflush(stdout);
            if (i >= (uint32_t)SOURCE_SLOTS)
                continue; // no slot left for it

            const wxString strName = FromRuntime(name);
            const wxString strURL = FromRuntime(url);
            {
                // The lock ends with this block, before the event is queued and the pause begins,
                // so the owner can read the slot without waiting for either.
                wxMutexLocker lock(m_owner.mutex);
                m_sources[i].m_strName = strName;
                m_sources[i].m_strIPAddress = strURL;
                m_sources[i].m_strURL = strURL;
            }
            auto* event = new wxCommandEvent(wxEVT_COMMAND_NDIDetectTHREAD_FOUND_SOURCE, 0);
            event->SetInt((int)i);
            event->SetExtraLong(m_nSerial);
            m_owner.events->QueueEvent(event);
            Pause(SOURCE_PAUSE_MS);
        }
    }

    ndi->find_destroy(finder);
    SendLogMessage(">>>>>>>>>>>>>>>>>>>>> Exit the detect thread...");
    QueueCompleted();
    return (ExitCode)0;
}
