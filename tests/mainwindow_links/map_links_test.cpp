// Links between objects on the real main window offscreen: the links view of a block with its clashes,
// the number editor, dragging a link's end, new links from the start marker, and the link tool of keys L
// and K.
#include "core/record/device_kinds.h"
#include "mainwindow/dialogs/lamp_picker.h"
#include "mainwindow/lift_main_events.h"
#include "mainwindow/links/frame_up_down.h"
#include "mainwindow/links/map_links.h"
#include "mainwindow/map_canvas.h"
#include "mainwindow/map_text_label.h"
#include "mainwindow/menu/map_mouse.h"
#include "tests/mainwindow_map/lift_main_fixture.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>

namespace {

// Rewrites the fixture's page files before any test starts the window. Page 1 gets several objects
// named Дом 5 around one block, lone objects for the dangling and empty cases, and a text at (500,
// 500) for the link tool; page 2 gets one more object of that name.
class MapLinksTest : public LiftMainTest {
protected:
    void SetUp() override {
        LiftMainTest::SetUp();
        Write("Этаж 1.lmp",
              "[Setup]\r\nMapPicture=Фон1.bmp\r\n\r\n" + ObjectSection(0, "Дом 5", 0, 100, 100, 0, 1) +
                  ObjectSection(1, "Дом 5", 2, 320, 40, 0, 0) + ObjectSection(2, "Дом 5", 2, 320, 200, 0, 0) +
                  ObjectSection(3, "Дом 5", 5, 100, 320, 0, 0) +
                  ObjectSection(4, "Дом 5", 1, 460, 130, 0, 0) +
                  ObjectSection(5, "Шлейф 9", 2, 600, 300, 0, 0) +
                  ObjectSection(6, "Пульт", 23, 600, 60, 0, 3) +
                  ObjectSection(7, "Дом 7", 0, 300, 420, 0, 2) + ObjectSection(8, "Один", 2, 700, 450, 0, 0) +
                  "[TEXT9]\r\nType=257\r\nName=Подпись\r\nVisible=1\r\nAutoSize=1\r\nLeft=500\r\nTop=500\r\n"
                  "FontName=DejaVu Sans\r\nFontSize=12\r\n\r\n");
        Write("Этаж 2.lmp",
              "[Setup]\r\nMapPicture=Фон2.png\r\n\r\n" + ObjectSection(0, "Дом 5", 4, 60, 60, 0, 0));
    }

    // Start opens only the page named in Lift.ini, so the second file is loaded into a new page at
    // index 1, and page 0 is selected again before events are processed.
    void StartWithBothPages() {
        Start();
        Window->mAddPageClick();
        ASSERT_TRUE(Window->LoadMapPage("Этаж 2.lmp", 1));
        Window->SelectMapPage(0);
        QApplication::processEvents();
    }

