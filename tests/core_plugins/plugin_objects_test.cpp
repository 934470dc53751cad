// Plug-in map objects: creation, names, properties, clicks, painting and the map file keys.
#include "core/map/map_file.h"
#include "core/plugins/plugin_object.h"
#include "core/plugins/plugins.h"
#include "platform/codec.h"
#include "tests/core_plugins/plugin_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <dlfcn.h>

namespace {

// The handle value given to CreatePluginObject, which the sample plug-in is expected to record in
// its own data.
constexpr HWND Owner = 77;

class PluginObjectTest : public PluginTest {
protected:
    void SetUp() override {
        PluginTest::SetUp();
        // Each test copies the "sample" build into the plugins folder and loads it. Sample points
        // into Plugins_, so it stays valid for the whole test.
        ASSERT_TRUE(Plugins_.Load(Install("sample")));
        Sample = Plugins_.Get(0);
    }

    std::unique_ptr<TPluginObject> Create(std::int32_t x = 100, std::int32_t y = 50,
                                          std::vector<std::string> taken = {}) {
        // Creates the object on map 2. The taken names decide which program name it gets.
        return CreatePluginObject(*Sample, Owner, x, y, 2, taken);
    }

    PLUGINS Plugins_;
    AVPLUGIN* Sample = nullptr;
};

} // namespace

TEST_F(PluginObjectTest, NewObjectIsInitialisedThenPlaced) {
    auto object = Create();
    ASSERT_TRUE(object);
    EXPECT_EQ(object->Plugin(), Sample);
    // The object carries the plug-in's own data after the PLUGINOBJECT fields, which the checks
    // below read.
    EXPECT_GT(object->Size(), sizeof(PLUGINOBJECT));
    const PLUGINOBJECT& fields = *object->Object();
    EXPECT_EQ(fields.Left, 100);
    EXPECT_EQ(fields.Top, 50);
    EXPECT_EQ(fields.MapIndex, 2);
    EXPECT_EQ(fields.Width, 40);
    EXPECT_EQ(fields.Height, 20);
    EXPECT_EQ(fields.Flags, PLUGIN_FLAG_ANIMATED);
    EXPECT_EQ(object->GetProgName(), "Knopka1");
    EXPECT_EQ(object->GetUserName(), "");

    // The plug-in got the owner and ran its initialisation once.
    const auto* own = reinterpret_cast<const std::uint8_t*>(&fields) + sizeof(PLUGINOBJECT);
    std::intptr_t owner = 0;
    std::int32_t inits = 0;
    // The plug-in's data starts with a pointer-sized owner, followed by a 32-bit count of
    // initialisations.
    std::memcpy(&owner, own, sizeof owner);
    std::memcpy(&inits, own + sizeof owner, sizeof inits);
    EXPECT_EQ(owner, Owner);
    EXPECT_EQ(inits, 1);
}

TEST_F(PluginObjectTest, ProgNameTakesTheFirstFreeNumber) {
    // Taken names are matched ignoring letter case, and the lowest free number wins.
    EXPECT_EQ(Create(0, 0, {"knopka1"})->GetProgName(), "Knopka2");
    // Knopka1 deleted while Knopka2 remains: the next is Knopka1 again.
    EXPECT_EQ(Create(0, 0, {"Knopka2"})->GetProgName(), "Knopka1");
    EXPECT_EQ(Create(0, 0, {"KNOPKA1", "Knopka2", "x"})->GetProgName(), "Knopka3");
}

TEST_F(PluginObjectTest, ProgramFieldsAreCutToTheirCharacters) {
    auto object = Create();
    std::string seventy;
    for (int i = 0; i < 70; ++i)
        seventy += "Ж";
    object->SetUserName(seventy);
    // The user name keeps 63 characters; each Ж takes two UTF-8 bytes, so 126 bytes remain.
    EXPECT_EQ(object->GetUserName(), seventy.substr(0, 63 * 2));
    object->SetProgName("Насос_котельной_номер_один_и_два");
    EXPECT_EQ(Utf8Length(object->GetProgName()), 31u);
    // Characters of four bytes fill the field's bytes before its characters.
    std::string wide;
    for (int i = 0; i < 40; ++i)
        wide += "\xF0\x9F\x98\x80";
    object->SetClickProgName(wide);
    // A field is never cut inside a character: 23 four-byte characters fit in 92 bytes, with the
    // terminator right after.
    EXPECT_EQ(object->GetClickProgName().size(), 92u);
    EXPECT_EQ(object->Object()->ClickProgName[92], '\0');
}

