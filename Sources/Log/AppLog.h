// The one way any part of the station makes text visible in the log pane.
#pragma once

#include <wx/string.h>

// Receives each log text. Must be safe to call from any thread.
using LogSink = void (*)(const wxString& text);

// Routes log texts to SINK; with a null sink (the default) texts are dropped.
void SetLogSink(LogSink sink);

// Callable from any thread; never blocks on the GUI.
void SendLogMessage(wxString text);