    // Returns the n-th object with the given name and kind, counting from 0 in the point list's
    // order; n-- == 0 lets the first n matches go by.
    std::shared_ptr<TGraphPoint> Find(const std::string& name, std::uint8_t kind, int n = 0) {
        for (const auto& p : PointList.Snapshot())
            if (p && p->GetName() == name && p->IsType(kind) && n-- == 0)
                return p;
        return nullptr;
    }
    // Returns a point that hits the object on the map: just inside its picture if the picture is
    // hit there, otherwise the centre of its caption, which every object here shows.
    QPoint Where(const TGraphPoint& p) {
        const TPointPainter& painter = Window->Canvas()->Painter();
        if (painter.HitPicture(p, p.Left + 1, p.Top + 1))
            return {p.Left + 1, p.Top + 1};
        return ToQRect(painter.CaptionRect(p)).center();
    }
    // Builds a mouse event the way Qt does: a press or move reports the button as held, a release
    // holds none, and a move names no button.
    void Mouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, at, widget->mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
    // Keys go to the main window, which is where the held-key tools are read.
    void Key(QEvent::Type type, int key) {
        QKeyEvent event(type, key, Qt::NoModifier);
        QApplication::sendEvent(Window.get(), &event);
    }
    // The link tool of a held key: press on one object, move, release at a map point.
    void DrawLink(int key, const TGraphPoint& from, QPoint to) {
        // The key stays held from before the press until after the release, and the two moves take
        // the drag through a midpoint before it reaches the target.
        Key(QEvent::KeyPress, key);
        QWidget* canvas = Window->Canvas();
        Mouse(canvas, QEvent::MouseButtonPress, Where(from));
        Mouse(canvas, QEvent::MouseMove, (Where(from) + to) / 2);
        Mouse(canvas, QEvent::MouseMove, to);
        Mouse(canvas, QEvent::MouseButtonRelease, to);
        Key(QEvent::KeyRelease, key);
    }
    TMapLinks& Links() { return Window->Links(); }
    // Finds the link in the current view whose target is the given object, or returns null.
    TMapLink* LinkTo(const std::shared_ptr<TGraphPoint>& target) {
        for (int i = 0; i < Links().MapLinks.Count(); ++i)
            if (Links().MapLinks.Get(i)->GetTo() == target)
                return Links().MapLinks.Get(i);
        return nullptr;
    }
    // Converts a map point into the coordinates of a link widget, which sits on the map at x(),
    // y().
    QPoint Local(TMapLink& link, TLinePoint p) { return QPoint(p.X - link.x(), p.Y - link.y()); }
};

TEST_F(MapLinksTest, LinksViewShowsEveryRelatedObjectWithItsNumberAndClashes) {
    StartWithBothPages();
    auto block = Find("Дом 5", KindLiftBlock);
    auto loop1 = Find("Дом 5", KindSecurityLoop, 0);
    auto loop2 = Find("Дом 5", KindSecurityLoop, 1);
    auto voice = Find("Дом 5", KindVoiceBlock);
    auto temp = Find("Дом 5", KindTemperatureSensor);
    auto light = Find("Дом 5", KindLightingControl);
    ASSERT_TRUE(block && loop1 && loop2 && voice && temp && light);
    // Stored loop numbers are zero-based. With both loops at 0 they share the shown number 1,
    // which is the clash the view marks in red.
    loop2->KindArea.OhranaNum = 0;
    block->CallShleif = 0;

    // "Связи" from the object menu of a loop starts at its block.
    TMapMouse& mouse = Window->Mouse();
    // A right press opens the object menu. The popup is hidden at once so it does not stay open,
    // and its link item is triggered directly.
    Mouse(Window->Canvas(), QEvent::MouseButtonPress, Where(*loop1), Qt::RightButton);
    mouse.PopupMenu1->hide();
    ASSERT_TRUE(mouse.Item(MenuItem::pmMapLink)->isVisible());
    mouse.Item(MenuItem::pmMapLink)->trigger();

    // Five links, each drawn from the block, one per related object.
    ASSERT_EQ(Links().MapLinks.Count(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Links().MapLinks.Get(i)->GetFrom(), block);
    EXPECT_EQ(LinkTo(loop1)->GetText(), "X1");
    EXPECT_EQ(LinkTo(loop1)->GetTextColor(), TMapLinkModel::Red);
    EXPECT_EQ(LinkTo(loop2)->GetTextColor(), TMapLinkModel::Red);
    EXPECT_EQ(LinkTo(voice)->GetText(), "ПУ1");
    EXPECT_EQ(LinkTo(voice)->GetTextColor(), TMapLinkModel::Aqua);
    EXPECT_EQ(LinkTo(temp)->GetTextColor(), TMapLinkModel::Peach);
    EXPECT_EQ(LinkTo(light)->GetLineColor(), TMapLinkModel::Red);
    EXPECT_EQ(LinkTo(voice)->GetLineColor(), TMapLinkModel::Black);
    // Each link runs from the centre of the block to the centre of the related object.
    EXPECT_EQ(LinkTo(loop1)->GetStart(), (TLinePoint{CenterX(*block), CenterY(*block)}));
    EXPECT_EQ(LinkTo(loop1)->GetEnd(), (TLinePoint{CenterX(*loop1), CenterY(*loop1)}));
    EXPECT_TRUE(LinkTo(loop1)->isVisible());

    const QImage shot = Grab();
    SaveArtifact(shot, "map_links.png");
    // The red box of a clashing loop, in the blank before its text.
    TMapLink& link = *LinkTo(loop1);
    // The box is centred in the link widget around the padded text with a 2-pixel border, so
    // boxCorner plus (2, 2) lies in its fill just before the text. The point is mapped to window
    // coordinates to read the grabbed image.
    const TLinkSize label = link.TextExtent(" X1 ");
    const QPoint boxCorner((link.width() - label.Width - 2) / 2, (link.height() - label.Height - 2) / 2);
    const QPoint inBox = link.mapTo(Window.get(), boxCorner + QPoint(2, 2));
    EXPECT_EQ(shot.pixelColor(inBox), QColor(255, 0, 0));

    // Hovering a link's box selects it, movement over the map itself unselects it.
    Mouse(&link, QEvent::MouseMove, Local(link, link.GetTextPoint()) + QPoint(2, 2), Qt::NoButton);
    EXPECT_TRUE(link.GetSelected());
    // Selecting a link also makes it the selected index of the list.
    EXPECT_EQ(Links().MapLinks.Selected(), Links().MapLinks.IndexOf(&link));
    SaveArtifact(Grab(), "map_link_selected.png");
    Mouse(Window->Canvas(), QEvent::MouseMove, QPoint(760, 560), Qt::NoButton);
    EXPECT_FALSE(link.GetSelected());

    // Esc takes the view away; a page change too.
    Key(QEvent::KeyPress, Qt::Key_Escape);
    EXPECT_EQ(Links().MapLinks.Count(), 0);
    // The view is built again from the block, only so that the page change can take it away.
    Links().pmMapLinkClick(block);
    Window->SelectMapPage(1);
    EXPECT_EQ(Links().MapLinks.Count(), 0);
}

TEST_F(MapLinksTest, ObjectWithoutRelatedObjectsGetsADanglingLink) {
    StartWithBothPages();
    auto lone = Find("Дом 7", KindLiftBlock);
    ASSERT_TRUE(lone);
    // Дом 7 has no related objects, so it gets one red link with no target, its end 32 pixels
    // right of and below its start.
    Links().pmMapLinkClick(lone);
    ASSERT_EQ(Links().MapLinks.Count(), 1);
    TMapLink& link = *Links().MapLinks.Get(0);
    EXPECT_EQ(link.GetTo(), nullptr);
    EXPECT_EQ(link.GetLineColor(), TMapLinkModel::Red);
    EXPECT_EQ(link.GetEnd(), (TLinePoint{link.GetStart().X + 32, link.GetStart().Y + 32}));

    // A loop whose name no polled object has shows nothing.
    Links().pmMapLinkClick(Find("Один", KindSecurityLoop));
    EXPECT_EQ(Links().MapLinks.Count(), 0);
}

TEST_F(MapLinksTest, KeyCShowsTheLinksAndARightPressOnTheEmptyMapTakesThemAway) {
    StartWithBothPages();
    auto loop = Find("Дом 5", KindSecurityLoop, 1);
    // With C held, a left click on a loop shows the same five links that the menu item did from
    // its block.
    Key(QEvent::KeyPress, Qt::Key_C);
    Mouse(Window->Canvas(), QEvent::MouseButtonPress, Where(*loop));
    Mouse(Window->Canvas(), QEvent::MouseButtonRelease, Where(*loop));
    Key(QEvent::KeyRelease, Qt::Key_C);
    EXPECT_EQ(Links().MapLinks.Count(), 5);
    // A right press on an object keeps them; on the empty map it takes them away.
    Mouse(Window->Canvas(), QEvent::MouseButtonPress, Where(*loop), Qt::RightButton);
    Window->Mouse().PopupMenu1->hide();
    EXPECT_EQ(Links().MapLinks.Count(), 5);
    Mouse(Window->Canvas(), QEvent::MouseButtonPress, QPoint(760, 560), Qt::RightButton);
    EXPECT_EQ(Links().MapLinks.Count(), 0);
}

TEST_F(MapLinksTest, NumberEditorChangesTheLoopAndClearsTheClash) {
    StartWithBothPages();
    auto block = Find("Дом 5", KindLiftBlock);
    auto loop2 = Find("Дом 5", KindSecurityLoop, 1);
    Links().pmMapLinkClick(block);
    TMapLink& link = *LinkTo(loop2);
    const TLinePoint box = link.GetTextPoint();
    // A click inside loop2's number box opens the number editor 4 pixels to the left of the box.
    Mouse(&link, QEvent::MouseButtonPress, Local(link, {box.X + 3, box.Y + 3}));
    Mouse(&link, QEvent::MouseButtonRelease, Local(link, {box.X + 3, box.Y + 3}));
    TFrameUpDown* editor = Links().LinkNumberEditor();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->pos(), QPoint(box.X - 4, box.Y));
    // The range is 1 to 5, and the value is the shown number: the stored 0 plus 1.
    EXPECT_EQ(editor->UpDown1->minimum(), 1);
    EXPECT_EQ(editor->UpDown1->maximum(), 5);
    EXPECT_EQ(editor->UpDown1->value(), 1);
    SaveArtifact(Grab(), "map_link_number_editor.png");
    // Opening the editor alone leaves the map unmodified.
    EXPECT_FALSE(Window->MapModified);

    // Choosing 3 and applying closes the editor and stores 2, the zero-based number. Both loops
    // turn lime because they no longer clash.
    editor->UpDown1->setValue(3);
    editor->Button1->click();
    EXPECT_EQ(Links().LinkNumberEditor(), nullptr);
    EXPECT_EQ(loop2->KindArea.OhranaNum.load(), 2);
    EXPECT_TRUE(Window->MapModified);
    EXPECT_EQ(link.GetText(), "X3");
    EXPECT_EQ(link.GetTextColor(), TMapLinkModel::Lime);
    EXPECT_EQ(LinkTo(Find("Дом 5", KindSecurityLoop, 0))->GetTextColor(), TMapLinkModel::Lime);
}

TEST_F(MapLinksTest, DraggingAnEndIntoSpaceDetachesTheSensorAndOntoAnObjectRelinksIt) {
    StartWithBothPages();
    auto block = Find("Дом 5", KindLiftBlock);
    auto loop1 = Find("Дом 5", KindSecurityLoop, 0);
    auto other = Find("Шлейф 9", KindSecurityLoop);
    Links().pmMapLinkClick(block);
    ASSERT_EQ(Links().MapLinks.Count(), 5);

    // The end of the loop's link onto another loop: that loop joins the block, the old one lets go.
    TMapLink* link = LinkTo(loop1);
    QPoint end = Local(*link, link->GetEnd());
    Mouse(link, QEvent::MouseButtonPress, end);
    const QPoint target = Where(*other);
    // The move offset is the target minus the end, both in map coordinates, added to the end's
    // local point; the link's end follows the pointer while dragging.
    Mouse(link, QEvent::MouseMove, end + (target - QPoint(link->GetEnd().X, link->GetEnd().Y)));
    EXPECT_EQ(link->GetEnd(), (TLinePoint{target.x(), target.y()}));
    // The release is given at the new end. processEvents lets the view rebuild, after which other
    // carries the block's name, loop1's name is empty and the map is modified.
    Mouse(link, QEvent::MouseButtonRelease, Local(*link, link->GetEnd()));
    QApplication::processEvents();
    EXPECT_EQ(other->GetName(), "Дом 5");
    EXPECT_EQ(loop1->GetName(), "");
    EXPECT_TRUE(Window->MapModified);
    ASSERT_EQ(Links().MapLinks.Count(), 5) << "the view is built again";
    ASSERT_TRUE(LinkTo(other));

    // The same link's end into empty space.
    Window->MapModified = false;
    // The view was built again, so the link is looked up afresh instead of reusing the old
    // pointer.
    link = LinkTo(other);
    end = Local(*link, link->GetEnd());
    Mouse(link, QEvent::MouseButtonPress, end);
    // 120 pixels straight down is empty map: other's name is cleared, and the view has one link
    // fewer, 4.
    Mouse(link, QEvent::MouseMove, end + QPoint(0, 120));
    Mouse(link, QEvent::MouseButtonRelease, end + QPoint(0, 120));
    QApplication::processEvents();
    EXPECT_EQ(other->GetName(), "");
    EXPECT_EQ(Links().MapLinks.Count(), 4);
    EXPECT_TRUE(Window->MapModified);
}

TEST_F(MapLinksTest, NewLinkPulledFromTheStartMarkerNamesTheObjectItIsDroppedOn) {
    StartWithBothPages();
    auto block = Find("Дом 5", KindLiftBlock);
    auto other = Find("Шлейф 9", KindSecurityLoop);
    Links().pmMapLinkClick(block);
    TMapLink* link = Links().MapLinks.Get(0);
    const QPoint start = Local(*link, link->GetStart());
    // A press on the start marker adds a sixth link with no target and makes it the dragged one.
    Mouse(link, QEvent::MouseButtonPress, start);
    ASSERT_EQ(Links().MapLinks.Count(), 6);
    TMapLink* pulled = Links().DraggedLink();
    ASSERT_TRUE(pulled);
    EXPECT_EQ(pulled->GetTo(), nullptr);
    const QPoint target = Where(*other);
    // Moving shifts the pulled link's end by the target minus the start, landing it on the other
    // loop.
    Mouse(link, QEvent::MouseMove, start + (target - QPoint(link->GetStart().X, link->GetStart().Y)));
    EXPECT_EQ(pulled->GetEnd(), (TLinePoint{target.x(), target.y()}));
    Mouse(link, QEvent::MouseButtonRelease, Local(*link, link->GetStart()));
    QApplication::processEvents();
    EXPECT_EQ(other->GetName(), "Дом 5");
    // After the rebuild the block has six related objects: the five from before and the newly
    // named loop.
    EXPECT_EQ(Links().MapLinks.Count(), 6);
}

TEST_F(MapLinksTest, LinkToolOfKeyLNamesTheLoopAndPlaysTheLinkSound) {
    StartWithBothPages();
    auto block = Find("Дом 5", KindLiftBlock);
    auto other = Find("Шлейф 9", KindSecurityLoop);
    // The queue is emptied first so that only the sound of this link counts.
    Window->Events().AnnouncementQueue().Clear();
    // With L held, the drag runs from the loop to the block. The loop takes the block's name, the
    // drag ends and the temporary line widget is gone.
    DrawLink(Qt::Key_L, *other, Where(*block));
    EXPECT_FALSE(Window->Mouse().Press.LinkDrag.Active);
    EXPECT_EQ(other->GetName(), "Дом 5");
    EXPECT_EQ(Window->Events().AnnouncementQueue().Entries(), std::vector<std::string>{"Wave\\Link.wav"});
    EXPECT_TRUE(Window->MapModified);
    EXPECT_EQ(Window->Canvas()->findChild<QWidget*>("LinkToolLine"), nullptr);
}

TEST_F(MapLinksTest, LinkToolOfKeyKMakesTheCallLoop) {
    StartWithBothPages();
    auto block = Find("Дом 7", KindLiftBlock);
    auto loop = Find("Шлейф 9", KindSecurityLoop);
    loop->KindArea.OhranaNum = 2;
    // K from a block to a loop with stored number 2 sets the block's call loop to 3, the stored
    // number plus one, and names the loop after the block.
    DrawLink(Qt::Key_K, *block, Where(*loop));
    EXPECT_EQ(block->CallShleif.load(), 3);
    EXPECT_EQ(loop->GetName(), "Дом 7");
}

TEST_F(MapLinksTest, LinkToolReleasedOverATextNamesTheText) {
    StartWithBothPages();
    auto block = Find("Дом 7", KindLiftBlock);
    // (505, 505) lies inside the text placed at (500, 500) in SetUp, so the release renames that
    // text.
    DrawLink(Qt::Key_L, *block, QPoint(505, 505));
    TMapLabel* label = Window->TextAtPointAnyPage(505, 505);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->Caption(), "Дом 7");
}

