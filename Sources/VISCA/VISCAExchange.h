// One VISCA exchange at a time with a camera: over IP the whole round trip is
// done here (send from a fresh socket, wait for the reply on the receive socket
// bound to port 52381, log both directions); a serial camera's transport does
// its own sending. The properties panel owns one of these and calls it.
#pragma once

#include "MyVISCA.h"

#include <wx/evtloopsrc.h>
#include <wx/string.h>

#include <deque>
#include <stack>

class wxEventLoopSource;

// The local port the receive socket binds and cameras reply to.
constexpr int VISCA_LOCAL_PORT = 52381;
// How long an exchange waits for a reply.
constexpr int VISCA_REPLY_TIMEOUT_MS = 1500;
// How long a send refused as busy waits before it returns.
constexpr int VISCA_BUSY_WAIT_MS = 60;

class VISCAExchange : public wxEventLoopSourceHandler {
public:
    // BIND_ADDRESS is the local address of the receive socket (and of each
    // sending socket); empty means all interfaces. The default takes it from the
    // environment variable TAVLIN_VISCA_BIND.
    // LISTEN false makes an exchange for serial cameras only, with no socket.
    VISCAExchange();
    explicit VISCAExchange(const wxString& bindAddress, bool listen = true);
    ~VISCAExchange() override;

    // Whether the receive socket is bound.
    bool IsOk() const { return m_nSocket >= 0; }
    const wxString& BindAddress() const { return m_strBindAddress; }

    // Result: above 0 the reply's length (IP: with its 8-byte header; the reply
    // is in the transport's m_buffer), 0 a datagram that is not a VISCA reply,
    // -1 busy or failed, -2 no transport or an invalid address.
    int SendVISCACommand(MyVISCA* pVISCA, VISCA_COMMAND_TYPE type, wxString address, int port, unsigned char a1 = 0,
                         unsigned char a2 = 0, unsigned char a3 = 0, unsigned char a4 = 0, unsigned char a5 = 0,
                         unsigned char a6 = 0, unsigned char a7 = 0, unsigned char a8 = 0, unsigned char a9 = 0,
                         unsigned char a10 = 0, unsigned char a11 = 0, unsigned char a12 = 0, unsigned char a13 = 0,
                         unsigned char a14 = 0, unsigned char a15 = 0, unsigned char a16 = 0, unsigned char a17 = 0,
                         unsigned char a18 = 0);

    // Logs a datagram that arrived outside an exchange (the completion after
    // an acknowledge) into the current transport's buffer.
    void OnSocketEvent();

    // Without an event loop (command-line use): waits up to MS milliseconds for
    // a datagram and handles it as OnSocketEvent does. Returns whether one came.
    bool PollSocket(int ms);

    // The transport that late datagrams are received into.
    void SetCurrentVISCA(MyVISCA* visca) { m_pCurrentVISCA = visca; }
    MyVISCA* GetCurrentVISCA() const { return m_pCurrentVISCA; }

    bool IsBusy() const { return !m_commandStack.empty(); }
    bool IsNotifying() const { return m_bNotify; }

    // wxEventLoopSourceHandler
    void OnReadWaiting() override;
    void OnWriteWaiting() override {}
    void OnExceptionWaiting() override {}

    std::stack<VISCA_COMMAND_TYPE, std::deque<VISCA_COMMAND_TYPE>> m_commandStack;
    MyVISCA* m_pCurrentVISCA = nullptr;

private:
    void Open();
    void Notify(bool enable);
    int ExchangeIP(MyVISCA* visca, VISCA_COMMAND_TYPE type, const wxString& address, int port,
                   const unsigned char* args);
    // Receives one datagram from HOST into BUF within TIMEOUT_MS; datagrams
    // from other hosts are dropped. Returns its length, 0 on timeout, -1 on a
    // receive failure; sets TRUNCATED when it was longer than the buffer.
    int ReceiveFrom(unsigned int host, unsigned char* buf, int timeoutMs, bool& truncated);

    wxString m_strBindAddress;
    int m_nSocket = -1;
    bool m_bNotify = false;
    wxEventLoopSource* m_pSource = nullptr;
};

// The host part of a camera address: up to the first ":".
wxString VISCAHostOf(const wxString& address);
