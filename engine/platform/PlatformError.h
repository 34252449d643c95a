#pragma once

#include <stdexcept>

namespace engine {

// A platform service that cannot start (no display, no data folder); its message is one line for the player.
class PlatformError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
