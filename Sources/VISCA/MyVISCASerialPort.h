// The transport record of a camera on a serial line. The engine owns the line
// and does the exchanges (VISCAEngine); this record keeps what the camera's
// record needs to know: the line's descriptor and the camera's address.
#pragma once

#include "MyVISCA.h"

class MyVISCASerialPort : public MyVISCA {
public:
    explicit MyVISCASerialPort(int fd);

    int m_nFd = 0;
};
