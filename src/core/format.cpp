#include "format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// A non-negative whole number in base 10^9, least significant limb first, held in place: the
// exact decimal value of a double has at most 767 digits (the least subnormal's mantissa times
// 5^1074), so numbers are formatted without touching the heap.
class TBigDecimal {
public:
    explicit TBigDecimal(uint64_t value) {
        do {
            limbs_[count_++] = static_cast<uint32_t>(value % Base);
            value /= Base;
        } while (value != 0);
    }

    // Multiplies by `factor` (below 2^32); limb x factor + carry stays below 2^64.
    void Multiply(uint32_t factor) {
        uint64_t carry = 0;
        for (size_t i = 0; i < count_; ++i) {
            const uint64_t product = uint64_t{limbs_[i]} * factor + carry;
            limbs_[i] = static_cast<uint32_t>(product % Base);
            carry = product / Base;
        }
        while (carry != 0) {
            limbs_[count_++] = static_cast<uint32_t>(carry % Base);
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

    static constexpr size_t MaxDigits = 9 * 96;

    // Writes the decimal digits without leading zeros to `out` (room for MaxDigits); returns
    // their count.
    size_t Digits(char* out) const {
        char* end = std::to_chars(out, out + 9, limbs_[count_ - 1]).ptr;
        for (size_t i = count_ - 1; i-- > 0;) {
            uint32_t limb = limbs_[i];
            for (int k = 8; k >= 0; --k) {
                end[k] = static_cast<char>('0' + limb % 10);
                limb /= 10;
            }
            end += 9;
        }
        return static_cast<size_t>(end - out);
    }

private:
    static constexpr uint64_t Base = 1000000000;
    // 86 limbs hold 767 digits.
    uint32_t limbs_[96];
    size_t count_ = 0;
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
    char digits[TBigDecimal::MaxDigits];
    const size_t count = number.Digits(digits);
    int exponent = static_cast<int>(count) - 1 + std::min(binaryExponent, 0);

    // Round to 18 digits, ties to the even neighbour.
    constexpr size_t Keep = 18;
    const size_t kept = std::min(count, Keep);
    if (count > Keep) {
        const char next = digits[Keep];
        const bool restIsZero =
            std::all_of(digits + Keep + 1, digits + count, [](char c) { return c == '0'; });
        const bool lastIsOdd = (digits[Keep - 1] - '0') % 2 == 1;
        const bool up = next > '5' || (next == '5' && (!restIsZero || lastIsOdd));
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
    for (size_t i = 0; i < kept; ++i) result.Digits[i] = digits[i];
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
    // value = d1.d2d3... x 10^Exponent: the digit string with `intCount` digits before the
    // point, zeros before the significand's digits where there are none (`lead` of them) and
    // after them; read in place rather than built.
    const int64_t intCount = int64_t{significand.Exponent} + 1;
    const int64_t lead = intCount > 0 ? 0 : -intCount;
    const auto digitAt = [&](int64_t i) {
        const int64_t j = i - lead;
        return j >= 0 && j < static_cast<int64_t>(significand.Digits.size())
                   ? significand.Digits[static_cast<size_t>(j)]
                   : '0';
    };
    const int64_t point = intCount > 0 ? intCount : 0;
    const int64_t keep = point + decimals;

    // Rounded half up at the last decimal: the nines before it become zeros and the digit
    // before them one more, or a 1 comes first where every digit was a nine.
    const bool roundUp = digitAt(keep) >= '5';
    int64_t nines = keep;
    if (roundUp) {
        while (nines > 0 && digitAt(nines - 1) == '9') --nines;
    }
    const bool carriedOut = roundUp && nines == 0;
    const int64_t length = keep + (carriedOut ? 1 : 0);
    const auto resultAt = [&](int64_t i) -> char {
        if (carriedOut) {
            return i == 0 ? '1' : '0';
        }
        const char c = digitAt(i);
        if (!roundUp || i < nines - 1) return c;
        return i == nines - 1 ? static_cast<char>(c + 1) : '0';
    };
    const int64_t intDigits = length - decimals;

    bool allZero = !roundUp;
    for (int64_t i = std::max<int64_t>(lead, 0);
         allZero && i < std::min<int64_t>(keep, lead + 18); ++i) {
        allZero = digitAt(i) == '0';
    }

    std::string out;
    out.reserve(static_cast<size_t>(length) + 2 + decimalSeparator.size());
    if (value < 0 && !allZero) out += '-';
    if (intDigits == 0) {
        out += '0';
    } else {
        for (int64_t i = 0; i < intDigits; ++i) out += resultAt(i);
    }
    if (decimals > 0) {
        out += decimalSeparator;
        for (int64_t i = intDigits; i < length; ++i) out += resultAt(i);
    }
    return out;
}
