#pragma once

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
