/*
 * Reads and writes a graph's look as keys of one INI section through TFastIniFile. Colours are
 * stored as signed 32-bit integers and read back through the same cast, so every 32-bit value
 * comes back unchanged. Loading starts from the graph's current values and overwrites only the
 * fields whose keys exist. It reads "Float" before Min and Max, so the limits are parsed in the
 * file's own number type.
 */
#include "mainwindow/dialogs/graph_look_file.h"

#include "core/ini/fast_ini_file.h"
#include "devicestate/point_hint_format.h"
#include "platform/codec.h"
#include "platform/file_replace.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr std::string_view Section = "Setup";

// The given value is the default when the key is missing; the int32 casts mirror the write, so
// 0xFFFFFFFF is written as -1 and read back as 0xFFFFFFFF.
std::uint32_t ReadColor(TIniSection& s, std::string_view key, std::uint32_t value) {
    return static_cast<std::uint32_t>(s.ReadInteger(key, static_cast<std::int32_t>(value)));
}

} // namespace

bool IsGraphValueTemplate(std::string_view pattern) {
    // "%1.2f" passes, while a text with no conversion fails.
    return CountTemplateConversions(pattern) == 1;
}

std::string GraphLookFileName(std::string_view parName) {
    std::string name(parName);
    // For example, "A.B:C" becomes "A_B_C".
    std::replace_if(
        name.begin(), name.end(), [](char c) { return c == '.' || c == ':'; }, '_');
    return name;
}

bool SaveGraphLook(const std::string& fileName, const TGraphFields& graph) {
    // Every key is written on every save, so a saved file holds the full look.
    TFastIniFile ini(fileName, true);
    TIniSection& s = *ini.AddSection(Section);
    const auto color = [&](std::string_view key, std::uint32_t value) {
        s.WriteInteger(key, static_cast<std::int32_t>(value));
    };
    s.WriteInteger("Height", graph.Height);
    s.WriteInteger("Width", graph.Width);
    s.WriteString("Template", graph.Template);
    s.WriteString("ParName", graph.ParName);
    s.WriteInteger("Period", graph.Period);
    color("BColor", graph.BColor);
    color("AColor", graph.AColor);
    color("GColor", graph.GColor);
    color("TColor", graph.TColor);
    color("TBColor", graph.TBColor);
    color("TFColor", graph.TFColor);
    color("GrColor", graph.GrColor);
    s.WriteInteger("QHL", graph.QHL);
    s.WriteInteger("QHT", graph.QHT);
    s.WriteInteger("QVL", graph.QVL);
    s.WriteInteger("Float", graph.FloatType);
    // Min and Max are written in the type that "Float" names, the same choice LoadGraphLook makes
    // when it reads them back.
    if (graph.FloatType != 0) {
        s.WriteFloat("Min", graph.Min.Float());
        s.WriteFloat("Max", graph.Max.Float());
    } else {
        s.WriteInteger("Min", graph.Min.Int());
        s.WriteInteger("Max", graph.Max.Int());
    }
    s.WriteBool("Gradient", graph.Gradient);
    s.WriteInteger("ParNum", graph.ParNum);
    s.WriteInteger("Kind", graph.Kind);
    s.WriteBool("Store", graph.Store);
    s.WriteInteger("PenWidth", graph.PenWidth);
    color("FillColor", graph.FColor);
    return ini.Save();
}

bool LoadGraphLook(const std::string& fileName, TGraphFields& graph) {
    // A missing or unreadable file returns false and leaves the graph untouched.
    if (!FileExists(fileName))
        return false;
    TFastIniFile ini(fileName);
    if (ini.Error())
        return false;
    TIniSection* found = ini.FindSection(Section);
    // A file without the section still counts as success and changes nothing.
    if (!found)
        return true;
    TIniSection& s = *found;
    graph.Height = s.ReadInteger("Height", graph.Height);
    graph.Width = s.ReadInteger("Width", graph.Width);
    if (s.ParamExists("Template")) {
        // The template is first cut to fit the field; a cut or otherwise unusable template is
        // dropped, and the old one stays.
        const std::string pattern =
            Utf8Truncate(s.ReadString("Template", ""), TGraphFields::TemplateSize - 1);
        if (IsGraphValueTemplate(pattern))
            graph.Template = pattern;
    }
    if (s.ParamExists("ParName"))
        graph.ParName = Utf8Truncate(s.ReadString("ParName", ""), TGraphFields::ParNameSize - 1);
    graph.Period = s.ReadInteger("Period", graph.Period);
    graph.BColor = ReadColor(s, "BColor", graph.BColor);
    graph.AColor = ReadColor(s, "AColor", graph.AColor);
    graph.GColor = ReadColor(s, "GColor", graph.GColor);
    graph.TColor = ReadColor(s, "TColor", graph.TColor);
    graph.TBColor = ReadColor(s, "TBColor", graph.TBColor);
    graph.TFColor = ReadColor(s, "TFColor", graph.TFColor);
    graph.GrColor = ReadColor(s, "GrColor", graph.GrColor);
    graph.QHL = s.ReadInteger("QHL", graph.QHL);
    graph.QHT = s.ReadInteger("QHT", graph.QHT);
    graph.QVL = s.ReadInteger("QVL", graph.QVL);
    graph.FloatType = s.ReadInteger("Float", graph.FloatType);
    // graph.FloatType here already holds the file's value when the file had "Float", and the
    // graph's own value otherwise.
    for (auto [key, limit] : {std::pair{"Min", &graph.Min}, std::pair{"Max", &graph.Max}}) {
        // A missing limit keeps both its value and its old type.
        if (!s.ParamExists(key))
            continue;
        if (graph.FloatType != 0)
            limit->SetFloat(static_cast<float>(s.ReadFloat(key, 0)));
        else
            limit->SetInt(s.ReadInteger(key, 0));
    }
    graph.Gradient = s.ReadBool("Gradient", graph.Gradient);
    graph.ParNum = s.ReadInteger("ParNum", graph.ParNum);
    graph.Kind = s.ReadInteger("Kind", graph.Kind);
    graph.Store = s.ReadBool("Store", graph.Store);
    graph.PenWidth = s.ReadInteger("PenWidth", graph.PenWidth);
    graph.FColor = ReadColor(s, "FillColor", graph.FColor);
    return true;
}
