// Names and messages of saved pictures.
#include <gtest/gtest.h>

#include "picture.h"

namespace {

// Date and time are padded with zeros to a fixed width, year 999 becoming 0999, so for different
// seconds the text order is the time order. Attempt 1 adds no suffix; attempts 2 and 12 add "-2"
// and "-12".
TEST(Picture, FileNamesSortByTimeAndNeverRepeat) {
    struct Case {
        int32_t year, month, day, hour, minute, second, attempt;
        const char* want;
    };
    const Case cases[] = {
        {2026, 12, 16, 1, 2, 3, 1, "orbitrax-20261216-010203.png"},
        {2026, 1, 5, 23, 59, 59, 2, "orbitrax-20260105-235959-2.png"},
        {999, 1, 1, 0, 0, 0, 12, "orbitrax-09990101-000000-12.png"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PictureFileName(c.year, c.month, c.day, c.hour, c.minute, c.second, c.attempt),
                  c.want);
    }
}

// The path or the reason follows a fixed beginning unchanged, accented letters included.
TEST(Picture, MessagesSayWhereOrWhyNot) {
    EXPECT_EQ(PictureSavedMessage("/home/ája/Obrázky/orbitrax-20261216-010203.png"),
              "Obrázek uložen: /home/ája/Obrázky/orbitrax-20261216-010203.png");
    EXPECT_EQ(PictureFailedMessage("na disku není místo"),
              "Obrázek nelze uložit: na disku není místo");
}

}  // namespace
