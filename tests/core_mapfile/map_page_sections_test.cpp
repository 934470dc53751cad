// GRAPH, TEXT and PLUGIN sections: the keys written, what reading makes of outside files, and what the
// map window is asked to make.
#include "core/map/map_file.h"
#include "tests/core_mapfile/map_page_fixture.h"

#include <gtest/gtest.h>

namespace {

// Fills every graph field with a distinct non-default value, so the write test can pin each key
// and the read-back can compare the whole record with one equality.
TGraphFields SampleGraph() {
    TGraphFields g;
    g.Name = "Дуплекс 1";
    g.Top = 20;
    g.Left = 10;
    g.Width = 300;
    g.Height = 120;
    g.Template = "%5.1f °C";
    g.ParName = "Температура";
    g.BColor = 0xFFFFFF;
    g.AColor = 0;
    g.GColor = 0xFF;
    // The top bit is set, so the writer emits it as a signed 32-bit number: 0xFF00000F becomes
    // -16777201 in the expected text.
    g.TColor = 0xFF00000F; // a system colour
    g.TBColor = 0x00FF00;
    g.TFColor = 0x808080;
    g.GrColor = 0xFF0000;
    g.QHL = 4;
    g.QHT = 2;
    g.QVL = 6;
    g.FloatType = 1;
    g.Min.SetFloat(-2.5f);
    g.Max.SetFloat(40.0f);
    g.Gradient = true;
    g.ParNum = 5;
    g.Period = 60;
    g.Kind = 1;
    g.Store = true;
    g.PenWidth = 2;
    g.FColor = 0xC0C0C0;
    g.EColor = 0x0000FF;
    g.ProgName = "Gr1";
    return g;
}

// Every text field gets a value its type would not default to (Visible and AutoSize false, Charset
// 204), so a key the reader skipped would show up as a mismatch.
TTextFields SampleText() {
    TTextFields t;
    t.Text = "Подъезд 1";
    t.Visible = false;
    t.Top = 30;
    t.Left = 40;
    t.Width = 120;
    t.Height = 25;
    t.Alignment = 2;
    t.Layout = 1;
    t.AutoSize = false;
    t.Transparent = true;
    t.WordWrap = true;
    t.Color = 0x00FFFF;
    t.FontColor = 0x800000;
    t.FontHeight = -16;
    t.FontName = "DejaVu Sans";
    t.FontSize = 12;
    t.Bold = true;
    t.Italic = false;
    t.Underline = true;
    t.StrikeOut = false;
    t.Charset = 204;
    t.Pitch = 2;
    t.ProgName = "Txt1";
    t.Action = 5;
    t.ActionParam = 7;
    t.Basic = "Prog\\run.bas";
    t.VideoTag = "Cam 1";
    return t;
}

// Adds two helpers to the map page fixture: one writes a single element to a file, and the other
// reads one section back through the test host.
class SectionTest : public MapPageTest {
protected:
    // Reads the keys (UTF-8 lines) as the section of that name on page 1.
    void ReadSection(std::string_view section, std::string_view keys, HWND owner = TestMapHost::Owner,
                     bool withHost = true) {
        // Each call rewrites the same file with one section header and the given keys, encoded as
        // Windows-1251 with CR LF by WriteMap.
        const std::string path = WriteMap("read.lmp", "[" + std::string(section) + "]\n" + std::string(keys));
        SAVELOADFILE file(path, SAVELOADFILE::ModeRead);
        file.Owner = owner;
        // The page the element is read for; it becomes MapIndex, and comparing it with Map.Current
        // decides Shown.
        file.PageIndex = 1;
        // Passing withHost as false leaves Host null, so tests can check that the reader then asks
        // nothing of the map.
        file.Host = withHost ? &Map : nullptr;
        file.Ini().CurrentSection = section;
        // The reader is chosen by the section name up to its first digit: "GRAPH7" gives "GRAPH".
        // Any prefix that is neither GRAPH nor TEXT goes to ReadPlugin.
        const std::string kind = std::string(section).substr(0, section.find_first_of("0123456789"));
        if (kind == "GRAPH")
            file.ReadGraph();
        else if (kind == "TEXT")
            file.ReadText();
        else
            file.ReadPlugin();
    }

    // What the writer makes of one element, as UTF-8 lines.
    template <class Write> std::string Written(Write&& write) {
        {
            // The inner scope ends the file's life before ReadMap opens it again.
            SAVELOADFILE file(Folder.File("written.lmp"), SAVELOADFILE::ModeWrite);
            // Starting at 7 makes the header end in 7, and each write must advance the counter by
            // exactly one, as checked next.
            file.SectionNumber = 7;
            write(file);
            EXPECT_EQ(file.SectionNumber, 8);
            EXPECT_TRUE(file.Close());
        }
        return ReadMap("written.lmp");
    }
};

} // namespace