TEST_F(PluginObjectTest, ObjectIsNeverSmallerThanTheProgramFields) {
    TPluginObject small(nullptr, 8);
    // A requested size of 8 is raised to the size of the program fields, so the setters below stay
    // within the object.
    EXPECT_EQ(small.Size(), sizeof(PLUGINOBJECT));
    small.Object()->Flags = 3;
    small.SetUserName("x");
    EXPECT_EQ(small.GetUserName(), "x");

    // Commands of an object without plug-in do nothing.
    TPluginCanvas canvas;
    PlugObjDone(&small);
    PlugObjPaint(&small, canvas);
    EXPECT_TRUE(canvas.Empty());
    EXPECT_EQ(PlugObjGetProperty(&small, 0), nullptr);
    EXPECT_FALSE(PlugObjMouseClick(&small, 0, 0));
    EXPECT_FALSE(PlugObjCopy(nullptr));
    EXPECT_FALSE(PlugObjNeedsPaint(nullptr));
    // Null objects give false from copy, paint check and hit test.
    EXPECT_FALSE(PlugObjHitTest(nullptr, 0, 0));
}

TEST_F(PluginObjectTest, HitTestIncludesTheEdges) {
    auto object = Create(100, 50);
    struct Row {
        std::int32_t X, Y;
        bool Hit;
    };
    // Both edges count: x from 100 to 140 and y from 50 to 70 hit, while 141, 71, 99 and 49 miss.
    const Row rows[] = {{100, 50, true},  {140, 70, true}, {141, 70, false},
                        {140, 71, false}, {99, 60, false}, {120, 49, false}};
    for (const Row& row : rows)
        EXPECT_EQ(PlugObjHitTest(object.get(), row.X, row.Y), row.Hit) << row.X << "," << row.Y;
}

TEST_F(PluginObjectTest, ClickGivesThePointInsideTheObject) {
    auto object = Create(100, 50);
    EXPECT_FALSE(PlugObjNeedsPaint(object.get()));
    EXPECT_TRUE(PlugObjMouseClick(object.get(), 105, 57));
    // A handled click marks the object as needing paint.
    EXPECT_TRUE(PlugObjNeedsPaint(object.get()));
    // The sample answers "handled" only on its left half.
    EXPECT_FALSE(PlugObjMouseClick(object.get(), 140, 70));
    // The sample's data after the owner and init count holds Clicks, LastX and LastY. The offset
    // assumes an eight-byte owner.
    const auto* own = reinterpret_cast<const std::uint8_t*>(object->Object()) + sizeof(PLUGINOBJECT) + 8;
    std::int32_t clicks[3];
    std::memcpy(clicks, own + 4, sizeof clicks); // Clicks, LastX, LastY
    // Both clicks count, even the unhandled one, and the last point is relative to the object: 140
    // - 100 = 40, 70 - 50 = 20.
    EXPECT_EQ(clicks[0], 2);
    EXPECT_EQ(clicks[1], 40);
    EXPECT_EQ(clicks[2], 20);
}

