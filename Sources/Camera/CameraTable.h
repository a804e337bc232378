// The main frame's table of known cameras: at most sixteen, one per address
// (m_strIPAddress), in the order they were added, and the selected camera.
// Rows are copies of the sources that discovery or the serial connection
// reported; pointers to rows stay valid for the table's lifetime.
#pragma once

#include "MyCameraInfo.h"

#include <map>
#include <set>
#include <string>

class CameraTable {
public:
    static constexpr int MAX_CAMERAS = 16;
    // Results of Add besides the new count.
    static constexpr int ADD_FULL = -1;
    static constexpr int ADD_DUPLICATE = -3;

    // Copies SOURCE into a new last row and selects it; an IP camera whose
    // transport was chosen before (SetTransport) takes that one. Returns the
    // new count, ADD_FULL when sixteen cameras are known, ADD_DUPLICATE when a
    // row has the same address.
    int Add(const MyCameraSource& source);
    // Removes ROW; the rows after it move up one. The selected camera stays
    // selected in its new row; a removed selected camera is deselected.
    // False for a row outside the table.
    bool Remove(int row);
    // Forgets every camera and the selection; the transports chosen stay.
    void Clear();

    // How the IP camera of row ROW takes VISCA from now on: its row, the rows
    // of the same host (one camera, one VISCA link) and rows of that host
    // added later. False for a row outside the table or a serial camera.
    bool SetTransport(int row, const VISCATransport& transport);

    int Count() const { return m_nCount; }
    // The sixteen rows; the first Count() are in use.
    MyCameraSource* Rows() { return m_rows; }
    const MyCameraSource* Rows() const { return m_rows; }
    // Row ROW, or null outside 0..Count()-1.
    MyCameraSource* At(int row);
    // The first row whose address is ADDRESS, or -1.
    int RowOf(const wxString& address) const;
    MyCameraSource* FindByAddress(const wxString& address);

    // Whether the camera of ADDRESS answers VISCA (cameras are online until
    // the engine says otherwise). Cameras that share a VISCA link (the same
    // host, or the same address on the same serial line) share the state.
    void SetOnline(const wxString& address, bool serial, bool online);
    bool IsOnline(const MyCameraSource& source) const;

    // SOURCE must be a row of this table, or null.
    void Select(MyCameraSource* source) { m_pSelected = source; }
    MyCameraSource* Selected() const { return m_pSelected; }

private:
    MyCameraSource m_rows[MAX_CAMERAS];
    int m_nCount = 0;
    MyCameraSource* m_pSelected = nullptr;
    // VISCA links (see VISCATarget::Key) that do not answer.
    std::set<std::string> m_offline;
    // The transports chosen, by VISCA link.
    std::map<std::string, VISCATransport> m_transports;
};
