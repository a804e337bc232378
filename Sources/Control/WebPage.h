// The address of a camera's own web page, for the browser.
#pragma once

#include <wx/string.h>

// "http://HOST" for a camera reached over IP whose address is HOST or
// HOST:PORT, HOST being an IPv4 address or a host name (letters, digits and
// hyphens in dot-separated labels). Anything else (a serial camera, spaces, a
// scheme, a path or other text after the host, an empty host) gives false and
// nothing for the browser.
bool CameraWebPageURL(const wxString& address, bool serial, wxString& url);
