// A plug-in object painted on a map widget offscreen: the plug-in's pixels shown as an ARGB32 image at the
// object's place, and the tool picture read as an image.
#include "core/plugins/plugin_object.h"
#include "core/plugins/plugins.h"
#include "tests/core_plugins/plugin_fixture.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A map page that shows one plug-in object the way the map window does.
class PluginPage : public QWidget {
public:
    explicit PluginPage(TPluginObject& object) : Object_(object) {
        resize(200, 100);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::white);
        setPalette(p);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        TPluginCanvas canvas;
        PlugObjPaint(&Object_, canvas);
        if (canvas.Empty())
            return;
        const QImage image(reinterpret_cast<const uchar*>(canvas.Pixels()), canvas.Width(), canvas.Height(),
                           canvas.Stride(), QImage::Format_ARGB32);
        QPainter painter(this);
        painter.drawImage(Object_.Object()->Left, Object_.Object()->Top, image);
    }

private:
    TPluginObject& Object_;
};

} // namespace

TEST_F(PluginTest, ObjectIsPaintedAtItsPlaceOnThePage) {
    PLUGINS plugins;
    ASSERT_TRUE(plugins.Load(Install("sample")));
    auto object = CreatePluginObject(*plugins.Get(0), 1, 30, 40, 0, {});
    ASSERT_TRUE(object);

    PluginPage page(*object);
    const QImage shot = page.grab().toImage();
    EXPECT_EQ(shot.pixelColor(30, 40), QColor(255, 0, 0)); // the plug-in's top-left mark
    EXPECT_EQ(shot.pixelColor(31, 41), QColor(0, 255, 0)); // its fill
    EXPECT_EQ(shot.pixelColor(69, 59), QColor(0, 255, 0)); // its bottom-right pixel
    EXPECT_EQ(shot.pixelColor(70, 59), QColor(Qt::white)); // outside the object
    EXPECT_EQ(shot.pixelColor(29, 40), QColor(Qt::white));
}

TEST_F(PluginTest, ToolPictureIsAnImage) {
    PLUGINS plugins;
    ASSERT_TRUE(plugins.Load(Install("sample")));
    const std::vector<std::uint8_t>& bytes = plugins.Get(0)->ToolBitmap();
    const QImage tool = QImage::fromData(bytes.data(), static_cast<int>(bytes.size()));
    ASSERT_FALSE(tool.isNull());
    EXPECT_EQ(tool.size(), QSize(1, 1));
    EXPECT_EQ(tool.pixelColor(0, 0), QColor(0, 0, 255));
}
