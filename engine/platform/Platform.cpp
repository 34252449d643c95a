/*
 * Holds the device settings and guards the way to the system browser. OpenLink passes a url to the
 * launcher only after IsOpenableLink has accepted it; that check strips the scheme, cuts out the
 * authority and lets IsAuthority judge host and port. The launcher starts as SDL's and can be
 * replaced.
 */
#include "engine/platform/Platform.h"

#include <algorithm>
#include <cctype>

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/platform/SystemLanguage.h"

namespace engine {
namespace {

constexpr int MaxPort = 65535;

bool IsAsciiPrintable(char c) { return c > ' ' && c < 0x7f; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// The cast matters: the <cctype> functions are undefined for negative char values.
bool IsHostChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.'; }
bool IsIpv6Char(char c) { return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.'; }

// Case-insensitive: "HTTPS://" is as good as "https://".
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

bool IsPort(std::string_view port) {
    // At most five digits keeps the number below 100000, so stoi cannot overflow before the
    // comparison with MaxPort.
    if (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), IsDigit)) return false;
    return std::stoi(std::string(port)) <= MaxPort;
}

// host[:port], host being a name or a bracketed IPv6 address; a user name before '@' is refused.
bool IsAuthority(std::string_view authority) {
    std::string_view host = authority, port;
    bool bracketed = !authority.empty() && authority.front() == '[';
    // An IPv6 address contains colons itself, so the brackets decide where the host ends.
    // "[::1]:8080" gives host "::1" and rest ":8080"; anything other than a port after the bracket
    // is refused.
    if (bracketed) {
        size_t close = authority.find(']');
        if (close == std::string_view::npos) return false;
        host = authority.substr(1, close - 1);
        std::string_view rest = authority.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return false;
            port = rest.substr(1);
            if (!IsPort(port)) return false;
        }
        return !host.empty() && std::all_of(host.begin(), host.end(), IsIpv6Char);
    }
    // The first colon starts the port, so "host:" fails on an empty port and "user:pw@host" on a
    // port that is not digits. Without a colon, "user@host" fails because '@' is no host
    // character.
    if (size_t colon = authority.find(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        if (!IsPort(authority.substr(colon + 1))) return false;
    }
    return !host.empty() && host.front() != '.' && host.front() != '-' &&
           std::all_of(host.begin(), host.end(), IsHostChar);
}

bool LaunchWithSystem(const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; }

}  // namespace

Platform::Platform(PlatformKind kind) : _kind(kind), _launcher(LaunchWithSystem) {}

// An empty setting means none was made, so SetLanguage("") brings the system's language back.
std::string Platform::Language() const { return _language.empty() ? SystemLanguage() : _language; }

bool Platform::IsOpenableLink(std::string_view url) {
    // An empty url passes this test and is refused below for lack of a scheme.
    if (!std::all_of(url.begin(), url.end(), IsAsciiPrintable)) return false;
    std::string_view rest;
    if (StartsWithNoCase(url, "http://")) {
        rest = url.substr(7);
    } else if (StartsWithNoCase(url, "https://")) {
        rest = url.substr(8);
    } else {
        return false;
    }
    return IsAuthority(rest.substr(0, rest.find_first_of("/?#")));
}

bool Platform::OpenLink(std::string_view url) {
    if (url.empty()) return false;
    if (!IsOpenableLink(url)) {
        Log::Warning("Not opening the link '{}': only http and https links with a host open", url);
        return false;
    }
    // An empty launcher counts as a refusal; calling it would throw.
    if (!_launcher || !_launcher(std::string(url))) {
        Log::Warning("The system could not open the link '{}'", url);
        return false;
    }
    return true;
}

}  // namespace engine
