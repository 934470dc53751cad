// The firmware update report "Update.txt".
#include "devices/firmware/update_report.h"
#include "platform/clock.h"
#include "platform/codec.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

TEST(UpdateReport, LinesAreAppendedWithTheirTimeInWindows1251) {
    TempFolder folder;
    SetTestClock(EncodeDateTime(2024, 3, 7, 9, 5, 4));
    // The third argument adds the time stamp and five spaces, and the second ends the line with CR
    // LF. So the last two calls make one line without a stamp.
    AppendUpdateReport("Ожидается адрес: 0200 получен: 0203", true, true);
    AppendUpdateReport("без времени", false, false);
    AppendUpdateReport(" и конец", true, false);
    ResetTestClock();
    EXPECT_EQ(folder.Read("Update.txt"),
              Utf8ToCp1251("07.03.2024 09:05:04     Ожидается адрес: 0200 получен: 0203\r\n"
                           "без времени и конец\r\n"));
}
