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

    // Every key and the tens in FONT, sized from the longest label (or menu
    // picture) and the tens' largest choice, in a grid whose columns are
    // each as wide as their widest cell, so that the keypad takes the width
    // of a narrow column. Again once on the screen: only then does the
    // toolkit tell the size of the tens' drop button exactly.
    void FitKeys(const wxFont& font);
    // FitKeys has run on the screen in FONT: nothing is left to fit.
    bool IsFittedOnScreen(const wxFont& font) const { return m_bFittedOnScreen && font.IsSameAs(m_fittedFont); }

private:
    bool m_bFitted = false;
    bool m_bFittedOnScreen = false;
    wxFont m_fittedFont;
    MyCameraInfo* m_pCameraInfo = nullptr;
    wxString m_strCameraAddress;
};