TEST_F(SectionTest, GraphKeysInTheirOrder) {
    // Templates are written with spaces as underscores, and float axis ends with six decimals.
    const std::string expected = "[GRAPH7]\n"
                                 "TextType=График\n"
                                 "Name=Дуплекс 1\n"
                                 "Type=256\n"
                                 "Top=20\n"
                                 "Left=10\n"
                                 "Width=300\n"
                                 "Height=120\n"
                                 "Template=%5.1f_°C\n"
                                 "ParName=Температура\n"
                                 "BColor=16777215\n"
                                 "AColor=0\n"
                                 "GColor=255\n"
                                 "TColor=-16777201\n"
                                 "TBColor=65280\n"
                                 "TFColor=8421504\n"
                                 "GrColor=16711680\n"
                                 "QHL=4\n"
                                 "QHT=2\n"
                                 "QVL=6\n"
                                 "FloatType=1\n"
                                 "Min=-2.500000\n"
                                 "Max=40.000000\n"
                                 "Gradient=1\n"
                                 "ParNum=5\n"
                                 "Period=60\n"
                                 "Kind=1\n"
                                 "Store=1\n"
                                 "PenWidth=2\n"
                                 "FColor=12632256\n"
                                 "EColor=255\n"
                                 "ProgName=Gr1\n";
    EXPECT_EQ(Written([](SAVELOADFILE& f) { f.WriteGraph(SampleGraph()); }), expected);

    // Integer data: the axis ends are written as integers.
    TGraphFields ints = SampleGraph();
    // With FloatType 0 the Min and Max values are written as integers, so -20 and 100 carry no
    // decimals.
    ints.FloatType = 0;
    ints.Min.SetInt(-20);
    ints.Max.SetInt(100);
    const std::string text = Written([&](SAVELOADFILE& f) { f.WriteGraph(ints); });
    EXPECT_NE(text.find("\nFloatType=0\nMin=-20\nMax=100\n"), std::string::npos) << text;

    // What was written reads back as it was, on the current page shown.
    Map.Current = 1;
    // The expected text minus its header line, because ReadSection writes its own header.
    ReadSection("GRAPH7", expected.substr(expected.find('\n') + 1));
    ASSERT_EQ(Map.Graphs.size(), 1u);
    TGraphFields back = SampleGraph();
    // MapIndex comes from the file's PageIndex 1, and Shown is true because page 1 is the current
    // one.
    back.MapIndex = 1;
    back.Shown = true;
    EXPECT_EQ(Map.Graphs[0], back);
}

TEST_F(SectionTest, GraphTemplateAndAxisEnds) {
    struct Row {
        std::string Keys;
        std::string Template;
        std::int32_t FloatType;
        float MinFloat;
        std::int32_t MinInt;
    };
    const std::string long40 = std::string(40, 'x');
    // Row 1: an empty Template reads as "%f". Row 2: underscores turn back into spaces, and Min is
    // parsed as an integer because FloatType is 0 (-2.500000 gives -2). Row 3: a missing Template
    // also gives "%f", and any nonzero FloatType reads Min as a float. Row 4: Template is cut to
    // 31 characters. Row 5: "_b_" after 30 a's becomes a space and is then cut at 31.
    const Row rows[] = {
        {"Template=\nFloatType=1\nMin=-2.500000", "%f", 1, -2.5f, 0},
        {"Template=%5.1f_°C\nFloatType=0\nMin=-2.500000", "%5.1f °C", 0, 0, -2},
        {"FloatType=7\nMin=1e3", "%f", 7, 1000.0f, 0},
        {"Template=" + long40 + "\nMin=12", std::string(31, 'x'), 0, 0, 12},
        {"Template=" + std::string(30, 'a') + "_b_", std::string(30, 'a') + " ", 0, 0, 0},
    };
    for (const Row& row : rows) {
        Map.Graphs.clear();
        ReadSection("GRAPH0", row.Keys);
        ASSERT_EQ(Map.Graphs.size(), 1u) << row.Keys;
        const TGraphFields& g = Map.Graphs[0];
        EXPECT_EQ(g.Template, row.Template) << row.Keys;
        EXPECT_EQ(g.FloatType, row.FloatType) << row.Keys;
        // The axis end is stored as a float or an integer depending on FloatType, so only the
        // matching accessor is checked.
        if (row.FloatType != 0) {
            EXPECT_EQ(g.Min.Float(), row.MinFloat) << row.Keys;
        } else {
            EXPECT_EQ(g.Min.Int(), row.MinInt) << row.Keys;
        }
    }
    // Texts are cut to their fields; the Type key is not looked at.
    Map.Graphs.clear();
    // Type=999 must not stop the graph from being made. The three names are cut to 63, 127 and 31
    // characters.
    ReadSection("GRAPH0", "Type=999\nName=" + std::string(70, 'n') + "\nParName=" + std::string(130, 'p') +
                              "\nProgName=" + std::string(40, 'g'));
    ASSERT_EQ(Map.Graphs.size(), 1u);
    EXPECT_EQ(Map.Graphs[0].Name, std::string(63, 'n'));
    EXPECT_EQ(Map.Graphs[0].ParName, std::string(127, 'p'));
    EXPECT_EQ(Map.Graphs[0].ProgName, std::string(31, 'g'));
}

