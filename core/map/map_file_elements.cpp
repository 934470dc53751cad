// GRAPH, TEXT and PLUGIN sections: the map's graphs, free texts and plug-in objects.
#include "core/map/map_file.h"
#include "core/map/map_file_keys.h"
#include "core/plugins/plugins.h"
#include "platform/codec.h"

#include <cstdint>
#include <string>

namespace {

// GRAPH, TEXT and PLUGIN sections store a Type above 255, which ReadObject refuses, so none of
// them reads back as a device record. ReadText and ReadPlugin compare the stored Type with their
// own through U16; ReadGraph reads no Type at all.
constexpr std::int32_t GraphType = 256;
constexpr std::uint16_t TextType = 257;
constexpr std::uint16_t PluginType = 258;

constexpr std::size_t ReadTemplateChars = 63; // a stored template is cut to this before its blanks return

// Cuts the key's text through Utf8Truncate to one less than the field's size; a field size of 32
// passes a limit of 31.
std::string ReadCut(MapSectionReader& in, std::string_view key, std::size_t fieldSize) {
    return Utf8Truncate(in.Text(key), fieldSize - 1);
}

// The float flag picks the form on both sides. The reader gets it from FloatType, so FloatType
// must be stored and read before Min and Max.
void WriteLimit(MapSectionWriter& out, std::string_view key, const TGraphLimit& limit, bool isFloat) {
    if (isFloat)
        out.Float(key, limit.Float());
    else
        out.I32(key, limit.Int());
}

TGraphLimit ReadLimit(MapSectionReader& in, std::string_view key, bool isFloat) {
    TGraphLimit limit;
    if (isFloat)
        limit.SetFloat(in.Float(key));
    else
        limit.SetInt(in.I32(key));
    return limit;
}

} // namespace

// Returning null makes ReadPlugin stop before it reads any key of the object.
std::unique_ptr<TPluginObject> TMapFileHost::CreatePluginObject(int, std::int32_t, std::int32_t,
                                                                std::int32_t) {
    return nullptr;
}

// Hands the object to PlugObjDone; the unique_ptr still owns it, so the object is destroyed when
// this call returns.
void TMapFileHost::AddPluginObject(std::unique_ptr<TPluginObject> object) {
    PlugObjDone(object.get());
}

// The current section is set before the writer is made. The running number advances for every
// kind, so OBJECT3 is followed by GRAPH4, not GRAPH0. TextType is a label only; no reader here
// reads it.
void SAVELOADFILE::WriteGraph(const TGraphFields& graph) {
    Ini_->CurrentSection = SectionName("GRAPH", SectionNumber++);
    MapSectionWriter out(SectionForWrite(Ini_->CurrentSection));
    out.Text("TextType", "График");
    out.Text("Name", graph.Name);
    out.I32("Type", GraphType);
    out.I32("Top", graph.Top);
    out.I32("Left", graph.Left);
    out.I32("Width", graph.Width);
    out.I32("Height", graph.Height);
    // Blanks in the template are stored as underscores; ReadGraph turns them back.
    out.Text("Template", TemplateToFile(graph.Template));
    out.Text("ParName", graph.ParName);
    out.Word("BColor", graph.BColor);
    out.Word("AColor", graph.AColor);
    out.Word("GColor", graph.GColor);
    out.Word("TColor", graph.TColor);
    out.Word("TBColor", graph.TBColor);
    out.Word("TFColor", graph.TFColor);
    out.Word("GrColor", graph.GrColor);
    out.I32("QHL", graph.QHL);
    out.I32("QHT", graph.QHT);
    out.I32("QVL", graph.QVL);
    out.I32("FloatType", graph.FloatType);
    WriteLimit(out, "Min", graph.Min, graph.FloatType != 0);
    WriteLimit(out, "Max", graph.Max, graph.FloatType != 0);
    out.Bool("Gradient", graph.Gradient);
    out.I32("ParNum", graph.ParNum);
    out.I32("Period", graph.Period);
    out.I32("Kind", graph.Kind);
    out.Bool("Store", graph.Store);
    out.I32("PenWidth", graph.PenWidth);
    out.Word("FColor", graph.FColor);
    out.Word("EColor", graph.EColor);
    out.Text("ProgName", graph.ProgName);
}

