/*
 * Holds the known cameras in a packed array, used rows first, with the selection as a pointer into
 * it. Add, Remove and Clear keep the count, the rows and that pointer in step. Offline marks and
 * chosen transports live apart from the rows, keyed by VISCA link, so that rows with different
 * addresses on one link share them.
 */
#include "CameraTable.h"

#include "VISCAPolicy.h"

namespace {
std::string LinkKey(const wxString& address, bool serial)
{
    return ParseVISCATarget(address.utf8_string(), serial).Key();
}

// A row that no camera uses: the defaults and no serial descriptor.
void ResetRow(MyCameraSource& row)
{
    row = MyCameraSource();
    // Assignment keeps the row's own descriptor, so it has to be cleared separately.
    row.m_nSerialFd = 0;
}
} // namespace

int CameraTable::Add(const MyCameraSource& source)
{
    if (m_nCount >= MAX_CAMERAS)
        return ADD_FULL;
    if (RowOf(source.m_strIPAddress) >= 0)
        return ADD_DUPLICATE;
    MyCameraSource& row = m_rows[m_nCount++];
    row = source;
    if (source.m_nConnectionType != CONNECTION_SERIAL) {
        auto chosen = m_transports.find(LinkKey(source.m_strIPAddress, false));
        if (chosen != m_transports.end())
            row.m_transport = chosen->second;
    }
    m_pSelected = &row;
    return m_nCount;
}

bool CameraTable::Remove(int row)
{
    if (row < 0 || row >= m_nCount)
        return false;
    MyCameraSource* removed = &m_rows[row];
    for (int i = row; i < m_nCount - 1; i++)
        m_rows[i] = m_rows[i + 1];
    ResetRow(m_rows[m_nCount - 1]);
    m_nCount--;

    // The selection follows its camera: with four rows and row 3 selected, removing row 0 moves it
    // to row 2. The count is already lowered (to 3 here), so &m_rows[m_nCount] is the former last
    // row, which still belongs to the range that moved.
    if (m_pSelected == removed)
        m_pSelected = nullptr;
    else if (m_pSelected > removed && m_pSelected <= &m_rows[m_nCount])
        m_pSelected--;
    return true;
}

void CameraTable::Clear()
{
    for (int i = 0; i < m_nCount; i++)
        ResetRow(m_rows[i]);
    m_nCount = 0;
    m_pSelected = nullptr;
    m_offline.clear();
}

bool CameraTable::SetTransport(int row, const VISCATransport& transport)
{
    const MyCameraSource* camera = At(row);
    if (!camera || camera->m_nConnectionType == CONNECTION_SERIAL)
        return false;
    const std::string key = LinkKey(camera->m_strIPAddress, false);
    // Without a key there is no link to file the choice under.
    if (key.empty())
        return false;
    m_transports[key] = transport;
    for (int i = 0; i < m_nCount; i++) {
        if (m_rows[i].m_nConnectionType != CONNECTION_SERIAL && LinkKey(m_rows[i].m_strIPAddress, false) == key)
            m_rows[i].m_transport = transport;
    }
    return true;
}

MyCameraSource* CameraTable::At(int row)
{
    return row >= 0 && row < m_nCount ? &m_rows[row] : nullptr;
}

int CameraTable::RowOf(const wxString& address) const
{
    for (int i = 0; i < m_nCount; i++) {
        if (m_rows[i].m_strIPAddress == address)
            return i;
    }
    return -1;
}

MyCameraSource* CameraTable::FindByAddress(const wxString& address)
{
    return At(RowOf(address));
}

void CameraTable::SetOnline(const wxString& address, bool serial, bool online)
{
    const std::string key = LinkKey(address, serial);
    if (online)
        m_offline.erase(key);
    else
        m_offline.insert(key);
}

bool CameraTable::IsOnline(const MyCameraSource& source) const
{
    // Only links that do not answer are stored, so one never reported counts as online.
    return m_offline.count(LinkKey(source.m_strIPAddress, source.m_nConnectionType == CONNECTION_SERIAL)) == 0;
}
