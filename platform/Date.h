#pragma once
// The runtime's date: days since 30 December 1899, 00:00, as a double whose
// fraction is the time of day.

namespace platform {

struct Date {
    double value = 0.0;  // the zero date is 30 December 1899, 00:00

    friend constexpr bool operator==(Date, Date) = default;
};

}  // namespace platform
