// The graph without its widget: sampling over a test clock, scaling, hints and the parameter files.
#include "mainwindow/graph/graph_model.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr double Second = 1.0 / 86400.0;

class GraphModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        SetTestClock(Start);
    }
    void TearDown() override { ResetTestClock(); }

    // A source answering with Value while Answers is set.
    TGraphSource Source() {
        return [this](std::string_view name, std::int32_t parNum, float& value) {
            ++Asked;
            LastName = std::string(name);
            LastParNum = parNum;
            if (!Answers)
                return false;
            value = Value;
            return true;
        };
    }

    TempFolder Folder;
    const TDateTime Start = EncodeDateTime(2024, 5, 6, 10, 0, 0);
    bool Answers = true;
    float Value = 0;
    int Asked = 0;
    std::string LastName;
    std::int32_t LastParNum = -1;
};

TEST_F(GraphModelTest, SamplesAtItsPeriodFromTheSourceOrTheProgramValue) {
    TGraphModel g;
    g.Fields.Name = "Счётчик";
    g.Fields.ParNum = 4;
    g.Fields.Width = 5;
    g.Fields.Period = 10;

    Value = 1.5f;
    ASSERT_TRUE(g.TimeTick(Start, Source())); // due at creation
    EXPECT_EQ(LastName, "Счётчик");
    EXPECT_EQ(LastParNum, 4);
    EXPECT_EQ(g.LastSampleTime, Start);
    EXPECT_DOUBLE_EQ(g.NextSampleTime, Start + 10 * Second);
    EXPECT_FALSE(g.TimeTick(Start + 9 * Second, Source()));
    EXPECT_EQ(Asked, 1); // not asked before it is due

    // A silent source without a program value: asked again every tick, the curve does not move.
    Answers = false;
    EXPECT_FALSE(g.TimeTick(Start + 10 * Second, Source()));
    EXPECT_FALSE(g.TimeTick(Start + 11 * Second, Source()));
    EXPECT_EQ(Asked, 3);
    EXPECT_FALSE(g.IsValid(3));

    g.ProgValue = 7.25f;
    g.ProgValueSet = true;
    ASSERT_TRUE(g.TimeTick(Start + 12 * Second, Source()));
    EXPECT_EQ(std::bit_cast<float>(g.GetCell(4)), 7.25f);
    EXPECT_EQ(std::bit_cast<float>(g.GetCell(3)), 1.5f);
    EXPECT_TRUE(g.IsValid(3));
    EXPECT_FALSE(g.IsValid(2));
    EXPECT_FALSE(g.IsValid(5));

    // A changed period reschedules from the last sample; 0 samples at every tick.
    g.SetPeriod(100);
    EXPECT_DOUBLE_EQ(g.NextSampleTime, Start + 112 * Second);
    g.SetPeriod(0);
    EXPECT_TRUE(g.TimeTick(Start + 13 * Second, Source()));
    EXPECT_TRUE(g.TimeTick(Start + 13 * Second, Source()));
}

TEST_F(GraphModelTest, IntegerGraphTruncatesTowardZero) {
    TGraphModel g;
    g.Fields.FloatType = 0;
    g.Fields.Width = 3;
    Value = -2.9f;
    ASSERT_TRUE(g.TimeTick(Start, Source()));
    EXPECT_EQ(g.GetValue(2), -2);
    g.SetPeriod(0);
    Value = 1e20f; // beyond int32: stops at the end instead of overflowing
    ASSERT_TRUE(g.TimeTick(Start, Source()));
    EXPECT_EQ(g.GetValue(2), 2147483647);
}

