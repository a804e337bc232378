/*
 * Raises an atomic flag and returns at once, without waiting.
 */
#include "MyThread.h"

bool MyThread::Close()
{
    m_bClose = true;
    return true;
}
