// The sample plug-in's objects on the real main window offscreen: placed with a fresh program name,
// clicked, moved and resized with the mouse, configured and deleted from its menu under the editing
// rights, and repainted on request by number and by the 100-ms animation.
#include "core/plugins/plugin_object.h"
#include "core/plugins/plugins.h"
#include "core/services/main_window_messages.h"
#include "mainwindow/lift_main_actions.h"
#include "mainwindow/map_canvas.h"
#include "mainwindow/plugin_object_view.h"
#include "mainwindow/plugins/plugin_mouse.h"
#include "tests/mainwindow_map/lift_main_fixture.h"

#include <QMenu>
#include <QMouseEvent>

#include <cstring>
#include <dlfcn.h>
#include <filesystem>

namespace {

// A difference of less than 8 per channel is accepted when comparing grabbed pixels with the page
// backdrop.
bool Near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) < 8 && std::abs(a.green() - b.green()) < 8 &&
           std::abs(a.blue() - b.blue()) < 8;
}

class PluginObjectsTest : public LiftMainTest {
protected:
    // A missing sample file stops the test in SetUp rather than failing later in Load.
    void SetUp() override {
        LiftMainTest::SetUp();
        PluginPath = (std::filesystem::path(PLUGIN_SAMPLE_DIR) / "test_plugin_sample.spi").string();
        ASSERT_TRUE(std::filesystem::exists(PluginPath));
    }
    // Plugins is cleared only after the base tear-down, so the window and its plug-in objects are
    // gone before the loaded plug-ins are dropped.
    void TearDown() override {
        LiftMainTest::TearDown();
        Plugins.Clear();
    }

    // The plug-in is loaded after the window starts, and Place then uses the last loaded one,
    // index Count() - 1.
    void StartWithPlugin() {
        Start();
        ASSERT_TRUE(Plugins.Load(PluginPath));
    }
    // A sample object at (x, y) of the current page; its number.
    std::uint32_t Place(int x, int y, std::int32_t page = 0) {
        // AddPluginObject takes the object by move, so its Id is read first. Processing events
        // lets the view appear before the test acts.
        auto object = Window->CreatePluginObject(Plugins.Count() - 1, x, y, page);
        EXPECT_TRUE(object);
        if (!object)
            return 0;
        const std::uint32_t id = object->Id;
        Window->AddPluginObject(std::move(object));
        QApplication::processEvents();
        return id;
    }
    PLUGINOBJECT& Fields(std::uint32_t id) { return *Window->FindPluginObject(id)->Object(); }
    // The sample's own fields after the program's: owner, inits, clicks, last x, last y.
    std::intptr_t SampleOwner(std::uint32_t id) {
        std::intptr_t owner = 0;
        // The sample keeps its own data right after the PLUGINOBJECT header, with the owner handle
        // first. Copying bytes avoids assuming any alignment.
        std::memcpy(&owner, reinterpret_cast<const char*>(&Fields(id)) + sizeof(PLUGINOBJECT), sizeof owner);
        return owner;
    }
    void SetSampleOwner(std::uint32_t id, std::intptr_t owner) {
        std::memcpy(reinterpret_cast<char*>(&Fields(id)) + sizeof(PLUGINOBJECT), &owner, sizeof owner);
    }
    std::array<std::int32_t, 3> SampleClicks(std::uint32_t id) {
        std::array<std::int32_t, 3> clicks{};
        // Offset 12 skips the owner and the init count; the three ints read here are the clicks,
        // last x and last y.
        std::memcpy(clicks.data(), reinterpret_cast<const char*>(&Fields(id)) + sizeof(PLUGINOBJECT) + 12,
                    sizeof clicks);
        return clicks;
    }
    int SampleDoneCount() {
        // RTLD_NOLOAD only finds the library Plugins already loaded, without loading another copy,
        // and dlclose drops the reference taken here. The result is -1 if the symbol is missing.
        void* module = ::dlopen(PluginPath.c_str(), RTLD_LAZY | RTLD_NOLOAD);
        EXPECT_TRUE(module);
        auto* count = reinterpret_cast<std::int32_t (*)()>(::dlsym(module, "SampleDoneCount"));
        const int n = count ? count() : -1;
        ::dlclose(module);
        return n;
    }
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* canvas = Window->Canvas();
        // A release holds no button any more. A move reports NoButton as its own button while the
        // held set keeps the button, which makes it a drag.
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, at, canvas->mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : button, held, modifiers);
        // The event is delivered synchronously, so state can be checked right after Mouse returns.
        QApplication::sendEvent(canvas, &event);
    }
    // Processes events until the view has painted more than `before` times.
    bool PaintedSince(TPluginObjectView& view, int before) {
        // At most 100 rounds of event processing, so a view that never repaints fails the check
        // instead of hanging.
        for (int i = 0; i < 100 && view.Paints() <= before; ++i)
            QApplication::processEvents();
        return view.Paints() > before;
    }
    QColor CanvasPixel(const QImage& shot, int x, int y) {
        // The grab covers the whole window, so canvas coordinates are mapped into window
        // coordinates first.
        return shot.pixelColor(Window->Canvas()->mapTo(Window.get(), QPoint(x, y)));
    }

    std::string PluginPath;
};