TEST_F(GraphModelTest, ScalesColumnsToPixelHeights) {
    struct Case {
        const char* what;
        int floatType;
        double min, max, value;
        std::int32_t height, expected;
    };
    const Case cases[] = {
        {"float 0..100 at 50", 1, 0, 100, 50, 100, 50},
        {"float 0..100 at 33.3", 1, 0, 100, 33.3, 100, 33},
        {"float -10..10 at 0", 1, -10, 10, 0, 100, 50},
        {"float above the scale is not clamped", 1, 0, 100, 150, 100, 150},
        {"float flat scale draws at the bottom", 1, 5, 5, 7, 100, 0},
        {"int max equals height: value as pixels", 0, 0, 80, 37, 80, 37},
        {"int min 0", 0, 0, 200, 50, 100, 25},
        {"int min 10", 0, 10, 110, 60, 100, 50},
        {"int flat scale draws at the bottom", 0, 3, 3, 9, 100, 0},
        {"int 0..0 draws at the bottom", 0, 0, 0, 9, 100, 0},
    };
    for (const Case& c : cases) {
        TGraphModel g;
        g.Fields.FloatType = c.floatType;
        g.Fields.Width = 4;
        g.Fields.Height = c.height;
        if (c.floatType) {
            g.Fields.Min.SetFloat(static_cast<float>(c.min));
            g.Fields.Max.SetFloat(static_cast<float>(c.max));
            ASSERT_TRUE(g.AddValue(static_cast<float>(c.value), Start));
        } else {
            g.Fields.Min.SetInt(static_cast<std::int32_t>(c.min));
            g.Fields.Max.SetInt(static_cast<std::int32_t>(c.max));
            ASSERT_TRUE(g.AddValue(static_cast<std::int32_t>(c.value), Start));
        }
        EXPECT_EQ(g.GetData(3), c.expected) << c.what;
    }
}

