// Loading plug-in libraries: what is taken, what is refused, and the loaded record.
#include "core/plugins/plugins.h"
#include "tests/core_plugins/plugin_fixture.h"

#include <gtest/gtest.h>

// Ten entries go into the plug-in folder and LoadAll takes three: both good samples and
// "UPPER.SPI". The ".spi" ending is therefore matched in any letter case. "sample.so", the text
// file, the folder, the bare ".spi" name and the three faulty libraries are passed over.
TEST_F(PluginTest, LoadAllTakesOnlyPluginsOfThisProgram) {
    Install("sample");
    Install("sample_no_tool");
    Install("sample", "UPPER.SPI");
    Install("sample_bad_signature");
    Install("sample_no_entry");
    Install("sample_other_api");
    Install("sample", "sample.so");
    Folder.Write("plugins/text.spi", "not a library");
    Folder.Write("plugins/.spi", "");
    std::filesystem::create_directories(Folder.File("plugins/folder.spi"));

    PLUGINS plugins;
    EXPECT_EQ(plugins.LoadAll(PluginFolder()), 3);
    ASSERT_EQ(plugins.Count(), 3);
    // In name order.
    EXPECT_EQ(plugins.Get(0)->FileName(), "UPPER.SPI");
    // The order is case-sensitive: 'U' (0x55) sorts before 't' (0x74), so "UPPER.SPI" comes first.
    EXPECT_EQ(plugins.Get(1)->FileName(), "test_plugin_sample.spi");
    EXPECT_EQ(plugins.Get(2)->FileName(), "test_plugin_sample_no_tool.spi");
    EXPECT_TRUE(plugins.IsValidIndex(2));
    EXPECT_FALSE(plugins.IsValidIndex(3));
    EXPECT_FALSE(plugins.IsValidIndex(-1));
    // Get gives a null pointer for an index outside 0 .. Count() - 1.
    EXPECT_EQ(plugins.Get(3), nullptr);
    EXPECT_EQ(plugins.LoadAll(Folder.File("none")), 0);
}

// Each refused path makes Load return false and adds no record. An empty path and a missing file
// are refused just like libraries that fail their checks.
TEST_F(PluginTest, FilesThatAreNotPluginsAreRefused) {
    Folder.Write("plugins/text.spi", "not a library");
    std::filesystem::create_directories(Folder.File("plugins/folder.spi"));
    const std::string refused[] = {
        Install("sample_bad_signature"), // "PELMAR PLUGI": twelve of the thirteen bytes
        Install("sample_no_entry"),         Install("sample_other_api"),
        Folder.File("plugins/text.spi"),    Folder.File("plugins/folder.spi"),
        Folder.File("plugins/missing.spi"), "",
    };
    PLUGINS plugins;
    for (const std::string& path : refused)
        EXPECT_FALSE(plugins.Load(path)) << path;
    EXPECT_EQ(plugins.Count(), 0);
}

TEST_F(PluginTest, LoadedRecord) {
    PLUGINS plugins;
    // The signature "PELMAR PLUGIN sample" counts by its first 13 bytes.
    ASSERT_TRUE(plugins.Load(Install("sample")));
    ASSERT_TRUE(plugins.Load(Install("sample_no_tool")));
    AVPLUGIN& sample = *plugins.Get(0);
    EXPECT_TRUE(sample.HasModule());
    EXPECT_EQ(sample.FileName(), "test_plugin_sample.spi");
    EXPECT_EQ(sample.Name(), "Кнопка");
    EXPECT_EQ(sample.GetSignature(), "PELMAR PLUGIN sample");
    // The tool image comes back as raw bytes, 58 here, starting 'B','M' as a BMP file does; the
    // library without one gives an empty vector.
    ASSERT_EQ(sample.ToolBitmap().size(), 58u);
    EXPECT_EQ(sample.ToolBitmap()[0], 'B');
    EXPECT_EQ(sample.ToolBitmap()[1], 'M');
    EXPECT_TRUE(plugins.Get(1)->ToolBitmap().empty());

    // Major and minor versions sit in separate bytes and print in decimal: 0x0203 is "v2.3",
    // 0x0A0B is "v10.11".
    EXPECT_EQ(sample.GetVersion(), 0x0203);
    EXPECT_EQ(PluginDialogText(sample.GetDescription().value_or(""), sample.Name(), sample.GetVersion()),
              "Пробная кнопка (Кнопка v2.3)");
    EXPECT_EQ(PluginDialogText("Ш", "N", 0x0A0B), "Ш (N v10.11)");
}

// IndexOf compares whole names and ignores the case of Cyrillic letters too; a prefix or the empty
// string gives -1.
TEST_F(PluginTest, IndexOfIgnoresLetterCase) {
    PLUGINS plugins;
    ASSERT_TRUE(plugins.Load(Install("sample")));
    ASSERT_TRUE(plugins.Load(Install("sample_no_tool")));
    EXPECT_EQ(plugins.IndexOf("Кнопка"), 0);
    EXPECT_EQ(plugins.IndexOf("кНОПКА"), 0);
    EXPECT_EQ(plugins.IndexOf(""), -1);
    EXPECT_EQ(plugins.IndexOf("Кнопк"), -1);
}

TEST_F(PluginTest, RecordWithoutLibraryAnswersNothing) {
    // A record made from null pointers has no module. Every query checked here answers false, 0 or
    // null, and the object calls are made only to show they are allowed on it.
    AVPLUGIN none("none.spi", nullptr, nullptr);
    PLUGINOBJECT object{};
    PLUGINCANVAS canvas{};
    std::vector<std::uint8_t> bytes;
    none.InitObject(&object, 1);
    none.PaintObject(&object, canvas);
    EXPECT_FALSE(none.HasModule());
    EXPECT_FALSE(none.GetName());
    EXPECT_FALSE(none.GetSignature());
    EXPECT_FALSE(none.GetDescription());
    EXPECT_FALSE(none.GetNamePrefix());
    EXPECT_EQ(none.GetObjectSize(), 0);
    EXPECT_EQ(none.GetVersion(), 0);
    EXPECT_EQ(none.GetProperty(&object, 0), nullptr);
    EXPECT_FALSE(none.NeedsPaint(&object));
    EXPECT_FALSE(none.CopyObject(&object));
    EXPECT_FALSE(none.PasteObject(&object));
    EXPECT_FALSE(none.MouseClick(&object, 0));
    EXPECT_FALSE(none.GetToolImage(bytes));
}

TEST_F(PluginTest, ProgramPluginsComeFromThePluginsFolder) {
    Install("sample");
    // Cleared first so the returned count covers only this call; with the folder removed,
    // LoadProgramPlugins adds nothing and returns 0.
    Plugins.Clear();
    EXPECT_EQ(LoadProgramPlugins(), 1);
    EXPECT_EQ(Plugins.IndexOf("кнопка"), 0);
    Plugins.Clear();
    EXPECT_EQ(Plugins.Count(), 0);

    std::filesystem::remove_all(PluginFolder());
    EXPECT_EQ(LoadProgramPlugins(), 0);
}
