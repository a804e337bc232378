/*
 * Checks a camera address piece by piece, host and then port, and builds the browser's URL only
 * when both pass.
 */
#include "WebPage.h"

#include <arpa/inet.h>

namespace {

bool IsHostLabel(const wxString& label)
{
    if (label.empty() || label.length() > 63 || label[0] == '-' || label.Last() == '-')
        return false;
    for (wxUniChar c : label) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

bool IsHostName(const wxString& host)
{
    if (host.empty() || host.length() > 253)
        return false;
    wxString rest = host;
    while (true) {
        const wxString label = rest.BeforeFirst('.');
        if (!IsHostLabel(label))
            return false;
        // The last label has no dot after it. A trailing dot, as in "cam.", leaves an empty label
        // for the next round, which fails.
        if (!rest.Contains("."))
            return true;
        rest = rest.AfterFirst('.');
    }
}

bool IsDigits(const wxString& text)
{
    if (text.empty() || text.length() > 5)
        return false;
    for (wxUniChar c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

} // namespace

bool CameraWebPageURL(const wxString& address, bool serial, wxString& url)
{
    url.clear();
    if (serial)
        return false;
    // BeforeFirst gives the whole text when there is no colon, so a bare host passes through
    // unchanged.
    const wxString host = address.BeforeFirst(':');
    // What follows the host may only be the port of the video source.
    if (address.Contains(":") && !IsDigits(address.AfterFirst(':')))
        return false;
    in_addr ip{};
    const bool isIPv4 = inet_pton(AF_INET, host.utf8_str(), &ip) == 1;
    // A name made of digits and dots only must be a proper IPv4 address.
    const bool numeric = host.find_first_not_of("0123456789.") == wxString::npos;
    if (!isIPv4 && (numeric || !IsHostName(host)))
        return false;
    url = "http://" + host;
    return true;
}
