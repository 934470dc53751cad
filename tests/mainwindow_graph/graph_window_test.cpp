// A graph on the main window's map, fed by a simulated heat-meter parameter through the one-second tick
// over a test clock: samples taken and logged, the history drawn, and read back from its files by the
// next run.
#include "core/record/device_kinds.h"
#include "mainwindow/lift_main_actions.h"
#include "mainwindow/map_graph.h"
#include "tests/mainwindow_map/lift_main_fixture.h"

#include <QPixmap>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr double Second = 1.0 / 86400.0;
constexpr int Samples = 60;

class GraphWindowTest : public LiftMainTest {
protected:
    void SetUp() override {
        LiftMainTest::SetUp();
        setenv("TZ", "UTC", 1);
        SetTestClock(T0);
        Write("Lift.ini", "[Map]\r\nFileName=Графики.lmp\r\n[Setup]\r\nMapButtons=1\r\n");
        Write("Графики.lmp",
              "[Setup]\r\n\r\n" + ObjectSection(0, "Теплосчётчик", KindDuplexBlock, 20, 20, 0, 5) +
                  "[GRAPH1]\r\nType=256\r\nName=Теплосчётчик\r\nLeft=200\r\nTop=100\r\nWidth=120\r\n"
                  "Height=80\r\nTemplate=%1.1f\r\nParName=Подача\r\nBColor=16777215\r\nAColor=0\r\n"
                  "GColor=32768\r\nTColor=0\r\nTBColor=16777215\r\nTFColor=0\r\nGrColor=16777215\r\n"
                  "QHL=0\r\nQHT=3\r\nQVL=0\r\nFloatType=1\r\nMin=0\r\nMax=100\r\nGradient=0\r\nParNum=3\r\n"
                  "Period=0\r\nKind=0\r\nStore=1\r\nPenWidth=1\r\nFColor=0\r\nEColor=255\r\n\r\n");
    }
    void TearDown() override {
        LiftMainTest::TearDown();
        ResetTestClock();
    }

    TGraph& Graph() {
        TGraph* found = nullptr;
        Window->ForEachGraph([&](TGraph& g) { found = &g; });
        EXPECT_NE(found, nullptr);
        return *found;
    }

    static float Simulated(int n) { return 50.0f + 40.0f * static_cast<float>(std::sin(n / 6.0)); }

    const TDateTime T0 = EncodeDateTime(2024, 11, 3, 8, 0, 0);
};

