#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "format.h"

namespace {

TEST(IntToStr, PlainDecimalWithoutGrouping) {
    struct Case {
        int64_t value;
        std::string_view text;
    };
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

void ExpectFixed(const FixedCase* begin, const FixedCase* end) {
    for (const FixedCase* c = begin; c != end; ++c) {
        for (const std::string_view separator : {",", "."}) {
            std::string expected(c->text);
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
    EXPECT_EQ(huge.size(), 301u + 3u);
    EXPECT_EQ(huge.substr(0, 2), "10");
    EXPECT_EQ(huge.substr(huge.size() - 3), ",00");
    EXPECT_EQ(FloatToStrF(-std::numeric_limits<double>::max(), 0, ",").size(), 310u);
}

TEST(FloatToStrF, TakesAnySeparatorText) {
    EXPECT_EQ(FloatToStrF(1.25, 2, "٫"), "1٫25");
    EXPECT_EQ(FloatToStrF(-3.5, 1, ""), "-35");
}

}  // namespace
