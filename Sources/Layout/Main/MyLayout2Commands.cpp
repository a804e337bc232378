// Members of the main frame that belong to the serial connection, the info
// dialog and the camera's web page. Each of those features
// replaces its own section here; until then the commands do nothing.
#include "MyLayout2.h"

// --- Serial connection ------------------------------------------------------

void MyLayout2::OnSerialPort(wxCommandEvent& event) {}

// --- Info dialog, web page, on-screen menu ----------------------------------

void MyLayout2::OnWebOpen(wxCommandEvent& event) {}

void MyLayout2::OnOSD(wxCommandEvent& event) {}

void MyLayout2::OnInfo(wxCommandEvent& event) {}