TEST_F(GraphWindowTest, SamplesFromTheTickDrawsTheHistoryAndReadsItBack) {
    Start();
    auto meter = PointList.FindFirst([](const TGraphPoint& p) { return p.Type == KindDuplexBlock; });
    ASSERT_NE(meter, nullptr);
    ASSERT_EQ(Window->GraphCount(), 1u);

    // A silent meter: the curve stays empty.
    Window->RunTime().Timers.Tick1(T0);
    EXPECT_FALSE(Graph().Model().IsValid(119));

    meter->KindArea.CreateDuplexValues();
    meter->KindArea.DataValid = 1;
    for (int n = 0; n < Samples; ++n) {
        meter->KindArea.SetDuplexValue(3, Simulated(n));
        Window->RunTime().Timers.Tick1(T0 + (n + 1) * Second);
    }

    TGraphModel& model = Graph().Model();
    ASSERT_EQ(model.SampleCount(), 120);
    EXPECT_EQ(std::bit_cast<float>(model.GetCell(119)), Simulated(Samples - 1));
    EXPECT_EQ(std::bit_cast<float>(model.GetCell(120 - Samples)), Simulated(0));
    EXPECT_FALSE(model.IsValid(119 - Samples));
    EXPECT_DOUBLE_EQ(model.GetDateTime(119), T0 + Samples * Second);
    EXPECT_EQ(Graph().GetHint(119),
              "Подача\n" + model.FormatCell(model.GetCell(119)) + "\n03.11.2024 08:01:00");

    // Every sample is in the log, in order.
    const std::string log = Folder.Read("Debug/Теплосчётчик/Par3.dat");
    ASSERT_EQ(log.size(), Samples * GraphFileRecordSize);
    for (int n = 0; n < Samples; ++n) {
        float value;
        double time;
        std::memcpy(&time, log.data() + n * GraphFileRecordSize, 8);
        std::memcpy(&value, log.data() + n * GraphFileRecordSize + 8, 4);
        ASSERT_EQ(value, Simulated(n)) << n;
        ASSERT_DOUBLE_EQ(time, T0 + (n + 1) * Second) << n;
    }

    // The drawing: real samples in the curve colour at their height, empty columns red along the bottom.
    const QImage picture = Graph().grab().toImage();
    SaveArtifact(Window->grab().toImage(), "graph_on_map.png");
    SaveArtifact(picture, "graph.png");
    ASSERT_EQ(picture.size(), QSize(120, 80));
    const int y = 80 - 1 - model.GetData(110);
    EXPECT_EQ(picture.pixelColor(110, y), QColor(0, 128, 0));
    EXPECT_EQ(picture.pixelColor(40, 79), QColor(255, 0, 0));
    EXPECT_EQ(picture.pixelColor(110, 2), QColor(255, 255, 255)); // background above the curve

    // The next run reads the history from the snapshot written when the graph went.
    const float last = Simulated(Samples - 1);
    Window.reset();
    PointList.Clear();
    ASSERT_TRUE(Folder.Exists("Debug/Теплосчётчик/Par3.grf"));
    Start();
    TGraphModel& back = Graph().Model();
    EXPECT_TRUE(back.IsValid(119));
    EXPECT_FALSE(back.IsValid(119 - Samples));
    EXPECT_EQ(std::bit_cast<float>(back.GetCell(119)), last);
    EXPECT_DOUBLE_EQ(back.GetDateTime(119), T0 + Samples * Second);
}

TEST_F(GraphWindowTest, NewGraphDrawsAnEmptyLineAndItsScaleLabels) {
    QWidget owner;
    owner.resize(400, 300);
    TGraph graph(&owner);
    graph.show();
    owner.show();
    QApplication::processEvents();
    const QImage picture = graph.grab().toImage();
    SaveArtifact(picture, "graph_new.png");
    ASSERT_EQ(picture.size(), QSize(150, 100));
    // The empty history lies along the bottom edge in the error colour (pen 3 wide).
    EXPECT_EQ(picture.pixelColor(140, 99), QColor(255, 0, 0));
    // Scale labels 0.00 at the bottom, 50.00 in the middle and 100.00 at the top, on white boxes.
    EXPECT_EQ(graph.Model().FormatCell(std::bit_cast<std::uint32_t>(50.0f)), "50.00");
    EXPECT_EQ(picture.pixelColor(3, 3), QColor(255, 255, 255));
    // The gradient runs from blue at the top to white at the bottom.
    const QColor top = picture.pixelColor(100, 2), low = picture.pixelColor(100, 90);
    EXPECT_GT(top.blue(), top.red() + 100);
    EXPECT_GT(low.red(), top.red());
}

// More scale labels than the graph has pixel rows (a count read from a map): they all fall on the top
// edge, where the last one drawn is the one seen; the picture is made without drawing the others.
TEST_F(GraphWindowTest, LabelsBeyondThePixelRowsAreNotDrawnOneByOne) {
    QWidget owner;
    owner.resize(400, 300);
    TGraph graph(&owner);
    TGraphFields fields = graph.Fields();
    fields.QHT = std::numeric_limits<std::int32_t>::max();
    fields.Gradient = false;
    graph.SetFields(fields);
    const QImage picture = graph.Picture().toImage();
    SaveArtifact(picture, "graph_crowded_labels.png");
    ASSERT_EQ(picture.size(), QSize(150, 100));
    // The Min label at the bottom and the crowd's last label over the top edge, on white boxes.
    const auto boxInRow = [&](int y) {
        for (int x = 3; x < 20; ++x)
            if (picture.pixelColor(x, y) == QColor(255, 255, 255))
                return true;
        return false;
    };
    EXPECT_TRUE(boxInRow(94));
    EXPECT_TRUE(boxInRow(1)); // row 1 is background without the crowd's label
}

} // namespace
