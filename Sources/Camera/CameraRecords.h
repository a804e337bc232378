// The control panel's sixteen camera records: one per loaded camera, found by
// its address, each owning the transport record that reaches the camera.
#pragma once

#include "MyCameraInfo.h"

class CameraRecords {
public:
    static constexpr int SLOTS = 16;

    CameraRecords();
    // Deletes the transports.
    ~CameraRecords();
    CameraRecords(const CameraRecords&) = delete;
    CameraRecords& operator=(const CameraRecords&) = delete;

    // The record of ADDRESS, or null.
    MyCameraInfo* Find(const wxString& address);
    // A record for SOURCE: its existing one (EXISTED true), or the first free
    // one, attached with its connection type, address and a new transport
    // (serial: on the source's descriptor). Null when all sixteen are used.
    MyCameraInfo* Attach(const MyCameraSource& source, bool& existed);
    // Frees the record of ADDRESS (its transport deleted, its settings
    // cleared). The model strings stay until the record is identified again.
    // False when no record holds ADDRESS.
    bool Reset(const wxString& address);

    int Count() const { return m_nCameraCount; }
    MyCameraInfo& At(int slot) { return m_cameraInfos[slot]; }
    int SlotOf(const MyCameraInfo* info) const;
    // Changes with every attach and reset of SLOT, so that a read that
    // finishes after its camera went away is recognised.
    unsigned Generation(int slot) const { return m_generation[slot]; }

private:
    MyCameraInfo m_cameraInfos[SLOTS];
    unsigned m_generation[SLOTS] = {};
    int m_nCameraCount = 0;
};
