#pragma once
// A real map for the map dialog tests: a temporary program folder with its "Lift.ini", records in
// PointList, graph and text descriptions and live texts on an owner window, saved as a ".lmp" by the map
// page code and read back. Also: acting on the next modal dialog and saving screenshots.
#include "core/ini/fast_ini_file.h"
#include "core/map/map_page.h"
#include "core/record/device_kinds.h"
#include "core/record/point_list.h"
#include "core/settings/settings.h"
#include "mainwindow/dialogs/map_dialog_host.h"
#include "mainwindow/map_text_label.h"
#include "tests/support/settings_snapshot.h"
#include "tests/support/temp_folder.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The map window as the dialogs and the map file code see it.
class DialogMap : public TMapPageHost, public TMapDialogHost {
public:
    void SelectObjectImages(TGraphPoint&) override {}
    std::int32_t CurrentPageIndex() const override { return 0; }
    void CreateGraph(const TGraphFields& graph) override { Graphs.push_back(graph); }
    void CreateMapText(const TTextFields& text) override { Texts.push_back(text); }

    std::int32_t MapPageCount() const override { return static_cast<std::int32_t>(PageNames.size()); }
    std::string PagePicture(std::int32_t) const override { return "fon.bmp"; }
    void SetPagePicture(std::int32_t, std::string_view) override {}
    void SetPageFileName(std::int32_t, std::string_view) override {}
    std::string ProgramFileName() const override { return ""; }
    void SetProgramFileName(std::string_view) override {}
    void LoadControlProgram() override {}
    std::vector<std::shared_ptr<TGraphPoint>> SelectionList() const override { return {}; }
    void UpdateHint(TGraphPoint& record) override { record.UpdateHint({}); }

    std::vector<std::string> MapPageNames() const override { return PageNames; }
    std::vector<TGraphFields> GraphList() const override { return Graphs; }
    // The plain texts and the live ones.
    std::vector<TTextFields> MapTextList() const override {
        std::vector<TTextFields> all = Texts;
        for (const auto& text : LiveTexts) {
            TTextFields fields = TextFieldsOf(*text);
            fields.MapIndex = text->MapIndex;
            all.push_back(fields);
        }
        return all;
    }
    void ForEachPluginObject(const std::function<void(TPluginObject&)>&) override {}
    std::int32_t CountObjectsInCategory(std::int32_t category) override {
        Counted.push_back(category);
        return category * 10 + 7;
    }

    std::vector<std::string> PageNames{"Главная", "Подвал"};
    std::vector<TGraphFields> Graphs;
    std::vector<TTextFields> Texts;
    std::vector<std::unique_ptr<TText>> LiveTexts;
    std::vector<std::int32_t> Counted;
};

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        PointList.Clear();
        Settings = std::make_unique<TFastIniFile>(Folder.File("Lift.ini"));
        MainSettingsFile = Settings.get();
        Owner.resize(800, 600);
    }
    void TearDown() override {
        Map.LiveTexts.clear();
        PointList.Clear();
    }

    std::shared_ptr<TGraphPoint> AddObject(std::uint8_t kind, const std::string& name, std::int32_t page = 0,
                                           const std::string& progName = "", std::uint32_t attrib = 0) {
        auto record = std::make_shared<TGraphPoint>(Handle, 10, page, name, 10);
        record->SetType(kind);
        record->Attrib.fetch_or(attrib);
        record->SetProgName(progName);
        PointList.Add(record);
        return record;
    }

    TText& AddLiveText(const QString& caption, std::int32_t x = 20, std::int32_t y = 30) {
        Map.LiveTexts.push_back(std::make_unique<TText>(&Owner, x, y, caption));
        Map.LiveTexts.back()->Label()->setParent(&Owner);
        return *Map.LiveTexts.back();
    }

    // Saves page 0 with every graph and text of the map and reads it back into a fresh map.
    DialogMap SaveAndReload(const std::string& name) {
        DialogMap saved;
        saved.PageNames = Map.PageNames;
        saved.Graphs = Map.Graphs;
        saved.Texts = Map.MapTextList();
        const std::string path = Folder.File(name);
        EXPECT_TRUE(SaveMap(saved, path, 0));
        PointList.Clear();
        DialogMap loaded;
        EXPECT_TRUE(LoadMap(loaded, path, 0, Handle));
        return loaded;
    }

    static constexpr HWND Handle = 7;
    TempFolder Folder;
    SettingsSnapshot KeptSettings;
    std::unique_ptr<TFastIniFile> Settings;
    DialogMap Map;
    QWidget Owner;
};

// Runs act once on the next modal dialog that opens (one not open now).
inline void OnNextModal(std::function<void(QWidget*)> act) {
    QPointer<QWidget> before = QApplication::activeModalWidget();
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, before, act]() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == before.data())
            return;
        timer->stop();
        timer->deleteLater();
        act(modal);
    });
    timer->start();
}

// Saves a picture of the window as <name>.png in $KAVLO_TEST_ARTIFACTS when that is set.
inline void SaveScreenshot(QWidget& window, const char* name) {
    const char* folder = std::getenv("KAVLO_TEST_ARTIFACTS");
    if (!folder || !*folder)
        return;
    window.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.grab().save(QString::fromLocal8Bit(folder) + "/" + name + ".png"));
}
