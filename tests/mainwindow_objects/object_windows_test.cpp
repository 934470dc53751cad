// The object menu's "Свойств&а", "&Состояние" and "&Удалить" on the main window: the properties dialog's OK
// makes the object's pictures and hint again and marks map and settings; a state window of a held sort is
// only shown again, other sorts open anew or modal; deletion asks through a message box first.
#include "core/record/device_kinds.h"
#include "mainwindow/menu/map_mouse.h"
#include "mainwindow/objects/form_new_obj.h"
#include "mainwindow/objects/lift_main_objects.h"
#include "mainwindow/objects/object_windows_service.h"
#include "tests/mainwindow_map/lift_main_fixture.h"

#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>

#include <functional>

namespace {

class FakeObjectWindows : public IObjectWindows {
public:
    bool EditProperties(QWidget* owner, const std::shared_ptr<TGraphPoint>& object) override {
        Edited.push_back(object);
        Owner = owner;
        if (Change)
            Change(*object);
        return Answer;
    }
    QWidget* MakeStateWindow(StateWindow window, QWidget* owner,
                             const std::shared_ptr<TGraphPoint>&) override {
        Made.push_back(window);
        if (window == StateWindow::Tem)
            return new QDialog(owner);
        return new QWidget(owner, Qt::Window);
    }

    bool Answer = true;
    std::function<void(TGraphPoint&)> Change;
    std::vector<std::shared_ptr<TGraphPoint>> Edited;
    QWidget* Owner = nullptr;
    std::vector<StateWindow> Made;
};

std::shared_ptr<TGraphPoint> Named(const std::string& name) {
    return PointList.FindFirst([&](const TGraphPoint& p) { return p.GetName() == name; });
}

class ObjectWindowsTest : public LiftMainTest {
protected:
    void SetUp() override {
        LiftMainTest::SetUp();
        SetObjectWindows(&Windows);
    }
    void TearDown() override {
        LiftMainTest::TearDown();
        SetObjectWindows(nullptr);
    }

    std::shared_ptr<TGraphPoint> AddObject(const char* name, std::uint8_t kind) {
        auto p = std::make_shared<TGraphPoint>(Window->Handle(), 400, 0, name, 400);
        p->SetType(kind);
        Window->SelectObjectImages(*p);
        PointList.Add(p);
        return p;
    }

    FakeObjectWindows Windows;
};

TEST_F(ObjectWindowsTest, PropertiesOkRenewsTheObjectAndMarksMapAndSettings) {
    Start();
    const auto lift = Named("Лифт 1");
    ASSERT_TRUE(lift);
    ASSERT_EQ(lift->Images.load()->Count(), 28);

    // Cancel changes nothing.
    Windows.Answer = false;
    Window->Mouse().OpenWindow(ObjectWindow::Properties, lift, 0);
    ASSERT_EQ(Windows.Edited.size(), 1u);
    EXPECT_EQ(Windows.Edited[0], lift);
    EXPECT_EQ(Windows.Owner, Window.get());
    EXPECT_FALSE(Window->MapModified);
    EXPECT_FALSE(Window->SettingsChanged);

    // OK after the dialog made it a temperature sensor: its pictures are chosen again.
    Windows.Answer = true;
    Windows.Change = [](TGraphPoint& p) { p.SetType(KindTemperatureSensor); };
    Window->Mouse().OpenWindow(ObjectWindow::Properties, lift, 0);
    EXPECT_TRUE(Window->MapModified);
    EXPECT_TRUE(Window->SettingsChanged);
    EXPECT_EQ(lift->Images.load()->Count(), 2);
}

TEST_F(ObjectWindowsTest, NewObjectOpensItsPropertiesAtOnce) {
    Start();
    Window->RunModal = [](QDialog& dialog) {
        auto& form = static_cast<TFormNewObj&>(dialog);
        form.PageControl->setCurrentIndex(5);
        form.Lists[5]->setCurrentRow(0);
        form.ButtonCreate->click();
        return dialog.result();
    };
    const int pings = Polling.PingStarts;
    int pingsDuringProperties = -1;
    Windows.Change = [&](TGraphPoint& p) {
        pingsDuringProperties = Polling.PingStarts;
        p.Attrib &= ~AttribBit::SwitchedOff;
    };
    const auto made = CreateNewObject(*Window, 100, 120);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->Type, KindNetworkDevice);
    ASSERT_EQ(Windows.Edited.size(), 1u);
    EXPECT_EQ(Windows.Edited[0], made);
    EXPECT_EQ(Window->Mouse().Press.MenuObject.lock(), made);
    // The ping thread is asked for once the device may have been switched on in its properties.
    EXPECT_EQ(pingsDuringProperties, pings);
    EXPECT_EQ(Polling.PingStarts, pings + 1);
}

