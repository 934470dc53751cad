#include "core/files/serial_log.h"
#include "core/services/click_program_service.h"
#include "core/services/text_viewer_service.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Counts the lines of the general log that end with the text.
int LinesEndingWith(const std::string& log, const std::string& text) {
    int count = 0;
    for (std::size_t at = log.find(text + "\r\n"); at != std::string::npos;
         at = log.find(text + "\r\n", at + 1))
        ++count;
    return count;
}

class UnwiredServices : public ::testing::Test {
protected:
    void SetUp() override {
        Log = std::make_unique<SERIAL_LOG>("Kavlo.log");
        Log->Open();
        SerialLog = Log.get();
    }
    void TearDown() override {
        SerialLog = nullptr;
        Log.reset();
    }
    TempFolder Dir;
    std::unique_ptr<SERIAL_LOG> Log;
};

} // namespace

// A service that start-up has not wired does nothing, never answers success and says so once.
TEST_F(UnwiredServices, DoNothingReportNoSuccessAndSaySoOnce) {
    Dir.Write("click.txt", "x = 1\r\n");
    EXPECT_FALSE(ClickProgramService().RunClickProgramFile(Dir.File("click.txt")));
    EXPECT_FALSE(ClickProgramService().RunClickProgramFile(Dir.File("click.txt")));
    TextViewerService().ShowTextFile(nullptr, "Журнал", Dir.File("click.txt"));
    TextViewerService().ShowTextFile(nullptr, "Журнал", Dir.File("click.txt"));
    Log->Close();
    const std::string log = Dir.Read("Kavlo.log");
    EXPECT_EQ(LinesEndingWith(log, "Click programs: not available"), 1) << log;
    EXPECT_EQ(LinesEndingWith(log, "Text viewer: not available"), 1) << log;
}

// Installing a service reaches it; removing it puts the stand-in back.
TEST_F(UnwiredServices, AnInstalledServiceIsCalledUntilRemoved) {
    struct Runner final : IClickProgramService {
        int Runs = 0;
        bool RunClickProgramFile(const std::string&) override { return ++Runs > 0; }
    } runner;
    SetClickProgramService(&runner);
    EXPECT_TRUE(ClickProgramService().RunClickProgramFile("x"));
    SetClickProgramService(nullptr);
    EXPECT_FALSE(ClickProgramService().RunClickProgramFile("x"));
    EXPECT_EQ(runner.Runs, 1);
}