void SAVELOADFILE::WriteText(const TTextFields& text) {
    Ini_->CurrentSection = SectionName("TEXT", SectionNumber++);
    MapSectionWriter out(SectionForWrite(Ini_->CurrentSection));
    out.Text("TextType", "Текст");
    out.I32("Type", TextType);
    out.Text("Name", text.Text);
    out.Bool("Visible", text.Visible);
    out.I32("Top", text.Top);
    out.I32("Left", text.Left);
    out.I32("Width", text.Width);
    out.I32("Height", text.Height);
    out.I32("Alignment", text.Alignment);
    out.I32("Layout", text.Layout);
    out.Bool("AutoSize", text.AutoSize);
    out.Bool("Transparent", text.Transparent);
    out.Bool("WordWrap", text.WordWrap);
    out.Word("Color", text.Color);
    out.Word("FontColor", text.FontColor);
    out.I32("FontHeight", text.FontHeight);
    out.Text("FontName", text.FontName);
    out.I32("FontSize", text.FontSize);
    out.Bool("Bold", text.Bold);
    out.Bool("Italic", text.Italic);
    out.Bool("Underline", text.Underline);
    out.Bool("StrikeOut", text.StrikeOut);
    out.U8("Charset", text.Charset);
    out.I32("Pitch", text.Pitch);
    out.Text("ProgName", text.ProgName);
    out.I32("Action", text.Action);
    out.I32("ActionParam", text.ActionParam);
    out.Text("Basic", text.Basic);
    out.Text("VideoTag", text.VideoTag);
}

void SAVELOADFILE::WritePlugin(TPluginObject& object) {
    Ini_->CurrentSection = SectionName("PLUGIN", SectionNumber++);
    MapSectionWriter out(SectionForWrite(Ini_->CurrentSection));
    const PLUGINOBJECT& fields = *object.Object();
    out.Text("TextType", "Плагин");
    out.I32("Type", PluginType);
    // An object without a plug-in stores an empty Name.
    out.Text("Name", object.Plugin() ? object.Plugin()->Name() : std::string());
    out.Text("UserName", object.GetUserName());
    out.Text("ProgName", object.GetProgName());
    out.Text("ClickProgName", object.GetClickProgName());
    out.I32("Left", fields.Left);
    out.I32("Top", fields.Top);
    out.I32("Width", fields.Width);
    out.I32("Height", fields.Height);
    // The plug-in's own keys follow in the same section.
    PlugObjSave(&object, *Ini_);
}

void SAVELOADFILE::ReadGraph() {
    if (Owner == 0 || !Host)
        return;
    // A missing section reads every key as 0 or empty, so a graph is still made: zero size, empty
    // names and the template %f.
    MapSectionReader in(FindSection(Ini_->CurrentSection));
    TGraphFields graph;
    graph.Name = ReadCut(in, "Name", TGraphFields::NameSize);
    graph.Top = in.I32("Top");
    graph.Left = in.I32("Left");
    graph.Width = in.I32("Width");
    graph.Height = in.I32("Height");
    // The stored template is cut to 63 first, and an empty one becomes %f. Then underscores turn
    // back into blanks, and the result is cut again to the field size less one.
    std::string format = Utf8Truncate(in.Text("Template"), ReadTemplateChars);
    if (format.empty())
        format = "%f";
    graph.Template = Utf8Truncate(TemplateFromFile(format), TGraphFields::TemplateSize - 1);
    graph.ParName = ReadCut(in, "ParName", TGraphFields::ParNameSize);
    graph.BColor = in.Word("BColor");
    graph.AColor = in.Word("AColor");
    graph.GColor = in.Word("GColor");
    graph.TColor = in.Word("TColor");
    graph.TBColor = in.Word("TBColor");
    graph.TFColor = in.Word("TFColor");
    graph.GrColor = in.Word("GrColor");
    graph.QHL = in.I32("QHL");
    graph.QHT = in.I32("QHT");
    graph.QVL = in.I32("QVL");
    // Read before Min and Max, whose form depends on it.
    graph.FloatType = in.I32("FloatType");
    graph.Min = ReadLimit(in, "Min", graph.FloatType != 0);
    graph.Max = ReadLimit(in, "Max", graph.FloatType != 0);
    graph.Gradient = in.Bool("Gradient") != 0;
    graph.ParNum = in.I32("ParNum");
    graph.Period = in.I32("Period");
    graph.Kind = in.I32("Kind");
    graph.Store = in.Bool("Store") != 0;
    graph.PenWidth = in.I32("PenWidth");
    graph.FColor = in.Word("FColor");
    graph.EColor = in.Word("EColor");
    graph.ProgName = ReadCut(in, "ProgName", TGraphFields::ProgNameSize);
    // The graph belongs to the page being read. It is shown only when that page is the host's
    // current one: PageIndex 2 while page 0 is shown gives a hidden graph.
    graph.MapIndex = PageIndex;
    graph.Shown = PageIndex == Host->CurrentPageIndex();
    Host->CreateGraph(graph);
}

