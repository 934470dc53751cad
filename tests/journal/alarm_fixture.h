#pragma once
// Alarm tests: a map of a few device records in PointList and the CSV archive of the map "default.lmp".
#include "core/record/graph_point.h"
#include "core/record/point_list.h"
#include "core/settings/settings.h"
#include "journal/alarms.h"
#include "tests/journal/journal_fixture.h"
#include "tests/support/settings_snapshot.h"

class AlarmTest : public JournalTest {
protected:
    void SetUp() override {
        JournalTest::SetUp();
        FileName = "default.lmp";
    }
    void TearDown() override {
        PointList.Clear();
        JournalTest::TearDown();
    }

    // A record of the kind put on the map; number is the first byte of its kind area (loop or sensor).
    std::shared_ptr<TGraphPoint> AddPoint(const std::string& name, std::uint8_t kind,
                                          std::uint8_t number = 0) {
        auto point = std::make_shared<TGraphPoint>(0, 10, 0, name, 20);
        point->SetType(kind);
        point->SetKindAreaByte(0, number);
        PointList.Add(point);
        return point;
    }

    // Lines of the CSV archive as UTF-8, each with its CR LF.
    std::string Csv() const { return Cp1251ToUtf8(Dir.Read("Archiv/default.csv")); }

    SettingsSnapshot Settings;
};
