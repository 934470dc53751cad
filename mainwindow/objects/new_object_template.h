#pragma once
// The default values a new map object is built from: reset and filled anew for every object created.
#include <array>
#include <cstdint>
#include <string>

struct TNewObjectTemplate {
    std::string Name;
    std::int32_t Top = 0;
    std::int32_t Left = 0;
    std::uint8_t Adr = 0, PulseWidth = 0, Porog = 0, Attem = 0;
    std::uint8_t Kind = 0;
    std::uint32_t Attrib = 0;
    std::uint8_t UseX = 0, UsePIN = 0, Luch = 0;
    std::int32_t MicVolume = 0, AuxVolume = 0, MicVolumeMO = 0, AuxVolumeMO = 0;
    std::int8_t Displacement = 0, DisplacementY = 0; // caption offset from the picture
    std::uint8_t Sound = 0, LogUB = 0, LogUKSL = 0, ParamStandart = 0;
    std::string Template;
    std::string VoiceFile;
    // The kind bytes, by the kinds that use them.
    std::uint8_t OhranaNum = 0, Delay = 0, IsLift = 0;           // kinds 2 and 16
    std::uint8_t MP = 0, CheckFaza = 0, FazaNum = 0, UprNum = 0; // kinds 4 and 20
    std::uint8_t Podval = 0;                                     // kind 5
    std::uint8_t TempNum = 0, ParNum = 0, OnlyPositive = 0;      // kinds 1, 9, 10
    std::uint8_t State = 0, Link = 0, AutoOff = 0;               // kind 11
    std::uint8_t Device = 0, OprosTime = 0;                      // kind 12
    std::int32_t DeviceId = 0;                                   // kind 12 "Id"
    std::uint8_t Zona = 0, ZonaType = 0, SpeakOpros = 0;         // kind 14
    std::uint8_t TMNumber = 0, TMOhr = 0, CntTime = 0;           // kind 21
    std::uint8_t BytesCnt = 0, BitNum = 0, PAdr = 0;             // kind 3
    std::array<std::uint8_t, 8> Ctrl{};                          // kinds 8 and 19
    std::int32_t Period = 0, TimeOut = 0;                        // kinds 17 and 18
    std::string IP;                                              // kinds 17 and 18
    // Lift blocks.
    std::uint8_t BzlType = 0, SerialType = 0, Adr485 = 0, K110 = 0, EngineIndex = 0;
    std::int8_t FloorCorr = 0;
    std::uint8_t JrnAlarm1 = 0, JrnAlarm2 = 0, JrnOpen = 0, JrnMove = 0;
    std::uint8_t KeyGroup = 0;
    std::uint16_t AlarmDelay1 = 0, AlarmDelay2 = 0;
    std::uint8_t CallShleif = 0, PniCtrl = 0, BiuAdr = 0;
    std::string SubName;
    std::string ImageListFile;
    std::string ProgName;
    float K = 0.0f; // divisor of an analog parameter
    std::string TextNorma, TextAlarm;
    std::uint16_t A3 = 0, A4 = 0;
    std::string ClickProgName, Tag, VideoTag;
};

// The common defaults at (left, top) with a fresh name ("Новый", "Новый 1", ...).
TNewObjectTemplate ResetNewObjectTemplate(std::int32_t left, std::int32_t top);
// Adds the kind's own defaults to the template (kind and Attrib are set by the caller).
void AddKindDefaults(TNewObjectTemplate& values, std::uint8_t kind);
// Kinds whose new objects get an empty name unless one is given.
bool KindStartsUnnamed(std::uint8_t kind);
