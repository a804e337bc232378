/*
 * Builds the serial transport record from a descriptor opened elsewhere.
 */
#include "MyVISCASerialPort.h"

MyVISCASerialPort::MyVISCASerialPort(int fd) : m_nFd(fd)
{
    m_nConnectionType = CONNECTION_SERIAL;
}
