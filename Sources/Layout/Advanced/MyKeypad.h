// The keypad of an advanced-mode column: the station's keypad for the
// column's own camera, shown and hidden by the column's "POCKET SQUARE"
// button. Without a camera record it does nothing at all (only the "Notice"
// that asks for a function still shows). It sends through the camera session.
#pragma once

#include "KeypadPanel.h"
#include "MyCameraInfo.h"

class MyKeypad : public KeypadPanel {
public:
    MyKeypad(wxWindow* parent, const wxSize& size);

    // The column's camera record (null: none) and the session that sends for it.
    void SetCameraInfo(MyCameraInfo* info);
    void SetSession(CameraSession* session);
    MyCameraInfo* GetCameraInfo() const { return m_pCameraInfo; }

private:
    MyCameraInfo* m_pCameraInfo = nullptr;
    wxString m_strCameraAddress;
};
