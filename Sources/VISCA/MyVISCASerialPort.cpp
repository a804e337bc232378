#include "MyVISCASerialPort.h"

MyVISCASerialPort::MyVISCASerialPort(int fd) : m_nFd(fd)
{
    m_nConnectionType = CONNECTION_SERIAL;
}

char* MyVISCASerialPort::GetPacket(char* buf, int len, int& payloadLength)
{
    payloadLength = buf ? len : 0;
    return buf;
}