TEST_F(PluginObjectsTest, PlacedWithTheNextFreeNameAndPaintedAtItsPlace) {
    StartWithPlugin();
    const std::uint32_t first = Place(300, 300);
    const std::uint32_t second = Place(400, 300);
    Window->FindPluginObject(second)->SetProgName("KNOPKA2");
    // The third object gets Knopka3 even though the second now carries KNOPKA2 in capitals.
    const std::uint32_t third = Place(500, 300);
    EXPECT_EQ(Window->FindPluginObject(first)->GetProgName(), "Knopka1");
    EXPECT_EQ(Window->FindPluginObject(third)->GetProgName(), "Knopka3");
    EXPECT_NE(first, second);
    // The sample is 40×20, so at (300, 300) it covers x 300 to 340 and y 300 to 320, edges
    // included; x 341 gives 0.
    EXPECT_EQ(Window->PluginObjectAt(300, 300), first);
    EXPECT_EQ(Window->PluginObjectAt(340, 320), first); // edges included
    EXPECT_EQ(Window->PluginObjectAt(341, 320), 0u);

    const QImage shot = Grab();
    SaveArtifact(shot, "plugin_objects.png");
    // The red corner and the green inside are what the sample paints.
    EXPECT_EQ(CanvasPixel(shot, 300, 300), QColor(255, 0, 0)); // the sample's corner
    EXPECT_EQ(CanvasPixel(shot, 320, 310), QColor(0, 255, 0));
}

TEST_F(PluginObjectsTest, PressWithoutModifiersGoesToThePlugin) {
    StartWithPlugin();
    const std::uint32_t id = Place(300, 300);
    // A plain press and release go to the plug-in as one click at (5, 7), the point relative to
    // the object's corner, and the map is not marked modified.
    Mouse(QEvent::MouseButtonPress, {305, 307});
    Mouse(QEvent::MouseButtonRelease, {305, 307});
    EXPECT_EQ(SampleClicks(id), (std::array<std::int32_t, 3>{1, 5, 7}));
    EXPECT_FALSE(Window->MapModified);
}

