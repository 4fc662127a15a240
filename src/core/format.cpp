#include "format.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// A non-negative whole number in base 10^9, least significant limb first.
class TBigDecimal {
public:
    explicit TBigDecimal(uint64_t value) {
        do {
            limbs_.push_back(static_cast<uint32_t>(value % Base));
            value /= Base;
        } while (value != 0);
    }

    // Multiplies by `factor` (below 2^32); limb x factor + carry stays below 2^64.
    void Multiply(uint32_t factor) {
        uint64_t carry = 0;
        for (uint32_t& limb : limbs_) {
            const uint64_t product = uint64_t{limb} * factor + carry;
            limb = static_cast<uint32_t>(product % Base);
            carry = product / Base;
        }
        while (carry != 0) {
            limbs_.push_back(static_cast<uint32_t>(carry % Base));
            carry /= Base;
        }
    }

    void MultiplyByPowerOf2(int exponent) {
        for (; exponent >= 29; exponent -= 29) Multiply(uint32_t{1} << 29);
        if (exponent > 0) Multiply(uint32_t{1} << exponent);
    }

    void MultiplyByPowerOf5(int exponent) {
        constexpr uint32_t FivePow13 = 1220703125;
        for (; exponent >= 13; exponent -= 13) Multiply(FivePow13);
        uint32_t rest = 1;
        for (; exponent > 0; --exponent) rest *= 5;
        Multiply(rest);
    }

    // The decimal digits without leading zeros.
    std::string Digits() const {
        std::string out = std::to_string(limbs_.back());
        for (size_t i = limbs_.size() - 1; i-- > 0;) {
            const std::string limb = std::to_string(limbs_[i]);
            out.append(9 - limb.size(), '0');
            out += limb;
        }
        return out;
    }

private:
    static constexpr uint64_t Base = 1000000000;
    std::vector<uint32_t> limbs_;
};

}  // namespace

TSignificand Significant18(double value) {
    TSignificand result;
    result.Digits.fill('0');
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    bits &= ~(uint64_t{1} << 63);
    const int biased = static_cast<int>(bits >> 52);
    uint64_t mantissa = bits & ((uint64_t{1} << 52) - 1);
    if (biased == 0 && mantissa == 0) return result;
    // |value| = mantissa x 2^binaryExponent exactly.
    int binaryExponent = biased == 0 ? -1074 : biased - 1075;
    if (biased != 0) mantissa |= uint64_t{1} << 52;
    while ((mantissa & 1) == 0) {
        mantissa >>= 1;
        ++binaryExponent;
    }

    // All the exact digits: mantissa x 2^e, or mantissa x 5^-e shifted by -e decimal places.
    TBigDecimal number(mantissa);
    if (binaryExponent >= 0) {
        number.MultiplyByPowerOf2(binaryExponent);
    } else {
        number.MultiplyByPowerOf5(-binaryExponent);
    }
    std::string digits = number.Digits();
    int exponent = static_cast<int>(digits.size()) - 1 + std::min(binaryExponent, 0);

    // Round to 18 digits, ties to the even neighbour.
    constexpr size_t Keep = 18;
    if (digits.size() > Keep) {
        const char next = digits[Keep];
        const bool restIsZero = digits.find_first_not_of('0', Keep + 1) == std::string::npos;
        const bool lastIsOdd = (digits[Keep - 1] - '0') % 2 == 1;
        const bool up = next > '5' || (next == '5' && (!restIsZero || lastIsOdd));
        digits.resize(Keep);
        if (up) {
            size_t i = Keep;
            while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
            if (i == 0) {
                digits[0] = '1';  // 99…9 became 100…0: one more digit before the point
                ++exponent;
            } else {
                ++digits[i - 1];
            }
        }
    }
    for (size_t i = 0; i < digits.size(); ++i) result.Digits[i] = digits[i];
    result.Exponent = exponent;
    return result;
}

std::string IntToStr(int64_t value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string FloatToStrF(double value, int decimals, std::string_view decimalSeparator) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    if (decimals < 0) decimals = 0;

    const TSignificand significand = Significant18(value);
    const std::string digits(significand.Digits.begin(), significand.Digits.end());
    const int exponent = significand.Exponent;  // value = d1.d2d3... x 10^exponent

    // Integer digits and decimals as a digit string with `intCount` digits before the point.
    const int intCount = exponent + 1;
    std::string number;
    if (intCount > 0) {
        number = digits;
        if (static_cast<int>(number.size()) < intCount)
            number.append(intCount - number.size(), '0');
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
