// Link lines on the map: the pixels a line covers, and drawing and erasing without a trace.
#include "core/map/rubber_line.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace {

using Pixels = std::vector<std::pair<int, int>>;

Pixels Path(TLinePoint start, TLinePoint end) {
    Pixels out;
    RUBBERLINE::WalkPath(start, end, [&out](std::int32_t x, std::int32_t y) { out.emplace_back(x, y); });
    return out;
}

// A canvas whose untouched pixels each have their own colour; counts reads and writes.
class Canvas : public TPixelCanvas {
public:
    std::int32_t GetPixel(std::int32_t x, std::int32_t y) override {
        ++Reads;
        const auto it = Set.find({x, y});
        return it != Set.end() ? it->second : Background(x, y);
    }
    void SetPixel(std::int32_t x, std::int32_t y, std::int32_t colour) override {
        ++Writes;
        if (colour == Background(x, y))
            Set.erase({x, y});
        else
            Set[{x, y}] = colour;
    }
    static std::int32_t Background(std::int32_t x, std::int32_t y) { return 100000 + x * 1000 + y; }

    std::map<std::pair<int, int>, std::int32_t> Set; // pixels that differ from the background
    int Reads = 0;
    int Writes = 0;
};

} // namespace

TEST(RubberLine, PathOfTheLine) {
    struct Row {
        TLinePoint Start, End;
        Pixels Expected;
    };
    const Row rows[] = {
        {{10, 10}, {10, 5}, {{10, 5}, {10, 6}, {10, 7}, {10, 8}, {10, 9}, {10, 10}}},
        {{0, 0}, {3, 9}, {{0, 0}, {1, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}, {2, 6}, {3, 7}, {3, 8}, {3, 9}}},
        {{5, 0}, {0, 5}, {{0, 5}, {1, 4}, {2, 3}, {3, 2}, {4, 1}, {5, 0}}},
        {{7, 7}, {7, 7}, {{7, 7}}},
        {{0, 0}, {4, 1}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 1}}},
        {{0, 9}, {3, 0}, {{0, 9}, {1, 8}, {1, 7}, {1, 6}, {2, 5}, {2, 4}, {2, 3}, {3, 2}, {3, 1}, {3, 0}}},
        // Negative y values are truncated toward zero, not rounded down.
        {{-2, -3}, {2, 3}, {{-2, -3}, {-1, -2}, {-1, -1}, {0, 0}, {1, 1}, {2, 2}, {2, 3}}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Path(row.Start, row.End), row.Expected)
            << row.Start.X << "," << row.Start.Y << " - " << row.End.X << "," << row.End.Y;

    // Every pixel of a steep or shallow line touches the next one.
    for (const auto& [start, end] : std::vector<std::pair<TLinePoint, TLinePoint>>{
             {{0, 0}, {3, 200}}, {{-50, 17}, {80, -90}}, {{100, 3}, {-7, 4}}, {{0, 0}, {999, 1000}}}) {
        const Pixels path = Path(start, end);
        for (std::size_t i = 1; i < path.size(); ++i) {
            EXPECT_LE(std::abs(path[i].first - path[i - 1].first), 1);
            EXPECT_LE(std::abs(path[i].second - path[i - 1].second), 1);
        }
        const auto span = std::max(std::abs(end.X - start.X), std::abs(end.Y - start.Y));
        EXPECT_LE(path.size(), static_cast<std::size_t>(span) + 4);
    }
}

TEST(RubberLine, DrawThenEraseLeavesNoTrace) {
    Canvas canvas;
    RUBBERLINE line(&canvas);
    line.Start = {5, 0};
    line.End = {0, 5};
    ASSERT_TRUE(line.Draw(0xFF));
    EXPECT_EQ(line.Start, (TLinePoint{5, 0})); // the stored ends are not reordered
    EXPECT_EQ(line.Colour, 0xFF);
    EXPECT_EQ(line.SavedCount(), 6u);
    EXPECT_EQ(canvas.Set.size(), 6u);
    EXPECT_EQ(canvas.Set.at({2, 3}), 0xFF);
    EXPECT_EQ(line.Saved()[0], Canvas::Background(0, 5));

    line.Erase();
    EXPECT_TRUE(canvas.Set.empty());
    EXPECT_EQ(line.SavedCount(), 0u);
    const int writes = canvas.Writes;
    line.Erase();
    EXPECT_EQ(canvas.Writes, writes);

    // A line drawn over another keeps the other's pixels in what it saved; erasing both in reverse order
    // gives the canvas back.
    RUBBERLINE cross(&canvas);
    cross.Start = {0, 1};
    cross.End = {5, 6};
    ASSERT_TRUE(line.Draw(0xFF));
    ASSERT_TRUE(cross.Draw(0xFF00));
    EXPECT_EQ(canvas.Set.at({2, 3}), 0xFF00);
    EXPECT_EQ(cross.Saved()[2], 0xFF);
    cross.Erase();
    EXPECT_EQ(canvas.Set.size(), 6u);
    EXPECT_EQ(canvas.Set.at({2, 3}), 0xFF);
    line.Erase();
    EXPECT_TRUE(canvas.Set.empty());
}

TEST(RubberLine, DrawingAgainAndMovingTheEnd) {
    Canvas canvas;
    RUBBERLINE line(&canvas);
    line.End = {0, 3};
    ASSERT_TRUE(line.Draw(1));
    // Drawn again without erasing: the first line stays, the second saved it as background.
    ASSERT_TRUE(line.Draw(2));
    EXPECT_EQ(line.Saved(), (std::vector<std::int32_t>{1, 1, 1, 1}));
    line.Erase();
    EXPECT_EQ(canvas.Set.size(), 4u);
    EXPECT_EQ(canvas.Set.at({0, 2}), 1);

    canvas.Set.clear();
    ASSERT_TRUE(line.MoveEnd(4, 0, 3));
    EXPECT_EQ(line.End, (TLinePoint{4, 0}));
    EXPECT_EQ(canvas.Set.size(), 5u);
    ASSERT_TRUE(line.MoveEndTo({0, 2}));
    EXPECT_EQ(line.Colour, 3);
    EXPECT_EQ(canvas.Set.size(), 3u);
    EXPECT_EQ(canvas.Set.at({0, 1}), 3);
    line.Erase();
    EXPECT_TRUE(canvas.Set.empty());
}

TEST(RubberLine, WithoutAForm) {
    Canvas canvas;
    RUBBERLINE line(&canvas);
    line.End = {3, 3};
    ASSERT_TRUE(line.Draw(9));
    line.Form = nullptr;
    line.Erase(); // only frees what was saved
    EXPECT_EQ(line.SavedCount(), 0u);
    EXPECT_EQ(canvas.Set.size(), 4u);
    EXPECT_FALSE(line.Draw(9));
    EXPECT_FALSE(RUBBERLINE().MoveEnd(1, 1, 9));

    TLinePoint point{12, 34};
    RUBBERLINE::ClearPoint(point);
    EXPECT_EQ(point, (TLinePoint{-1, -1}));
    EXPECT_EQ(RUBBERLINE().Start, (TLinePoint{0, 0}));
}