TEST_F(MapLinksTest, LinkToolOnAPanelFillsTheChosenEntry) {
    StartWithBothPages();
    auto loop = Find("Шлейф 9", KindSecurityLoop);
    auto panel = Find("Пульт", KindControlPanel);
    ASSERT_TRUE(panel);
    loop->KindArea.OhranaNum = 4;
    int pickers = 0;
    // The seam replaces running the lamp picker. It counts calls, releases the mouse on lamp 0 and
    // returns the picker's result as if the user had chosen that lamp.
    Links().RunModal = [&](QDialog& dialog) {
        ++pickers;
        auto& picker = static_cast<TFormSelLed&>(dialog);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(picker.Lamp(0), &release);
        return picker.result();
    };
    DrawLink(Qt::Key_L, *loop, Where(*panel));
    EXPECT_EQ(pickers, 1);
    LCZENTRY entry;
    // Entry 0 is the lamp picked. It gets the loop's name, mode 1 and number 4, which is the
    // loop's stored number unchanged.
    ASSERT_TRUE(panel->KindArea.Lcz.GetEntry(0, entry));
    EXPECT_EQ(entry.Name, "Шлейф 9");
    EXPECT_EQ(entry.Mode, 1);
    EXPECT_EQ(entry.Num, 4);
}

} // namespace
