// Reals as text by format pictures.
#include "core/text/float_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

TEST(FloatFormat, Pictures) {
    struct Case {
        double Value;
        const char* Picture;
        const char* Expected;
    };
    const Case cases[] = {
        // The picture control programs start with.
        {2, "0.0#######", "2.0"},
        {1.0 / 3, "0.0#######", "0.33333333"},
        {2.0 / 3, "0.0#######", "0.66666667"},
        {-2.5, "0.0#######", "-2.5"},
        {0, "0.0#######", "0.0"},
        {123456.789, "0.0#######", "123456.789"},
        // Rounding half away from zero to the places shown.
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {0.125, "0.00", "0.13"},
        {9.995, "0.00", "10.00"},
        {0.004, "0.00", "0.00"},
        {-0.004, "0.00", "0.00"}, // nothing negative left to show
        // Optional and fixed places.
        {2, "0.##", "2"},
        {2.5, "0.##", "2.5"},
        {5, "000", "005"},
        {5, "#", "5"},
        {1234, "0", "1234"}, // digits without a place of their own come first
        {0.5, "#.##", ".5"},
        // Grouping.
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {999, "#,##0", "999"},
        {-1234, "#,##0", "-1,234"},
        // Exponents.
        {12345, "0.00E+00", "1.23E+04"},
        {0.00012345, "0.00E+00", "1.23E-04"},
        {0.00012345, "0.00E-00", "1.23E-04"},
        {12345, "0.00E-0", "1.23E4"},
        {0, "0.0E+00", "0.0E+00"},
        {99.96, "0.0E+0", "1.0E+2"},
        // Sections for positive, negative and zero values, and literal text.
        {-5, "0;(0)", "(5)"},
        {5, "0;(0)", "5"},
        {0, "0;(0);ноль", "ноль"},
        {0.001, "0.0;-0.0;ноль", "ноль"},
        {7, "0 'шт.'", "7 шт."},
        {7, "\"N=\"0", "N=7"},
        // No picture, and values too large for a plain one.
        {1.5, "", "1.5"},
        {1e20, "0.0", "1E+20"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFloat(c.Value, c.Picture), c.Expected) << c.Value << " with " << c.Picture;
}

TEST(FloatFormat, ValuesThatAreNoNumbers) {
    EXPECT_EQ(FormatFloat(std::numeric_limits<double>::quiet_NaN(), "0.0"), "NAN");
    EXPECT_EQ(FormatFloat(HUGE_VAL, "0.0"), "INF");
    EXPECT_EQ(FormatFloat(-HUGE_VAL, "0.0"), "-INF");
    EXPECT_EQ(FormatFloat(std::numeric_limits<double>::denorm_min(), "0.0#######"), "0.0");
    EXPECT_EQ(FormatFloat(std::numeric_limits<double>::max(), "0.0E+000"), "1.8E+308");
}
