#include "MyVISCASerialPort.h"

#include "AppLog.h"
#include "EventWait.h"

#include <cstring>
#include <unistd.h>

MyVISCASerialPort::MyVISCASerialPort(int fd) : m_nFd(fd)
{
    m_nConnectionType = CONNECTION_SERIAL;
    m_pTimer = new wxTimer(this, SERIAL_POLL_TIMER_ID);
    Bind(wxEVT_TIMER, &MyVISCASerialPort::OnTimer, this);
}

MyVISCASerialPort::~MyVISCASerialPort()
{
    // The descriptor belongs to the serial connection, not to the transport.
    m_pTimer->Stop();
    delete m_pTimer;
}

char* MyVISCASerialPort::GetPacket(char* buf, int len, int& payloadLength)
{
    payloadLength = buf ? len : 0;
    return buf;
}

int MyVISCASerialPort::SendCommand(VISCA_COMMAND_TYPE type, wxString address, int port, unsigned char a1,
                                   unsigned char a2, unsigned char a3, unsigned char a4, unsigned char a5,
                                   unsigned char a6, unsigned char a7, unsigned char a8, unsigned char a9,
                                   unsigned char a10, unsigned char a11, unsigned char a12, unsigned char a13,
                                   unsigned char a14, unsigned char a15, unsigned char a16, unsigned char a17,
                                   unsigned char a18)
{
    int length = 0;
    char* msg =
        SetVISCACommand(type, length, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16, a17, a18);
    if (!msg || length <= 0)
        return -1;
    if (address.Find(':') == wxNOT_FOUND)
        return -1;
    // The camera's address byte: the text after the first ":" read as hexadecimal.
    unsigned long code = 0;
    wxString digits = address.AfterFirst(':');
    if (!digits.empty() && !digits.ToULong(&code, 16))
        code = 0;
    msg[0] = static_cast<char>(code & 0xFF);

    std::memset(m_buffer, 0, sizeof m_buffer);
    std::memcpy(m_buffer, msg, length);

    m_pTimer->Stop();
    SleepResponsive(50);

    if (m_nFd == 0)
        return -1;
    ssize_t written = ::write(m_nFd, m_buffer, length);
    if (written < length) {
        SendLogMessage("Fail to Written");
        return -1;
    }
    SendLogMessage("TX: " + FormatBytes(m_buffer, length));

    SleepResponsive(10);
    int result = ReadMessages(SERIAL_REPLY_TIMEOUT_MS);

    if (!IsVISCAInquiry(type)) {
        std::memset(m_buffer, 0, sizeof m_buffer);
        m_pTimer->Start(SERIAL_POLL_INTERVAL_MS);
    }
    return result;
}

int MyVISCASerialPort::ProcessRX1(int fd)
{
    if (fd != m_nFd)
        return 0;
    return ReadMessages(SERIAL_REPLY_TIMEOUT_MS);
}

void MyVISCASerialPort::OnTimer(wxTimerEvent&)
{
    ReadMessages(0);
}

int MyVISCASerialPort::ReadMessages(int firstByteMs)
{
    if (m_nFd <= 0)
        return 0;
    wxString text = "RX: ";
    int index = 0;
    int waitMs = firstByteMs;
    for (;;) {
        unsigned char byte = 0;
        if (!WaitReadable(m_nFd, waitMs) || ::read(m_nFd, &byte, 1) != 1) {
            if (index > 0)
                SendLogMessage(text + "(incomplete message dropped)");
            return 0;
        }
        text += FormatBytes(&byte, 1);
        m_buffer[index] = byte;
        if (byte == 0xFF) {
            if (index > 2) {
                SendLogMessage(text);
                return index + 1;
            }
            // An acknowledge or completion: log it and read on; the next
            // message overwrites the buffer from its start.
            SleepResponsive(SERIAL_BYTE_TIMEOUT_MS);
            SendLogMessage(text);
            text = "RX: ";
            index = 0;
            waitMs = firstByteMs > 0 ? SERIAL_BYTE_TIMEOUT_MS : 0;
            continue;
        }
        if (++index >= VISCA_BUFFER_SIZE) {
            // Garbage on the line: no terminator within a whole buffer.
            SendLogMessage(text + "(no terminator, dropped)");
            text = "RX: ";
            index = 0;
        }
        waitMs = SERIAL_BYTE_TIMEOUT_MS;
    }
}
