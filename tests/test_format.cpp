/*
 * Checks the conversion of integers and doubles to decimal text, mostly with tables of values and
 * the exact text expected. The tables for doubles go through one helper that tries every case with
 * a comma and with a point. Beneath the fixed-point text lies a step that reduces a double to 18
 * significant digits and a decimal exponent; it is tested by itself, on chosen values and then
 * against the C library on random bit patterns. Several fixed-point cases make sense only with
 * that step in mind, since the text is rounded from the 18 digits and not from the exact binary
 * value. The tests share no changing state and can run in any order.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>

#include "format.h"

namespace {

TEST(IntToStr, PlainDecimalWithoutGrouping) {
    struct Case {
        int64_t value;
        std::string_view text;
    };
    // The values go past 32 bits on both sides and end at the limits of int64_t. The smallest one
    // has no positive counterpart in 64 bits, so a conversion that simply negated it first would
    // overflow.
    const Case cases[] = {
        {0, "0"},
        {7, "7"},
        {-1, "-1"},
        {149597850, "149597850"},
        {5927122950, "5927122950"},
        {-2147483649LL, "-2147483649"},
        {std::numeric_limits<int64_t>::max(), "9223372036854775807"},
        {std::numeric_limits<int64_t>::min(), "-9223372036854775808"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(IntToStr(c.value), c.text);
    }
}

struct FixedCase {
    double value;
    int decimals;
    std::string_view text;  // with a comma
};

// Takes a pointer range so that tables of different lengths can share it. Each text is stored
// once, with a comma, and the expectation for the point is derived from it: "365,25" also stands
// for "365.25".
void ExpectFixed(const FixedCase* begin, const FixedCase* end) {
    for (const FixedCase* c = begin; c != end; ++c) {
        for (const std::string_view separator : {",", "."}) {
            std::string expected(c->text);
            // A text without decimals, such as "42", has no comma and is expected unchanged for
            // both separators.
            if (const auto at = expected.find(','); at != std::string::npos) {
                expected.replace(at, 1, separator);
            }
            SCOPED_TRACE(expected);
            EXPECT_EQ(FloatToStrF(c->value, c->decimals, separator), expected);
        }
    }
}

TEST(FloatToStrF, FixedDigitsAndTheSeparator) {
    const FixedCase cases[] = {
        {0.0, 2, "0,00"},
        {365.25, 2, "365,25"},
        {102.6888, 2, "102,69"},
        {0.5, 3, "0,500"},
        {-1.0, 1, "-1,0"},
        {0.0001, 7, "0,0001000"},
        {0.0000002, 7, "0,0000002"},
        {42.0, 0, "42"},  // no separator without decimals
        {0.75, 0, "1"},   // at least one digit before the separator
        {0.04, 1, "0,0"},
    };
    ExpectFixed(std::begin(cases), std::end(cases));
}

TEST(FloatToStrF, RoundsHalfAwayFromZero) {
    // What decides is the first digit dropped from the 18: 0.125 to two decimals drops a 5 and
    // becomes 0,13, while 1.005 is held as 1.00499999999999989, drops a 4 and stays 1,00.
    const FixedCase cases[] = {
        // Halves that binary doubles hold exactly: not to the even neighbour.
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        {0.5, 0, "1"},
        {0.125, 2, "0,13"},
        {-0.125, 2, "-0,13"},
        {1.5, 0, "2"},
        {0.0625, 3, "0,063"},
        // Decimal halves that the double holds slightly below the half.
        {1.005, 2, "1,00"},
        {2.675, 2, "2,67"},
        // Eighteen digits: 0.1 is 0.100000000000000006, so no rounding up appears.
        {0.1, 17, "0,10000000000000001"},
    };
    ExpectFixed(std::begin(cases), std::end(cases));
}

TEST(FloatToStrF, RoundingCarriesIntoNewDigits) {
    // A carry can run through every kept digit and add one in front: 9.9951 keeps 9,99, drops a 5
    // and becomes 10,00. In the last case no significant digit lies within the seven decimals, yet
    // the dropped 5 still has to produce a final 1.
    const FixedCase cases[] = {
        {9.9951, 2, "10,00"},
        {-9.9951, 2, "-10,00"},
        {99.96, 1, "100,0"},
        {0.9999, 2, "1,00"},
        {999999.9999, 2, "1000000,00"},
        {0.99999996, 7, "1,0000000"},
        {9.5, 0, "10"},
        {0.00000005000001, 7, "0,0000001"},
    };
    ExpectFixed(std::begin(cases), std::end(cases));
}

TEST(FloatToStrF, NoMinusWhenOnlyZerosShow) {
    // The sign depends on the rounded digits, not on the value: -0.04 to one decimal shows only
    // zeros and loses its minus, while -0.05000001 rounds to 0,1 and keeps it.
    const FixedCase cases[] = {
        {-0.0, 2, "0,00"},
        {-0.04, 1, "0,0"},
        {-1.3877787807814457e-16, 1, "0,0"},
        {-1e-300, 7, "0,0000000"},
        {-0.4, 0, "0"},
        // A rounding that shows a digit keeps its sign.
        {-0.05000001, 1, "-0,1"},
        {-0.0000001, 7, "-0,0000001"},
    };
    ExpectFixed(std::begin(cases), std::end(cases));
}

TEST(FloatToStrF, LargeValuesKeepAllIntegerDigits) {
    const FixedCase cases[] = {
        {5927122950.0, 0, "5927122950"},
        {90739.13055, 2, "90739,13"},
        {1e20, 2, "100000000000000000000,00"},
        {-4294967296.5, 1, "-4294967296,5"},
        // Beyond 18 significant digits the rest is written as zeros.
        {1234567890123456789012.0, 1, "1234567890123456770000,0"},
    };
    ExpectFixed(std::begin(cases), std::end(cases));

    const std::string huge = FloatToStrF(1e300, 2, ",");
    // 1e300 has 301 digits before the separator; the separator and two decimals add three.
    EXPECT_EQ(huge.size(), 301u + 3u);
    EXPECT_EQ(huge.substr(0, 2), "10");
    EXPECT_EQ(huge.substr(huge.size() - 3), ",00");
    // The largest double has 309 integer digits, and the minus sign makes 310. With no decimals
    // there is no separator to count.
    EXPECT_EQ(FloatToStrF(-std::numeric_limits<double>::max(), 0, ",").size(), 310u);
}

TEST(FloatToStrF, RoundsTheEighteenDigitsNotTheExactValue) {
    // Both values have 15 integer digits and four decimals, 19 digits in all, so cutting to 18
    // already leaves three decimals. Rounding the exact 0.8125 half away from zero would give 813;
    // the expected 812 pins the rounding to even in the first step.
    const FixedCase cases[] = {
        // Exactly 562949953421311.8125: a tie at the 19th digit goes to the even 18th digit,
        // and that 2 then rounds down.
        {562949953421311.8125, 3, "562949953421311,812"},
        {562949953421311.9375, 3, "562949953421311,938"},
    };
    ExpectFixed(std::begin(cases), std::end(cases));
    // 1e153 is 9.99999999999999999733...e152 in binary: its 18 digits carry to 1e153.
    EXPECT_EQ(FloatToStrF(1e153, 0, ","), "1" + std::string(153, '0'));
}

TEST(Significant18, CorrectlyRoundedDigitsOfTrickyValues) {
    struct Case {
        double value;
        std::string_view digits;
        int exponent;
    };
    // The exponent belongs to the first digit, so 0.1 has -1, and the sign is dropped, as -2.5
    // shows. Zero has 18 zeros and exponent 0. The double nearest to 1e23 lies just below it,
    // hence the nines and exponent 22. 9007199254740993 is 2^53 + 1, which a double cannot hold,
    // so the literal itself becomes ...992.
    const Case cases[] = {
        {0.0, "000000000000000000", 0},
        {-0.0, "000000000000000000", 0},
        {1.0, "100000000000000000", 0},
        {-2.5, "250000000000000000", 0},
        {0.1, "100000000000000006", -1},
        {0.30000000000000004, "300000000000000044", -1},
        {1e23, "999999999999999916", 22},
        {1e153, "100000000000000000", 153},
        {562949953421311.8125, "562949953421311812", 14},  // tie, to even: down
        {562949953421311.9375, "562949953421311938", 14},  // tie, to even: up
        {9007199254740993.0, "900719925474099200", 15},
        {std::numeric_limits<double>::max(), "179769313486231571", 308},
        {std::numeric_limits<double>::min(), "222507385850720138", -308},
        {std::numeric_limits<double>::denorm_min(), "494065645841246544", -324},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.digits << "e" << c.exponent);
        const TSignificand s = Significant18(c.value);
        EXPECT_EQ(std::string_view(s.Digits.data(), s.Digits.size()), c.digits);
        EXPECT_EQ(s.Exponent, c.exponent);
    }
}

// The C library's printf converts exactly on both builds' libraries; the digits must agree
// with it over the whole range of doubles, normal and subnormal alike.
TEST(Significant18, AgreesWithTheCLibraryOverRandomBitPatterns) {
    // The fixed seed gives the same bit patterns on every run, so a failure can be repeated.
    std::mt19937_64 random(12345);
    for (int i = 0; i < 20000; ++i) {
        uint64_t bits = random();
        // The mask clears the 11 exponent bits and keeps the sign and fraction. Random bits alone
        // would give a subnormal only about once in 2048 patterns.
        if (i % 4 == 0) bits &= 0x800FFFFFFFFFFFFFull;  // subnormal
        double value = 0.0;
        std::memcpy(&value, &bits, sizeof value);
        // Patterns with all exponent bits set are infinities or NaN and have no digits to compare;
        // zero is covered by the table above.
        if (!std::isfinite(value) || value == 0.0) continue;

        char expected[40];
        // One digit before the point and 17 after it make 18 significant digits. The absolute
        // value is used because the digits carry no sign.
        std::snprintf(expected, sizeof expected, "%.17e", std::fabs(value));
        const TSignificand s = Significant18(value);
        char actual[40];
        // Rebuilds printf's scientific form from the parts. The precision in %.17s stops after the
        // remaining 17 digits, so the array needs no terminator, and %+03d writes a sign and at
        // least two exponent digits, as %e does: +05, -324.
        std::snprintf(actual, sizeof actual, "%c.%.17se%+03d", s.Digits[0], s.Digits.data() + 1,
                      s.Exponent);
        ASSERT_STREQ(actual, expected) << "bits " << bits;
#if defined(__cpp_lib_to_chars)
        char chars[40];
        // to_chars writes no terminating zero, so the length comes from the returned end pointer.
        const auto end = std::to_chars(chars, chars + sizeof chars, std::fabs(value),
                                       std::chars_format::scientific, 17).ptr;
        ASSERT_EQ(std::string_view(chars, static_cast<size_t>(end - chars)), expected);
#endif
    }
}

TEST(FloatToStrF, TakesAnySeparatorText) {
    // The separator is text, not a single char: this one takes two bytes in UTF-8.
    EXPECT_EQ(FloatToStrF(1.25, 2, "٫"), "1٫25");
    EXPECT_EQ(FloatToStrF(-3.5, 1, ""), "-35");
}

}  // namespace