TEST_F(PluginObjectsTest, ShiftDragMovesTheObject) {
    StartWithPlugin();
    const std::uint32_t id = Place(300, 300);
    // The object moves by the mouse's travel: from (310, 305) to (410, 355) adds 100 and 50,
    // putting its corner at (400, 350). The view follows, the plug-in sees no click, and the map
    // is marked modified.
    Mouse(QEvent::MouseButtonPress, {310, 305}, Qt::LeftButton, Qt::ShiftModifier);
    Mouse(QEvent::MouseMove, {360, 335}, Qt::LeftButton, Qt::ShiftModifier);
    Mouse(QEvent::MouseMove, {410, 355}, Qt::LeftButton, Qt::ShiftModifier);
    Mouse(QEvent::MouseButtonRelease, {410, 355}, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(Fields(id).Left, 400);
    EXPECT_EQ(Fields(id).Top, 350);
    EXPECT_EQ(Window->PluginView(id)->geometry(), QRect(400, 350, 40, 20));
    EXPECT_TRUE(Window->MapModified);
    EXPECT_EQ(SampleClicks(id)[0], 0);
    // The release ended the drag.
    Mouse(QEvent::MouseMove, {100, 100});
    EXPECT_EQ(Fields(id).Left, 400);

    const QImage shot = Grab();
    SaveArtifact(shot, "plugin_object_moved.png");
    // The old place shows the backdrop again, so the view's previous area was repainted.
    EXPECT_TRUE(Near(CanvasPixel(shot, 320, 310), Page1Backdrop)) << "the old place shows the map again";
    EXPECT_EQ(CanvasPixel(shot, 420, 360), QColor(0, 255, 0));
}

TEST_F(PluginObjectsTest, ShiftPressNearTheCornerResizesAResizableObject) {
    StartWithPlugin();
    const std::uint32_t id = Place(300, 300); // 40 x 20: right edge 340, bottom 320
    // The resizable flag is set straight on the fields.
    Fields(id).Flags |= PLUGIN_FLAG_RESIZABLE;
    TPluginMouse& mouse = Window->PluginMouse();

    // (335, 315) is 5 pixels from both the right edge and the bottom, so a resize starts with the
    // diagonal cursor. The size changes by the delta from the anchor: (345, 321) adds 10 and 6,
    // giving 50×26, and the anchor moves to that point.
    Mouse(QEvent::MouseButtonPress, {335, 315}, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(mouse.PluginResizeObject, id);
    EXPECT_EQ(Window->Canvas()->cursor().shape(), Qt::SizeFDiagCursor);
    Mouse(QEvent::MouseMove, {345, 321}, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(Fields(id).Width, 50);
    EXPECT_EQ(Fields(id).Height, 26);
    // Width 7 is refused and the anchor stays.
    Mouse(QEvent::MouseMove, {302, 321}, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(Fields(id).Width, 50);
    EXPECT_EQ(mouse.ResizeAnchor, QPoint(345, 321));
    // Shrinking: the uncovered map is painted again.
    Mouse(QEvent::MouseMove, {325, 311}, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(Fields(id).Width, 30);
    EXPECT_EQ(Fields(id).Height, 16);
    EXPECT_EQ(Window->PluginView(id)->geometry(), QRect(300, 300, 30, 16));
    EXPECT_TRUE(Window->MapModified);
    const QImage shot = Grab();
    SaveArtifact(shot, "plugin_object_resized.png");
    // (340, 322) lay inside the 50×26 object and now shows the backdrop.
    EXPECT_TRUE(Near(CanvasPixel(shot, 340, 322), Page1Backdrop));
    EXPECT_EQ(CanvasPixel(shot, 320, 310), QColor(0, 255, 0));
    Mouse(QEvent::MouseButtonRelease, {325, 311}, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(mouse.PluginResizeObject, 0u);
    EXPECT_EQ(Window->Canvas()->cursor().shape(), Qt::ArrowCursor);

    // Near the right edge only: the horizontal cursor; 6 pixels away from both: moved instead.
    Mouse(QEvent::MouseButtonPress, {326, 301}, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(Window->Canvas()->cursor().shape(), Qt::SizeHorCursor);
    Mouse(QEvent::MouseButtonRelease, {326, 301}, Qt::LeftButton, Qt::ShiftModifier);
    Mouse(QEvent::MouseButtonPress, {324, 310}, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(mouse.PluginResizeObject, 0u);
    EXPECT_EQ(mouse.PluginDragObject, id);
    Mouse(QEvent::MouseButtonRelease, {324, 310}, Qt::LeftButton, Qt::ShiftModifier);

    // Without the right to edit, the corner moves the object too.
    MapEditPoint = false;
    // This point is near the corner, yet without MapEditPoint it still drags.
    Mouse(QEvent::MouseButtonPress, {328, 314}, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(mouse.PluginResizeObject, 0u);
    EXPECT_EQ(mouse.PluginDragObject, id);
    Mouse(QEvent::MouseButtonRelease, {328, 314}, Qt::LeftButton, Qt::ShiftModifier);
}

TEST_F(PluginObjectsTest, MenuCommandsConsultTheEditingRights) {
    StartWithPlugin();
    const std::uint32_t id = Place(300, 300);
    TPluginMouse& mouse = Window->PluginMouse();
    std::vector<std::uint32_t> deleted;
    QObject::connect(&mouse, &TPluginMouse::PluginObjectDeleted,
                     [&](std::uint32_t n) { deleted.push_back(n); });

    MapDelete = false;
    MapEditPoint = false;
    // A right press on the object opens its menu; with neither right granted, both commands are
    // disabled.
    Mouse(QEvent::MouseButtonPress, {310, 310}, Qt::RightButton);
    EXPECT_EQ(mouse.MenuPlugin, id);
    EXPECT_TRUE(mouse.PopupMenuPlugin->isVisible());
    EXPECT_FALSE(mouse.pmPlugDel->isEnabled());
    EXPECT_FALSE(mouse.pmPlugSetup->isEnabled());
    const QImage menu = mouse.PopupMenuPlugin->grab().toImage();
    SaveArtifact(menu, "plugin_menu.png");
    mouse.PopupMenuPlugin->hide();
    // The rights are locked while the menu is open: the commands do nothing.
    SetSampleOwner(id, 0);
    // The handlers are called directly, past the disabled actions: setup leaves the owner at 0 and
    // delete leaves the object in place. MenuPlugin is set again before the delete because the
    // setup handler clears it, as checked later.
    mouse.pmPlugSetupClick();
    EXPECT_EQ(SampleOwner(id), 0) << "no properties without the right";
    mouse.MenuPlugin = id;
    mouse.pmPlugDelClick();
    EXPECT_EQ(Window->PluginObjectCount(), 1u);

    MapEditPoint = true;
    Mouse(QEvent::MouseButtonPress, {310, 310}, Qt::RightButton);
    mouse.PopupMenuPlugin->hide();
    ASSERT_TRUE(mouse.pmPlugSetup->isEnabled());
    mouse.pmPlugSetup->trigger();
    // The sample records the owner handle from its setup call, which is the window's handle.
    EXPECT_EQ(SampleOwner(id), static_cast<std::intptr_t>(Window->Handle()));
    EXPECT_EQ(mouse.MenuPlugin, 0u);

    MapDelete = true;
    // Deleting calls the plug-in's done routine once and removes both the object and its view. It
    // emits PluginObjectDeleted with the id and leaves MapModified false.
    const int done = SampleDoneCount();
    Mouse(QEvent::MouseButtonPress, {310, 310}, Qt::RightButton);
    EXPECT_TRUE(mouse.pmPlugDel->isEnabled());
    mouse.PopupMenuPlugin->hide();
    mouse.pmPlugDel->trigger();
    EXPECT_EQ(Window->PluginObjectCount(), 0u);
    EXPECT_EQ(Window->FindPluginObject(id), nullptr);
    EXPECT_EQ(Window->PluginView(id), nullptr);
    EXPECT_EQ(SampleDoneCount(), done + 1);
    EXPECT_EQ(deleted, std::vector<std::uint32_t>{id});
    EXPECT_FALSE(Window->MapModified);
    // A command for the removed object finds nothing.
    mouse.MenuPlugin = id;
    mouse.pmPlugSetupClick();
    mouse.MenuPlugin = id;
    mouse.pmPlugDelClick();
    EXPECT_EQ(deleted.size(), 1u);
}

TEST_F(PluginObjectsTest, RepaintRequestsNameTheObjectByNumber) {
    StartWithPlugin();
    const std::uint32_t id = Place(300, 300);
    // The second object is placed on page 1, while the first stays on the current page 0.
    const std::uint32_t elsewhere = Place(300, 300, 1);
    TPluginObjectView& view = *Window->PluginView(id);
    // Grab forces a first paint, so Paints() has a starting count.
    Grab();
    int before = view.Paints();
    // The object number travels in lParam.
    Message repaint{WM_PLUGIN_REPAINT, 0, static_cast<LPARAM>(id), nullptr};
    Window->RunTime().Messages.Dispatch(repaint);
    EXPECT_TRUE(PaintedSince(view, before));

    // Another page's object and a removed one: nothing to paint, nothing breaks.
    Message other{WM_PLUGIN_REPAINT, 0, static_cast<LPARAM>(elsewhere), nullptr};
    Window->RunTime().Messages.Dispatch(other);
    Window->PluginMouse().MenuPlugin = elsewhere;
    Window->PluginMouse().pmPlugDelClick();
    Message gone{WM_PLUGIN_REPAINT, 0, static_cast<LPARAM>(elsewhere), nullptr};
    Window->RunTime().Messages.Dispatch(gone);
    // The count drops from two to one, so the delete went through and the third message refers to
    // no object.
    EXPECT_EQ(Window->PluginObjectCount(), 1u);

    // The 100-ms animation repaints an object that asks for it (the sample does after a click).
    Mouse(QEvent::MouseButtonPress, {305, 305});
    Mouse(QEvent::MouseButtonRelease, {305, 305});
    before = view.Paints();
    ASSERT_TRUE(PlugObjNeedsPaint(Window->FindPluginObject(id)));
    Window->RunTime().Actions.AnimatePluginObjects();
    EXPECT_TRUE(PaintedSince(view, before));
    EXPECT_FALSE(PlugObjNeedsPaint(Window->FindPluginObject(id)));
}

} // namespace
