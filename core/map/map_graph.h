#pragma once
// The fields of a map graph (a live trend of one parameter of a data source object) that the map page file
// stores, as plain values. The main window makes the graph widget from them and gives them back for saving.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>

// An end of the value axis: a float when the graph's data are floats, else an int32, in the same 32 bits.
struct TGraphLimit {
    std::uint32_t Bits = 0;

    float Float() const { return std::bit_cast<float>(Bits); }
    void SetFloat(float value) { Bits = std::bit_cast<std::uint32_t>(value); }
    std::int32_t Int() const { return static_cast<std::int32_t>(Bits); }
    void SetInt(std::int32_t value) { Bits = static_cast<std::uint32_t>(value); }
    bool operator==(const TGraphLimit&) const = default;
};

struct TGraphFields {
    // Field sizes of the texts, each holding one character less.
    static constexpr std::size_t NameSize = 64;
    static constexpr std::size_t TemplateSize = 32;
    static constexpr std::size_t ParNameSize = 128;
    static constexpr std::size_t ProgNameSize = 32;

    std::string Name; // the data source object
    std::int32_t Left = 10;
    std::int32_t Top = 10;
    std::int32_t Width = 150;
    std::int32_t Height = 100;
    std::string Template = "%1.2f"; // format of the shown value
    std::string ParName;            // parameter name shown on the graph
    std::uint32_t BColor = 0;       // background
    std::uint32_t AColor = 0;       // axes
    std::uint32_t GColor = 0;       // graph line
    std::uint32_t TColor = 0;       // text
    std::uint32_t TBColor = 0;      // text background
    std::uint32_t TFColor = 0;      // text frame
    std::uint32_t GrColor = 0;      // gradient fill
    std::int32_t QHL = 0;           // horizontal axis lines
    std::int32_t QHT = 0;           // captions of the horizontal lines
    std::int32_t QVL = 0;           // vertical axis lines
    std::int32_t FloatType = 0;     // 0 integer data, otherwise float
    TGraphLimit Min;
    TGraphLimit Max;
    bool Gradient = false;
    std::int32_t ParNum = 0;   // parameter number on the data source
    std::int32_t Period = 600; // sampling period, seconds
    std::int32_t Kind = 0;     // 0 line, 1 filled below
    bool Store = false;        // keep the history in the parameter's file
    std::int32_t PenWidth = 0;
    std::uint32_t FColor = 0; // fill
    std::uint32_t EColor = 0; // erroneous data
    std::string ProgName;

    std::int32_t MapIndex = 0; // page that shows the graph
    bool Shown = false;        // made visible: its page is the current one

    bool operator==(const TGraphFields&) const = default;
};