TEST_F(ObjectWindowsTest, StateWindowsByKindAndHowManyOfThem) {
    Start();
    // Lift blocks without a lift controller share one held window.
    Window->Mouse().OpenWindow(ObjectWindow::State, Named("Лифт 1"), 0);
    Window->Mouse().OpenWindow(ObjectWindow::State, Named("Лифт 2"), 0);
    ASSERT_EQ(Windows.Made, std::vector<StateWindow>{StateWindow::Short});
    const auto shown = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += w->isVisible() && w->windowFlags().testFlag(Qt::Window) && !qobject_cast<QMainWindow*>(w);
        return n;
    };
    EXPECT_EQ(shown(), 1);

    // Closed, it frees itself; the next command makes a new one.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !qobject_cast<QMainWindow*>(w))
            w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Window->Mouse().OpenWindow(ObjectWindow::State, Named("Лифт 1"), 0);
    EXPECT_EQ(Windows.Made.size(), 2u);

    // A temperature sensor has none.
    Window->Mouse().OpenWindow(ObjectWindow::State, Named("Машзал"), 0);
    EXPECT_EQ(Windows.Made.size(), 2u);

    // Control panels open a new window each time.
    const auto panel = AddObject("Пульт", KindControlPanel);
    Window->Mouse().OpenWindow(ObjectWindow::State, panel, 0);
    Window->Mouse().OpenWindow(ObjectWindow::State, panel, 0);
    EXPECT_EQ(Windows.Made.size(), 4u);

    // Duplex blocks: a heat meter's window is modal; other devices have none.
    const auto meter = AddObject("Теплосчётчик", KindDuplexBlock);
    int modal = 0;
    Window->RunModal = [&](QDialog&) {
        ++modal;
        return static_cast<int>(QDialog::Accepted);
    };
    for (std::uint8_t device : {0, 1, 6}) {
        meter->KindArea.Device = device;
        Window->Mouse().OpenWindow(ObjectWindow::State, meter, 0);
    }
    EXPECT_EQ(Windows.Made.size(), 4u);
    meter->KindArea.Device = 3;
    Window->Mouse().OpenWindow(ObjectWindow::State, meter, 0);
    EXPECT_EQ(Windows.Made.back(), StateWindow::Tem);
    EXPECT_EQ(modal, 1);
}

TEST_F(ObjectWindowsTest, DeleteFromTheObjectMenuAsksFirst) {
    Start();
    const auto loop = Named("Шлейф");
    ASSERT_TRUE(loop);
    QString question;
    int answer = QMessageBox::No;
    Window->RunModal = [&](QDialog& dialog) {
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        EXPECT_NE(box, nullptr);
        if (box)
            question = box->windowTitle() + ": " + box->text();
        return answer;
    };
    Window->Mouse().OpenWindow(ObjectWindow::Delete, loop, 0);
    EXPECT_EQ(question, "Внимание: Удалить объект?");
    EXPECT_TRUE(IsValidPoint(loop));
    answer = QMessageBox::Yes;
    Window->Mouse().OpenWindow(ObjectWindow::Delete, loop, 0);
    EXPECT_FALSE(IsValidPoint(loop));
    EXPECT_TRUE(Window->MapModified);
}

} // namespace
