#pragma once
// The runtime's fixed-point currency value: a signed 64-bit integer whose
// numeric value is that integer divided by 10,000 (four decimal places).

#include <cstdint>

namespace platform {

struct Currency {
    static constexpr std::int64_t kScale = 10'000;

    std::int64_t raw = 0;

    static constexpr Currency FromRaw(std::int64_t raw) { return Currency{raw}; }
    constexpr double Value() const { return static_cast<double>(raw) / kScale; }

    friend constexpr bool operator==(Currency, Currency) = default;
};

}  // namespace platform