TEST_F(PluginObjectTest, PaintFillsACanvasOfTheObjectsSize) {
    auto object = Create();
    PlugObjMouseClick(object.get(), 101, 51);
    TPluginCanvas canvas;
    PlugObjPaint(object.get(), canvas);
    EXPECT_EQ(canvas.Width(), 40);
    EXPECT_EQ(canvas.Height(), 20);
    // Four bytes per pixel: 40 × 4 = 160. A pixel outside the canvas reads 0, and painting clears
    // the need-paint mark.
    EXPECT_EQ(canvas.Stride(), 160);
    EXPECT_EQ(canvas.Pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(canvas.Pixel(39, 19), 0xFF00FF00u);
    EXPECT_EQ(canvas.Pixel(40, 0), 0u);
    EXPECT_FALSE(PlugObjNeedsPaint(object.get()));

    // No area, no painting; a huge object is painted in part.
    object->Object()->Width = -5;
    PlugObjPaint(object.get(), canvas);
    EXPECT_TRUE(canvas.Empty());
    object->Object()->Width = 1 << 30;
    object->Object()->Height = 2;
    PlugObjPaint(object.get(), canvas);
    // A width of 1 << 30 is cut to MaxSide, yet the last column inside it is still painted.
    EXPECT_EQ(canvas.Width(), TPluginCanvas::MaxSide);
    EXPECT_EQ(canvas.Pixel(TPluginCanvas::MaxSide - 1, 1), 0xFF00FF00u);
}

TEST_F(PluginObjectTest, PropertiesAreReadAndWritten) {
    auto object = Create();
    PLUGINPROPERTY* color = PlugObjGetProperty(object.get(), 0);
    PLUGINPROPERTY* caption = PlugObjGetProperty(object.get(), 1);
    ASSERT_TRUE(color && caption);
    // The sample has two properties, so index 2 gives nullptr.
    EXPECT_EQ(PlugObjGetProperty(object.get(), 2), nullptr);
    EXPECT_EQ(PluginPropertyName(*color), "Color");
    EXPECT_EQ(PluginPropertyName(*caption), "Caption");
    EXPECT_EQ(PluginPropertyValue(*color), VARIABLE(static_cast<std::int32_t>(0xFF00FF00u)));
    EXPECT_EQ(PluginPropertyValue(*caption), VARIABLE("Пуск"));

    EXPECT_TRUE(SetPluginPropertyValue(*color, VARIABLE(static_cast<std::int32_t>(0xFF0000FFu))));
    TPluginCanvas canvas;
    PlugObjPaint(object.get(), canvas);
    // The new colour shows in the next painting, so the setter writes into the plug-in's own data.
    EXPECT_EQ(canvas.Pixel(5, 5), 0xFF0000FFu);

    // A long text is cut to the plug-in's buffer at a whole character.
    std::string longText;
    for (int i = 0; i < 40; ++i)
        longText += "Ж";
    EXPECT_TRUE(SetPluginPropertyValue(*caption, VARIABLE(longText)));
    // 62 bytes hold 31 whole Ж characters.
    EXPECT_EQ(PluginPropertyValue(*caption).String(), longText.substr(0, 62));

    PLUGINPROPERTY noBuffer{};
    // A zero-initialised property has no text buffer, so text is refused, while a number is
    // accepted and read back.
    EXPECT_FALSE(SetPluginPropertyValue(noBuffer, VARIABLE("x")));
    EXPECT_TRUE(SetPluginPropertyValue(noBuffer, VARIABLE(2.5)));
    EXPECT_EQ(PluginPropertyValue(noBuffer), VARIABLE(2.5));
}

TEST_F(PluginObjectTest, PluginKeysGoIntoTheObjectsSection) {
    auto object = Create();
    SetPluginPropertyValue(*PlugObjGetProperty(object.get(), 0), VARIABLE(1234));
    SetPluginPropertyValue(*PlugObjGetProperty(object.get(), 1), VARIABLE("Стоп"));
    std::string longCaption;
    for (int i = 0; i < 40; ++i)
        longCaption += "Ж";
    {
        SAVELOADFILE file(Folder.File("page.lmp"), SAVELOADFILE::ModeWrite);
        file.Ini().CurrentSection = "PLUGIN0";
        file.Ini().WriteString("PLUGIN0", "Name", "Кнопка");
        PlugObjSave(object.get(), file.Ini());
        file.Ini().WriteString("OTHER", "Caption", longCaption);
        ASSERT_TRUE(file.Close());
    }
    // The file is written in Windows-1251 and converted back here. The plug-in's keys follow the
    // Name key already in the current section, and other sections are kept as written.
    EXPECT_EQ(Cp1251ToUtf8(Folder.Read("page.lmp")),
              "[PLUGIN0]\r\nName=Кнопка\r\nColor=1234\r\nCaption=Стоп\r\n\r\n[OTHER]\r\nCaption=" +
                  longCaption + "\r\n");

    SAVELOADFILE file(Folder.File("page.lmp"), SAVELOADFILE::ModeRead);
    auto loaded = Create();
    file.Ini().CurrentSection = "PLUGIN0";
    // Loading reads the keys from CurrentSection, so it must be set first.
    PlugObjLoad(loaded.get(), file.Ini());
    EXPECT_EQ(PluginPropertyValue(*PlugObjGetProperty(loaded.get(), 0)), VARIABLE(1234));
    EXPECT_EQ(PluginPropertyValue(*PlugObjGetProperty(loaded.get(), 1)), VARIABLE("Стоп"));

    // A value longer than the plug-in's buffer comes cut at a whole character.
    file.Ini().CurrentSection = "OTHER";
    PlugObjLoad(loaded.get(), file.Ini());
    EXPECT_EQ(PluginPropertyValue(*PlugObjGetProperty(loaded.get(), 1)).String(), longCaption.substr(0, 62));
    // The OTHER section has no Color key, so the colour loaded before stays.
    EXPECT_EQ(PluginPropertyValue(*PlugObjGetProperty(loaded.get(), 0)), VARIABLE(1234));
    EXPECT_TRUE(file.Close());
}

TEST_F(PluginObjectTest, CopyPasteAndDone) {
    auto first = Create();
    auto second = Create();
    // Paste fails before anything has been copied.
    EXPECT_FALSE(PlugObjPaste(second.get()));
    SetPluginPropertyValue(*PlugObjGetProperty(first.get(), 0), VARIABLE(77));
    EXPECT_TRUE(PlugObjCopy(first.get()));
    EXPECT_TRUE(PlugObjPaste(second.get()));
    EXPECT_EQ(PluginPropertyValue(*PlugObjGetProperty(second.get(), 0)), VARIABLE(77));

    // RTLD_NOLOAD only finds the module already loaded by the plug-in list. The dlclose below
    // drops the extra reference this call takes.
    void* module = ::dlopen(Folder.File("plugins/test_plugin_sample.spi").c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(module, nullptr);
    auto doneCount = reinterpret_cast<std::int32_t (*)()>(::dlsym(module, "SampleDoneCount"));
    ASSERT_NE(doneCount, nullptr);
    EXPECT_EQ(doneCount(), 0);
    PlugObjDone(first.get());
    PlugObjDone(second.get());
    // The sample counts its done calls, so each PlugObjDone reaches the plug-in exactly once.
    EXPECT_EQ(doneCount(), 2);
    ::dlclose(module);
}

TEST_F(PluginObjectTest, PluginWithoutObjectsCreatesNone) {
    // A plug-in built with null entry points yields no object.
    AVPLUGIN none("none.spi", nullptr, nullptr);
    EXPECT_EQ(CreatePluginObject(none, Owner, 0, 0, 0, {}), nullptr);
}
