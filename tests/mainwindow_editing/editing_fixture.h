#pragma once
// The main window offscreen on a map made for editing: a polled lift block with two loops of its name (one
// near the left edge), a temperature sensor, a security loop, a text at (500, 400) and a graph at (600, 100);
// mouse and keys through QTest, the mouse cursor kept by the test, and the saved page read back.
#include "core/ini/fast_ini_file.h"
#include "core/map/point_geometry.h"
#include "mainwindow/editing/map_editing.h"
#include "mainwindow/editing/selection_frame.h"
#include "mainwindow/lift_main_actions.h"
#include "mainwindow/map_canvas.h"
#include "mainwindow/map_text_label.h"
#include "tests/mainwindow_map/lift_main_fixture.h"

#include <QtTest/QTest>

class EditingTest : public LiftMainTest {
protected:
    void SetUp() override {
        LiftMainTest::SetUp();
        Write("Этаж 1.lmp",
              "[Setup]\r\nMapPicture=Фон1.bmp\r\n\r\n" + ObjectSection(0, "Лифт 1", 0, 100, 40, 0, 1) +
                  ObjectSection(1, "Лифт 1", 2, 100, 150, 0, 0) +
                  ObjectSection(2, "Лифт 1", 2, 2, 150, 0, 0) + ObjectSection(3, "Машзал", 1, 300, 40, 1, 2) +
                  ObjectSection(4, "Шлейф", 2, 300, 150, 1, 3) +
                  "[GRAPH5]\r\nType=256\r\nName=Машзал\r\nLeft=600\r\nTop=100\r\nWidth=150\r\n"
                  "Height=100\r\nParName=Температура\r\nBColor=16777215\r\nQHL=3\r\n\r\n"
                  "[TEXT6]\r\nType=257\r\nName=Дом 5\r\nVisible=1\r\nAutoSize=1\r\nLeft=500\r\n"
                  "Top=400\r\nFontName=DejaVu Sans\r\nFontSize=14\r\n\r\n");
    }

    void StartEditing() {
        Start();
        Edit = &Window->Editing();
        Edit->CursorPos = [this] { return Cursor; };
        Edit->SetCursorPos = [this](QPoint at) { Cursor = at; };
        Edit->Ask = [this](const QString& text) {
            Questions.push_back(text.toStdString());
            return AnswerYes;
        };
        Window->MapModified = false;
    }

    QWidget* Canvas() { return Window->Canvas(); }

    std::shared_ptr<TGraphPoint> Find(const std::string& name, std::uint8_t kind) {
        return PointList.FindFirst(
            [&](const TGraphPoint& p) { return p.GetName() == name && p.Type == kind; });
    }
    std::shared_ptr<TGraphPoint> At(int left, int top) {
        return PointList.FindFirst([&](const TGraphPoint& p) { return p.Left == left && p.Top == top; });
    }
    // A point on the object's picture, and one on its caption.
    static QPoint OnPicture(const TGraphPoint& p) { return {p.Left + 2, p.Top + 2}; }
    QPoint OnCaption(const TGraphPoint& p) {
        return ToQRect(Window->Canvas()->Painter().CaptionRect(p)).center();
    }

    // A left drag on the canvas from one point to another, in steps, with the modifiers held.
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mousePress(Canvas(), Qt::LeftButton, modifiers, from);
        QTest::mouseMove(Canvas(), (from + to) / 2);
        QTest::mouseMove(Canvas(), to);
        QTest::mouseRelease(Canvas(), Qt::LeftButton, modifiers, to);
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(Window.get(), Qt::Key(key), modifiers);
    }
    // Shift held down, keys pressed with it, Shift released (QTest's clicks would press Shift for each key).
    void PressShift() { QTest::simulateEvent(Window.get(), true, Qt::Key_Shift, {}, {}, false); }
    void ShiftKey(int key) {
        QTest::simulateEvent(Window.get(), true, key, Qt::ShiftModifier, {}, false);
        QTest::simulateEvent(Window.get(), false, key, Qt::ShiftModifier, {}, false);
    }
    void ReleaseShift() {
        QTest::simulateEvent(Window.get(), false, Qt::Key_Shift, Qt::ShiftModifier, {}, false);
    }
    void ShiftKeys(std::initializer_list<int> keys) {
        PressShift();
        for (int key : keys)
            ShiftKey(key);
        ReleaseShift();
    }

    // Saves the current page to "Правка.lmp" and opens it.
    std::unique_ptr<TFastIniFile> Saved() {
        EXPECT_TRUE(Window->SaveMapPage("Правка.lmp", Window->CurrentPageIndex()));
        return std::make_unique<TFastIniFile>(Folder.File("Правка.lmp"));
    }
    // The saved section of the object with that name and kind.
    static std::string SectionOf(TFastIniFile& file, const std::string& name, int kind, int nth = 0) {
        for (int n = 0; n < 50; ++n) {
            const std::string section = "OBJECT" + std::to_string(n);
            if (!file.SectionExists(section))
                break;
            if (file.ReadString(section, "Name", "") == name &&
                file.ReadInteger(section, "Type", -1) == kind && nth-- == 0)
                return section;
        }
        return {};
    }

    void Screenshot(const char* name) { SaveArtifact(Grab(), name); }

    TMapEditing* Edit = nullptr;
    QPoint Cursor;
    bool AnswerYes = true;
    std::vector<std::string> Questions;
};
