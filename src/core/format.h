#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Numbers in messages.

// Plain decimal, a leading minus for negative values, no grouping.
std::string IntToStr(int64_t value);
// Fixed notation with the given number of decimals, from the value's 18 significant digits
// rounded half away from zero: at least one digit before the separator, no grouping, a minus
// only where a digit other than zero is shown.
std::string FloatToStrF(double value, int decimals, std::string_view decimalSeparator);

// The first 18 significant decimal digits of |value|, correctly rounded from its exact binary
// value with ties to even, as d.ddddddddddddddddd x 10^Exponent; zero gives 18 zeros and
// exponent 0. Computed here rather than by the standard library, whose floating-point
// conversions differ between implementations (or are missing), so that every build writes
// the same digits. `value` must be finite.
struct TSignificand {
    std::array<char, 18> Digits{};
    int Exponent = 0;
};
TSignificand Significant18(double value);
