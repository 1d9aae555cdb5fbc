#pragma once
// The runtime's fixed-point currency value: a signed 64-bit integer whose
// numeric value is that integer divided by 10,000 (four decimal places).

#include <cmath>
#include <cstdint>

namespace platform {

struct Currency {
    static constexpr std::int64_t kScale = 10'000;

    std::int64_t raw = 0;

    static constexpr Currency FromRaw(std::int64_t raw) { return Currency{raw}; }
    // The nearest currency value; a half in the fifth decimal goes to even,
    // as the runtime's conversion to currency does.
    static Currency FromValue(double value) { return Currency{std::llrint(value * kScale)}; }
    constexpr double Value() const { return static_cast<double>(raw) / kScale; }

    friend constexpr bool operator==(Currency, Currency) = default;
};

}  // namespace platform
