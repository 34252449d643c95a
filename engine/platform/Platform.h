#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/platform/PlatformKind.h"

namespace engine {

// The device as the game sees it: what kind it is, whether the network is reachable, and the system browser.
class Platform final {
public:
    // Hands a checked link to the system; true when it was accepted.
    using LinkLauncher = std::function<bool(const std::string& url)>;

    explicit Platform(PlatformKind kind = PlatformKind::Desktop);

    PlatformKind Kind() const { return _kind; }
    bool IsPhone() const { return _kind == PlatformKind::Phone; }
    // The Linux build is the desktop player.
    bool IsDesktopPlayer() const { return _kind == PlatformKind::Desktop; }
    bool IsEditor() const { return _kind == PlatformKind::Editor; }

    // A setting, reachable unless turned off: there is no probe of the real network.
    bool IsNetworkReachable() const { return _networkReachable; }
    void SetNetworkReachable(bool reachable) { _networkReachable = reachable; }

    // Opens an http or https link in the system browser, never through a shell. An empty url opens nothing;
    // a malformed one is refused with a warning. True when the link was handed on.
    bool OpenLink(std::string_view url);
    // Replaces the system browser, so that tests launch nothing.
    void SetLinkLauncher(LinkLauncher launcher) { _launcher = std::move(launcher); }

    // An absolute http or https URL of printable ASCII with a host: what OpenLink accepts.
    static bool IsOpenableLink(std::string_view url);

    // The device's language as a lower-case ISO 639 code, or empty when not known: the system's, unless one was
    // set in its place (tests).
    std::string Language() const;
    void SetLanguage(std::string iso) { _language = std::move(iso); }

private:
    PlatformKind _kind;
    std::string _language;
    bool _networkReachable = true;
    LinkLauncher _launcher;
};

}  // namespace engine