TEST_F(SectionTest, TextKeysInTheirOrder) {
    // Texts carry Type 257, where graphs carry 256, and write Name right after Type.
    const std::string expected = "[TEXT7]\n"
                                 "TextType=Текст\n"
                                 "Type=257\n"
                                 "Name=Подъезд 1\n"
                                 "Visible=0\n"
                                 "Top=30\n"
                                 "Left=40\n"
                                 "Width=120\n"
                                 "Height=25\n"
                                 "Alignment=2\n"
                                 "Layout=1\n"
                                 "AutoSize=0\n"
                                 "Transparent=1\n"
                                 "WordWrap=1\n"
                                 "Color=65535\n"
                                 "FontColor=8388608\n"
                                 "FontHeight=-16\n"
                                 "FontName=DejaVu Sans\n"
                                 "FontSize=12\n"
                                 "Bold=1\n"
                                 "Italic=0\n"
                                 "Underline=1\n"
                                 "StrikeOut=0\n"
                                 "Charset=204\n"
                                 "Pitch=2\n"
                                 "ProgName=Txt1\n"
                                 "Action=5\n"
                                 "ActionParam=7\n"
                                 "Basic=Prog\\run.bas\n"
                                 "VideoTag=Cam 1\n";
    EXPECT_EQ(Written([](SAVELOADFILE& f) { f.WriteText(SampleText()); }), expected);

    // Read for page 1 while page 0 is current: made, but hidden.
    ReadSection("TEXT7", expected.substr(expected.find('\n') + 1));
    ASSERT_EQ(Map.Texts.size(), 1u);
    TTextFields back = SampleText();
    // The element belongs to page 1 while page 0 is current, so it is made with Shown false.
    back.MapIndex = 1;
    back.Shown = false;
    EXPECT_EQ(Map.Texts[0], back);
}

TEST_F(SectionTest, TextTypeFontAndStyles) {
    // Only Type 257 (as a 16-bit number) makes a text.
    for (const std::string type : {"256", "", "258", "-257"}) {
        // Neither a missing Type nor a negative one counts as 257.
        ReadSection("TEXT0", "Type=" + type + "\nName=x");
        EXPECT_TRUE(Map.Texts.empty()) << type;
    }
    // 65793 is 65536 + 257; only its low 16 bits are compared, so it still makes a text.
    ReadSection("TEXT0", "Type=65793\nName=x");
    EXPECT_EQ(Map.Texts.size(), 1u);

    // Height and size both come through; the size is applied last, at the window. Styles that are 0 or
    // missing are cleared, whatever the default font had.
    Map.Texts.clear();
    // Charset 460 keeps only its low byte, 460 - 256 = 204. Basic is cut to 127 characters.
    ReadSection("TEXT0", "Type=257\nName=Котельная\nFontHeight=-16\nFontName=Tahoma\nFontSize=12\nBold=0\n"
                         "Charset=460\nBasic=" +
                             std::string(130, 'b'));
    ASSERT_EQ(Map.Texts.size(), 1u);
    const TTextFields& t = Map.Texts[0];
    EXPECT_EQ(t.Text, "Котельная");
    EXPECT_EQ(t.FontHeight, -16);
    EXPECT_EQ(t.FontSize, 12);
    EXPECT_FALSE(t.Bold);
    EXPECT_FALSE(t.Italic);
    // Visible and AutoSize are missing from these keys and read as false.
    EXPECT_FALSE(t.Visible);
    EXPECT_FALSE(t.AutoSize);
    EXPECT_EQ(t.Charset, 204); // narrowed to its byte
    EXPECT_EQ(t.Basic, std::string(127, 'b'));
}