void SAVELOADFILE::ReadText() {
    if (Owner == 0 || !Host)
        return;
    MapSectionReader in(FindSection(Ini_->CurrentSection));
    // A missing Type reads 0, so such a section is skipped.
    if (in.U16("Type") != TextType)
        return;
    TTextFields text;
    // The text and its font name are taken whole; only ProgName, Basic and VideoTag are cut to
    // their field sizes.
    text.Text = in.Text("Name");
    text.Visible = in.Bool("Visible") != 0;
    text.Top = in.I32("Top");
    text.Left = in.I32("Left");
    text.Width = in.I32("Width");
    text.Height = in.I32("Height");
    text.Alignment = in.I32("Alignment");
    text.Layout = in.I32("Layout");
    text.AutoSize = in.Bool("AutoSize") != 0;
    text.Transparent = in.Bool("Transparent") != 0;
    text.WordWrap = in.Bool("WordWrap") != 0;
    text.Color = in.Word("Color");
    text.FontColor = in.Word("FontColor");
    text.FontHeight = in.I32("FontHeight");
    text.FontName = in.Text("FontName");
    text.FontSize = in.I32("FontSize");
    text.Bold = in.Bool("Bold") != 0;
    text.Italic = in.Bool("Italic") != 0;
    text.Underline = in.Bool("Underline") != 0;
    text.StrikeOut = in.Bool("StrikeOut") != 0;
    text.Charset = in.U8("Charset");
    text.Pitch = in.I32("Pitch");
    text.ProgName = ReadCut(in, "ProgName", TTextFields::ProgNameSize);
    text.Action = in.I32("Action");
    text.ActionParam = in.I32("ActionParam");
    text.Basic = ReadCut(in, "Basic", TTextFields::BasicSize);
    text.VideoTag = ReadCut(in, "VideoTag", TTextFields::VideoTagSize);
    text.MapIndex = PageIndex;
    text.Shown = PageIndex == Host->CurrentPageIndex();
    Host->CreateMapText(text);
}

void SAVELOADFILE::ReadPlugin() {
    if (Owner == 0 || !Host)
        return;
    MapSectionReader in(FindSection(Ini_->CurrentSection));
    if (in.U16("Type") != PluginType)
        return;
    // The plug-in is found by its stored name, cut to the plug-in name size less one. A negative
    // index means no loaded plug-in bears that name.
    const int plugin = Plugins.IndexOf(ReadCut(in, "Name", AVPLUGIN::NameSize));
    if (plugin < 0)
        return;
    // The object is made at (0, 0) and gets its stored position only after the host has made it.
    std::unique_ptr<TPluginObject> object = Host->CreatePluginObject(plugin, 0, 0, PageIndex);
    if (!object)
        return;
    object->SetUserName(in.Text("UserName"));
    object->SetProgName(in.Text("ProgName"));
    object->SetClickProgName(in.Text("ClickProgName"));
    PLUGINOBJECT& fields = *object->Object();
    fields.Left = in.I32("Left");
    fields.Top = in.I32("Top");
    fields.Width = in.I32("Width");
    fields.Height = in.I32("Height");
    // The plug-in reads its own keys from the engine's current section, which is still this one,
    // after the program's keys are set.
    PlugObjLoad(object.get(), *Ini_);
    // MapIndex is set after PlugObjLoad, so the page being read replaces whatever that call leaves
    // in it.
    fields.MapIndex = PageIndex;
    Host->AddPluginObject(std::move(object));
}
