#pragma once
// What the map painter draws for a record besides its caption: the picture of its list, the intercom
// marker, the sound-off and the local-talk icons. Worked out here so that the painter only draws.
#include <cstdint>
#include <optional>

class TGraphPoint;

// Colours are Windows values 0x00BBGGRR.
inline constexpr std::uint32_t MarkerRed = 0x0000FF;
inline constexpr std::uint32_t MarkerGreen = 0x00FF00;
inline constexpr std::uint32_t MarkerYellow = 0x00FFFF;

struct TPictureState {
    std::int32_t Picture = -1;                // index into the record's picture list; -1 draws nothing
    std::optional<std::uint32_t> PanelMarker; // 8 x 8 square at the top left corner
    bool SoundOff = false;                    // icon at the top right corner
    bool LocalTalk = false;                   // icon in the middle
};

// Reads the settings ShowTK, ShowGoodTK and TestDB.
TPictureState PointPictureState(const TGraphPoint& p);
