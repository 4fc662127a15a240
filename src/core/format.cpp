#include "format.h"

#include <charconv>
#include <cmath>

std::string IntToStr(int64_t value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string FloatToStrF(double value, int decimals, std::string_view decimalSeparator) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    if (decimals < 0) decimals = 0;

    // 18 significant digits: d.ddddddddddddddddde[+-]xxx
    char sci[40];
    const auto sciEnd =
        std::to_chars(sci, sci + sizeof sci, std::fabs(value), std::chars_format::scientific, 17)
            .ptr;
    std::string digits;  // the 18 significant digits
    int exponent = 0;    // value = 0.d1d2d3... x 10^(exponent + 1)
    const char* p = sci;
    for (; p != sciEnd && *p != 'e'; ++p) {
        if (*p != '.') digits.push_back(*p);
    }
    // to_chars writes no terminator, so the exponent is read within the written characters.
    if (p != sciEnd) {
        const char* e = p + 1;
        if (e != sciEnd && *e == '+') ++e;
        std::from_chars(e, sciEnd, exponent);
    }

    // Integer digits and decimals as a digit string with `intCount` digits before the point.
    const int intCount = exponent + 1;
    std::string number;
    if (intCount > 0) {
        number = digits;
        if (static_cast<int>(number.size()) < intCount) number.append(intCount - number.size(), '0');
    } else {
        number.assign(static_cast<size_t>(-intCount), '0');
        number += digits;
    }
    const int point = intCount > 0 ? intCount : 0;
    const size_t keep = static_cast<size_t>(point + decimals);
    const bool roundUp = number.size() > keep && number[keep] >= '5';
    if (number.size() < keep) number.append(keep - number.size(), '0');
    number.resize(keep);
    if (roundUp) {
        size_t i = number.size();
        while (i > 0 && number[i - 1] == '9') number[--i] = '0';
        if (i == 0) {
            number.insert(number.begin(), '1');
        } else {
            ++number[i - 1];
        }
    }
    const size_t intDigits = number.size() - static_cast<size_t>(decimals);

    std::string out;
    const bool allZero = number.find_first_not_of('0') == std::string::npos;
    if (value < 0 && !allZero) out += '-';
    if (intDigits == 0) {
        out += '0';
    } else {
        out.append(number, 0, intDigits);
    }
    if (decimals > 0) {
        out += decimalSeparator;
        out.append(number, intDigits, std::string::npos);
    }
    return out;
}
