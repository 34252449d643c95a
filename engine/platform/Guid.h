#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <string>

namespace engine {

// A random (version 4) identifier, drawn from the caller's random source so that a seeded run repeats.
struct Guid {
    std::array<std::uint8_t, 16> bytes{};

    // next gives 32 random bits a call.
    static Guid New(const std::function<std::uint32_t()>& next);
    static Guid New(std::mt19937& random);

    // The hyphenated lower-case form of 36 characters, "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx".
    std::string ToString() const;

    bool operator==(const Guid&) const = default;
};

}  // namespace engine