TEST_F(SectionTest, NothingIsMadeWithoutOwnerOrHost) {
    LoadSamplePlugin();
    const std::pair<std::string, std::string> sections[] = {
        {"GRAPH0", "Name=x"}, {"TEXT0", "Type=257\nName=x"}, {"PLUGIN0", "Type=258\nName=Кнопка"}};
    for (const auto& [section, keys] : sections) {
        // First with owner 0, then with the right owner but no host; neither may reach the map.
        ReadSection(section, keys, 0);
        ReadSection(section, keys, TestMapHost::Owner, false);
    }
    EXPECT_TRUE(Map.Made.empty());
    // With owner and host both present, each section makes exactly one element, in read order.
    for (const auto& [section, keys] : sections)
        ReadSection(section, keys);
    // The section's ProgName, empty here, replaces the generated one.
    EXPECT_EQ(Map.Made, (std::vector<std::string>{"graph x", "text x", "plugin "}));
}

TEST_F(SectionTest, PluginObjectKeysAndItsOwn) {
    LoadSamplePlugin();
    // The host gives the new object a program name that does not clash with those already in
    // Map.PluginObjects.
    auto object = Map.CreatePluginObject(0, 0, 0, 0);
    ASSERT_TRUE(object);
    object->SetUserName("Кнопка света");
    object->SetProgName("Svet");
    object->SetClickProgName("Prog\\svet.bas");
    PLUGINOBJECT& f = *object->Object();
    f.Left = 110;
    f.Top = 220;
    f.Width = 33;
    f.Height = 44;
    // Property 0 of the test plug-in is written under the key Color. Caption is not set here, and
    // "Пуск" is what the object already held.
    PLUGINPROPERTY& color = *PlugObjGetProperty(object.get(), 0);
    color.Integer = 1234;
    const std::string expected = "[PLUGIN7]\n"
                                 "TextType=Плагин\n"
                                 "Type=258\n"
                                 "Name=Кнопка\n"
                                 "UserName=Кнопка света\n"
                                 "ProgName=Svet\n"
                                 "ClickProgName=Prog\\svet.bas\n"
                                 "Left=110\n"
                                 "Top=220\n"
                                 "Width=33\n"
                                 "Height=44\n"
                                 "Color=1234\n"
                                 "Caption=Пуск\n";
    EXPECT_EQ(Written([&](SAVELOADFILE& file) { file.WritePlugin(*object); }), expected);
    // The object was never handed to Map, so the test must release it itself.
    PlugObjDone(object.get());

    // Read back: the program's keys, the page, and the plug-in's own keys; the name wins over the
    // generated one. The plug-in's display name is found without regard to case.
    std::string keys = expected.substr(expected.find('\n') + 1);
    const std::string name = "Name=Кнопка\n", colour = "Color=1234\n";
    // A name in a different case checks the case-blind lookup of the plug-in.
    keys.replace(keys.find(name), name.size(), "Name=кНОПКА\n");
    // Changing the colour in the file proves the value 77 on the new object came from the file,
    // not from a default.
    keys.replace(keys.find(colour), colour.size(), "Color=77\n");
    ReadSection("PLUGIN7", keys);
    ASSERT_EQ(Map.PluginObjects.size(), 1u);
    TPluginObject& back = *Map.PluginObjects[0];
    // The object must be bound to the single loaded plug-in.
    EXPECT_EQ(back.Plugin(), Plugins.Get(0));
    EXPECT_EQ(back.GetUserName(), "Кнопка света");
    EXPECT_EQ(back.GetProgName(), "Svet");
    EXPECT_EQ(back.GetClickProgName(), "Prog\\svet.bas");
    const PLUGINOBJECT& b = *back.Object();
    EXPECT_EQ(b.Left, 110);
    EXPECT_EQ(b.Top, 220);
    EXPECT_EQ(b.Width, 33);
    EXPECT_EQ(b.Height, 44);
    // The object's page is the file's PageIndex.
    EXPECT_EQ(b.MapIndex, 1);
    EXPECT_EQ(PlugObjGetProperty(&back, 0)->Integer, 77);
}

TEST_F(SectionTest, PluginSectionsThatAreSkipped) {
    LoadSamplePlugin();
    // Another Type, and a plug-in that is not loaded (its keys are not read by anyone).
    ReadSection("PLUGIN0", "Type=257\nName=Кнопка");
    ReadSection("PLUGIN0", "Name=Кнопка");
    ReadSection("PLUGIN0", "Type=258\nName=Лампа\nColor=5");
    ReadSection("PLUGIN0", "Type=258\nName=");
    EXPECT_TRUE(Map.PluginObjects.empty());

    // Nothing is made once the plug-in is unloaded.
    Plugins.Clear();
    // The name matches the earlier test, but with the list emptied no plug-in is found.
    ReadSection("PLUGIN0", "Type=258\nName=Кнопка");
    EXPECT_TRUE(Map.PluginObjects.empty());
}
