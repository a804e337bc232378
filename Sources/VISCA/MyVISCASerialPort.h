// The transport of a camera on a serial line: writes each VISCA message to the
// device, reads the reply, and polls the line for messages that come later.
#pragma once

#include "MyVISCA.h"

#include <wx/event.h>
#include <wx/timer.h>

constexpr int SERIAL_POLL_TIMER_ID = 3701;
constexpr int SERIAL_POLL_INTERVAL_MS = 60;
// How long a send waits for the first byte of a reply, and how long the line
// may pause inside a reply or between two short messages.
constexpr int SERIAL_REPLY_TIMEOUT_MS = 1000;
constexpr int SERIAL_BYTE_TIMEOUT_MS = 100;

// The event-handler part only owns the polling timer; it needs no window.
class MyVISCASerialPort : public MyVISCA, public wxEvtHandler {
public:
    explicit MyVISCASerialPort(int fd);
    ~MyVISCASerialPort() override;

    int SendCommand(VISCA_COMMAND_TYPE type, wxString address, int port, unsigned char a1 = 0, unsigned char a2 = 0,
                    unsigned char a3 = 0, unsigned char a4 = 0, unsigned char a5 = 0, unsigned char a6 = 0,
                    unsigned char a7 = 0, unsigned char a8 = 0, unsigned char a9 = 0, unsigned char a10 = 0,
                    unsigned char a11 = 0, unsigned char a12 = 0, unsigned char a13 = 0, unsigned char a14 = 0,
                    unsigned char a15 = 0, unsigned char a16 = 0, unsigned char a17 = 0,
                    unsigned char a18 = 0) override;
    // Serial replies carry no header: the message is the buffer itself.
    char* GetPacket(char* buf, int len, int& payloadLength) override;

    // Reads the reply on FD: 3-byte messages (acknowledges, completions) are
    // logged and skipped; returns the length of a longer message (left at the
    // start of m_buffer), or 0 when none came.
    int ProcessRX1(int fd);
    int ProcessRX1(void* p, VISCA_COMMAND_TYPE type) { return 0; }

    void OnTimer(wxTimerEvent& event);

    bool IsPolling() const { return m_pTimer && m_pTimer->IsRunning(); }

    wxTimer* m_pTimer = nullptr;
    int m_nFd = 0;

private:
    // FIRST_BYTE_MS: how long to wait for the first byte of the next message.
    int ReadMessages(int firstByteMs);
};