TEST_F(GraphModelTest, WidthChangeDropsTheHistory) {
    TGraphModel g;
    g.Fields.Width = 4;
    ASSERT_TRUE(g.AddValue(5.0f, Start));
    g.Fields.Width = 6;
    ASSERT_TRUE(g.CheckData());
    EXPECT_EQ(g.SampleCount(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(g.IsValid(i));
    g.Fields.Width = 0;
    EXPECT_FALSE(g.CheckData());
    EXPECT_FALSE(g.AddValue(1.0f, Start));
}

// Limits the address space to what the process has plus 1 GiB; false when it cannot.
bool LimitAddressSpace() {
    long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    const rlim_t limit =
        static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (rlim_t{1} << 30);
    const rlimit lim{limit, limit};
    return pages > 0 && ::setrlimit(RLIMIT_AS, &lim) == 0;
}

// Exit code 0 when a graph too wide for the memory neither samples nor loads, and samples again once
// its width is sane.
[[noreturn]] void SampleTooWideGraph(TDateTime now) {
    if (!LimitAddressSpace())
        std::_Exit(2);
    TGraphModel g;
    g.Fields.Name = "Счётчик";
    g.Fields.Width = std::numeric_limits<std::int32_t>::max();
    const bool none = !g.CheckData() && !g.AddValue(1.0f, now) && !g.Load() && g.SampleCount() == 0;
    g.Fields.Width = 8;
    std::_Exit(none && g.AddValue(1.0f, now) && g.SampleCount() == 8 ? 0 : 1);
}

// Exit code 0 when a sample goes into a sample log far larger than the memory (one kept from before the
// log had a limit), which is cut to the newest half of its limit.
[[noreturn]] void StoreIntoHugeLog(const std::string& path, TDateTime now) {
    if (!LimitAddressSpace())
        std::_Exit(2);
    TGraphModel g;
    g.Fields.Name = "Счётчик";
    g.StoreLimitBytes = 4 * GraphFileRecordSize;
    if (!g.StoreToFile(7, now))
        std::_Exit(1);
    struct stat st {};
    std::_Exit(::stat(path.c_str(), &st) == 0 && st.st_size == 3 * GraphFileRecordSize ? 0 : 3);
}

TEST_F(GraphModelTest, SampleLogLargerThanTheMemoryIsCutFromItsEnd) {
    TGraphModel g;
    g.Fields.Name = "Счётчик";
    const std::string path = g.GetParFileName(".dat");
    {
        // A sparse file of 8 GiB whose last two records are known.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        const off_t size = off_t{8} << 30;
        ASSERT_EQ(::ftruncate(fd, size), 0);
        ::close(fd);
        g.StoreLimitBytes = std::numeric_limits<std::uint64_t>::max();
        ASSERT_TRUE(g.StoreToFile(0, Start));
        ASSERT_TRUE(g.StoreToFile(5, Start + Second));
    }
    EXPECT_EXIT(StoreIntoHugeLog(path, Start + 2 * Second), ::testing::ExitedWithCode(0), "");
    const std::string bytes = Folder.Read("Debug/Счётчик/Par0.dat");
    ASSERT_EQ(bytes.size(), 3 * GraphFileRecordSize);
    std::uint32_t cells[3];
    for (int i = 0; i < 3; ++i)
        std::memcpy(&cells[i], bytes.data() + i * GraphFileRecordSize + 8, 4);
    EXPECT_EQ(cells[0], 0u);
    EXPECT_EQ(cells[1], 5u);
    EXPECT_EQ(cells[2], 7u);
}

// A width read from a map that the memory cannot hold: the program goes on without the graph's arrays.
TEST_F(GraphModelTest, WidthTheMemoryCannotHoldLeavesTheGraphWithoutArrays) {
    EXPECT_EXIT(SampleTooWideGraph(Start), ::testing::ExitedWithCode(0), "");
}

TEST_F(GraphModelTest, HintHoldsNameValueAndTimeWithinItsLength) {
    TGraphModel g;
    g.Fields.Width = 3;
    g.Fields.ParName = "Температура";
    g.Fields.Template = "%1.1f °C";
    ASSERT_TRUE(g.AddValue(21.5f, EncodeDateTime(2024, 5, 6, 10, 1, 2)));
    EXPECT_EQ(g.GetHint(2, 256, "\n"), "Температура\n21.5 °C\n06.05.2024 10:01:02");
    EXPECT_EQ(g.GetHint(1, 256, "\n"), "Температура\n0.0 °C"); // an empty column has no time
    EXPECT_EQ(g.GetHint(3, 256, "\n"), "");                    // x = left + width
    EXPECT_EQ(g.GetHint(-1, 256, "\n"), "");
    // Too short for the value: the caption only; for the time: caption and value.
    EXPECT_EQ(g.GetHint(2, 15, "\n"), "Температура\n");
    EXPECT_EQ(g.GetHint(2, 25, "\n"), "Температура\n21.5 °C\n");
    EXPECT_EQ(g.GetHint(2, 5, "\n"), "");
}

TEST_F(GraphModelTest, SnapshotHasTheRecordLayoutAndLoadsBack) {
    TGraphModel g;
    g.Fields.Name = "Узел.1:А";
    g.Fields.ParNum = 7;
    g.Fields.Width = 3;
    g.Fields.FloatType = 0;
    ASSERT_TRUE(g.AddValue(std::int32_t{0x01020304}, 45000.5));
    ASSERT_TRUE(g.Save());

    const std::string path = g.GetParFileName(".grf");
    EXPECT_EQ(path, Folder.File("Debug/Узел_1_А/Par7.grf"));
    const std::string bytes = Folder.Read("Debug/Узел_1_А/Par7.grf");
    ASSERT_EQ(bytes.size(), 48u);
    // Two empty columns, then 45000.5 (IEEE double, little-endian), the cell and four zero bytes.
    EXPECT_EQ(bytes.substr(0, 32), std::string(32, '\0'));
    EXPECT_EQ(bytes.substr(32),
              std::string("\x00\x00\x00\x00\x10\xf9\xe5\x40\x04\x03\x02\x01\x00\x00\x00\x00", 16));

    TGraphModel back;
    back.Fields = g.Fields;
    ASSERT_TRUE(back.Load());
    EXPECT_EQ(back.GetValue(2), 0x01020304);
    EXPECT_EQ(back.GetDateTime(2), 45000.5);
    EXPECT_FALSE(back.IsValid(1));

    // A file of a wider graph fills the columns with its oldest records; a short one leaves the rest.
    TGraphModel narrow;
    narrow.Fields = g.Fields;
    narrow.Fields.Width = 2;
    ASSERT_TRUE(narrow.Load());
    EXPECT_EQ(narrow.GetValue(1), 0);
    TGraphModel wide;
    wide.Fields = g.Fields;
    wide.Fields.Width = 5;
    ASSERT_TRUE(wide.AddValue(std::int32_t{99}, Start));
    Folder.Write("Debug/Узел_1_А/Par7.grf", bytes.substr(0, 40)); // two and a half records
    ASSERT_TRUE(wide.Load());
    EXPECT_EQ(wide.GetValue(0), 0);
    EXPECT_EQ(wide.GetValue(4), 99);

    // A missing file reads nothing.
    wide.Fields.ParNum = 8;
    EXPECT_FALSE(wide.Load());
}

TEST_F(GraphModelTest, SourceNameNeverLeavesTheParameterFolder) {
    TGraphModel g;
    g.Fields.Name = "../../etc/x";
    const std::string path = g.GetParFileName(".dat");
    EXPECT_EQ(path.rfind(Folder.File("Debug/"), 0), 0u) << path;
    EXPECT_EQ(path.find(".."), std::string::npos) << path;
    EXPECT_EQ(std::filesystem::path(path).parent_path().parent_path().string() + "/", Folder.File("Debug/"));
}

TEST_F(GraphModelTest, SampleLogAppendsAndDropsItsOldestHalfWhenFull) {
    TGraphModel g;
    g.Fields.Name = "Счётчик";
    g.Fields.Width = 2;
    g.Fields.Store = true;
    g.Fields.Period = 0;
    g.StoreLimitBytes = 10 * GraphFileRecordSize;
    for (int n = 0; n < 10; ++n) {
        Value = static_cast<float>(n);
        ASSERT_TRUE(g.TimeTick(Start + n * Second, Source()));
    }
    const std::string name = "Debug/Счётчик/Par0.dat";
    std::string bytes = Folder.Read(name);
    ASSERT_EQ(bytes.size(), 10 * GraphFileRecordSize);
    auto cellAt = [&](std::size_t record) {
        float v;
        std::memcpy(&v, bytes.data() + record * GraphFileRecordSize + 8, 4);
        return v;
    };
    EXPECT_EQ(cellAt(0), 0.0f);
    EXPECT_EQ(cellAt(9), 9.0f);

    Value = 10.0f;
    ASSERT_TRUE(g.TimeTick(Start + 10 * Second, Source()));
    bytes = Folder.Read(name);
    ASSERT_EQ(bytes.size(), 6 * GraphFileRecordSize); // newest five kept, then the new one
    EXPECT_EQ(cellAt(0), 5.0f);
    EXPECT_EQ(cellAt(5), 10.0f);
}

// A record cut short by an earlier write (a full disk, a kill) is dropped, so that the records after it
// stay at whole-record offsets.
TEST_F(GraphModelTest, SampleLogDropsARecordTornByAnEarlierWrite) {
    TGraphModel g;
    g.Fields.Name = "Счётчик";
    ASSERT_TRUE(g.StoreToFile(1, Start));
    ASSERT_TRUE(g.StoreToFile(2, Start + Second));
    const std::string name = "Debug/Счётчик/Par0.dat";
    std::string bytes = Folder.Read(name);
    ASSERT_EQ(bytes.size(), 2 * GraphFileRecordSize);
    for (std::size_t torn : {std::size_t{5}, GraphFileRecordSize - 1}) {
        Folder.Write(name, bytes.substr(0, 2 * GraphFileRecordSize) + bytes.substr(0, torn));
        ASSERT_TRUE(g.StoreToFile(3, Start + 2 * Second));
        bytes = Folder.Read(name);
        ASSERT_EQ(bytes.size(), 3 * GraphFileRecordSize) << torn;
        std::uint32_t cell = 0;
        double time = 0;
        std::memcpy(&time, bytes.data() + 2 * GraphFileRecordSize, 8);
        std::memcpy(&cell, bytes.data() + 2 * GraphFileRecordSize + 8, 4);
        EXPECT_EQ(cell, 3u) << torn;
        EXPECT_EQ(time, Start + 2 * Second) << torn;
    }
}

TEST_F(GraphModelTest, PasteCopyTakesTheLookButNotTheHistory) {
    TGraphModel g;
    g.Fields.Name = "Счётчик";
    g.Fields.Left = 300;
    g.Fields.Width = 40;
    g.Fields.ProgName = "g1";
    ASSERT_TRUE(g.AddValue(3.0f, Start));
    const TGraphModel copy = TGraphModel::CopyOf(g);
    EXPECT_EQ(copy.Fields.Name, "Счётчик");
    EXPECT_EQ(copy.Fields.Width, 40);
    EXPECT_EQ(copy.Fields.Left, 10);
    EXPECT_EQ(copy.Fields.ProgName, "");
    EXPECT_EQ(copy.SampleCount(), 0);
    EXPECT_DOUBLE_EQ(copy.NextSampleTime, Start + 30 * Second);
}

} // namespace
