#pragma once
// The device record: one field device of any kind and its point on one map page.
//
// Records live in PointList as shared pointers and are shared by the map, the polling threads, the
// ping thread and the windows. Plain fields are SharedValue (atomic) so that a polling thread may write
// the live ones while another thread reads; bit words (NewState, HandledState, Attrib, PendingReads)
// change only by fetch_or / fetch_and. Texts, owned strings and owned records are behind small locks and
// are read as copies. References to other records are weak and answer only valid records.
#include "core/record/ablift.h"
#include "core/record/kind_area.h"
#include "core/record/point_bits.h"
#include "core/record/shared_value.h"
#include "platform/window_messages.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class GraphPointList;
struct THintContext; // core/point_hint.h
class TImageList;    // picture list of the map window
class TUDP;          // status socket of a kind-18 block

// Run-unique number of a record; never reused in a run, 0 = none.
using TPointId = std::uint32_t;

// The plain fields of a record, copied member by member.
struct TGraphPointValues {
    SharedValue<const TImageList*> Images; // shared picture list, not owned
    SharedValue<std::int32_t> PictureIndex;
    SharedValue<HWND> Owner; // window that draws the object and gets its change messages; 0 = none
    SharedValue<std::uint8_t> CaptionShown;
    SharedValue<std::uint8_t> CaptionTransparent;
    SharedValue<std::uint32_t> CaptionColor;
    SharedValue<std::uint8_t> CaptionFrame;
    SharedValue<std::int8_t> Displacement;  // key "Displacement"
    SharedValue<std::int8_t> DisplacementY; // key "DisplacementY"
    SharedValue<std::uint8_t> Luch;         // key "Luch": zero-based line index
    SharedValue<std::uint8_t> Adr;          // key "Adr"
    SharedValue<std::uint8_t> PulseWidth;   // key "PulseWidth"
    SharedValue<std::uint8_t> Porog;        // key "Porog"
    SharedValue<std::uint8_t> Attem;        // key "Attem"
    SharedValue<std::uint8_t> Type;         // key "Type": device kind 0..23
    SharedValue<std::uint32_t> Attrib;      // key "Attrib": option bits
    SharedValue<std::uint32_t> Magic;       // validity tag; 0 once removed or destroyed
    SharedValue<std::uint8_t> UseX;         // key "UseX"
    SharedValue<std::int32_t> Temperature;  // degrees Celsius, -128 = no value
    SharedValue<std::uint8_t> TempJumpCount;
    SharedValue<std::uint8_t> DerivedInput;
    SharedValue<std::uint32_t> HandledState; // state as last handled by the main window
    SharedValue<std::uint32_t> NewState;     // state as last seen by the poll
    SharedValue<std::uint32_t> PollHistory;  // one bit per poll, newest in bit 0
    SharedValue<std::uint32_t> AnswerHistory;
    SharedValue<std::uint32_t> LiftAnswerHistory;
    SharedValue<std::int32_t> MicVolume;    // key "MicVolume"
    SharedValue<std::int32_t> AuxVolume;    // key "AuxVolume"
    SharedValue<std::int32_t> MicVolumeMO;  // key "MicVolumeMO"
    SharedValue<std::int32_t> AuxVolumeMO;  // key "AuxVolumeMO"
    SharedValue<std::uint8_t> UsePIN;       // key "UsePIN"
    SharedValue<std::uint16_t> AlarmDelay1; // key "AlarmDelay1"
    SharedValue<std::uint16_t> AlarmDelay2; // key "AlarmDelay2"
    SharedValue<std::uint16_t> AlarmDelayCount1;
    SharedValue<std::uint16_t> AlarmDelayCount2;
    SharedValue<std::uint8_t> Panel1Level; // dB, 255 = not measured
    SharedValue<std::uint8_t> Panel2Level;
    SharedValue<std::uint8_t> CallShleif;       // key "CallShleif"
    SharedValue<std::uint8_t> PniCtrl;          // key "PniCtrl"
    SharedValue<std::uint8_t> QemAdr;           // key "QemAdr"
    SharedValue<std::uint8_t> FirmwareVersion;  // 0 = not read yet
    SharedValue<std::uint8_t> OpenReleFunction; // key "OpenReleFunction"
    SharedValue<std::uint8_t> Sound;            // key "Sound"
    SharedValue<std::uint8_t> LogUB;            // key "LogUB"
    SharedValue<std::uint8_t> LogUKSL;          // key "LogUKSL"
    SharedValue<std::int32_t> LastMoveTime;     // seconds since 1970
    SharedValue<std::uint8_t> DoorOpenCount;
    // Optional reads still to be made by the lift-controller poll: the first and the second byte.
    std::array<SharedValue<std::uint8_t>, 2> PendingReads;
    SharedValue<std::int32_t> Top;            // key "Top"
    SharedValue<std::int32_t> Left;           // key "Left"
    SharedValue<std::int32_t> MapIndex;       // map page that shows the object
    SharedValue<std::uint16_t> A3;            // key "A3"
    SharedValue<std::uint16_t> A4;            // key "A4"
    SharedValue<std::uint32_t> ReportedValue; // last value reported to the monitoring link
    SharedValue<std::uint8_t> ModelCode;      // identification byte of the block, 0 = not read
};

class TGraphPoint : public TGraphPointValues {
public:
    static constexpr std::uint32_t ValidMagic = 0xF0A55A0F;
    static constexpr std::uint32_t NewAttrib = AttribBit::Shown | AttribBit::SwitchedOff;
    static constexpr std::uint32_t NoReportedValue = 0xBF800000; // the bits of the float -1.0
    static constexpr std::int32_t NoTemperature = -128;
    // Field sizes of the texts, each holding one character less.
    static constexpr std::size_t NameSize = 64;
    static constexpr std::size_t HintSize = 256;
    static constexpr std::size_t SubNameSize = 64;
    static constexpr std::size_t TemplateSize = 64;
    static constexpr std::size_t ImageListFileSize = 128;
    static constexpr std::size_t VoiceFileSize = 256;
    static constexpr std::size_t ProgNameSize = 32;
    static constexpr std::size_t CaptionTextSize = 64;
    static constexpr std::size_t StateTextSize = 32; // TextNorma, TextAlarm
    static constexpr std::size_t SerialBufferSize = 256;

    // A new record: kind 0, switched off and shown, no state.
    TGraphPoint(HWND owner, std::int32_t left, std::int32_t mapIndex, std::string_view name,
                std::int32_t top);
    // A pasted copy of the source at a new place under a new name: the configuration and kind data of
    // the source with its live state cleared, its own tables and a new Id; the owner stays the source's.
    TGraphPoint(const TGraphPoint& source, std::int32_t left, std::int32_t mapIndex, std::string_view name,
                std::int32_t top);
    ~TGraphPoint();
    TGraphPoint(const TGraphPoint&) = delete;
    TGraphPoint& operator=(const TGraphPoint&) = delete;

    const TPointId Id;
    TKindArea KindArea;

    // Texts, cut by characters to their field size less one. Setters store only a changed text.
    std::string GetName() const;
    void SetName(std::string_view text); // also refreshes the caption
    std::string GetHint() const;
    void SetHint(std::string_view text);
    std::string GetSubName() const;
    void SetSubName(std::string_view text);
    std::string GetTemplate() const;
    void SetTemplate(std::string_view text);
    // The same field in its kind-21 role: the name of the security loop linked to the reader.
    void SetValueTemplate(std::string_view text);
    std::string GetImageListFile() const;
    void SetImageListFile(std::string_view text);
    std::string GetVoiceFile() const;
    void SetVoiceFile(std::string_view text);
    std::string GetProgName() const;
    void SetProgName(std::string_view text);
    std::string GetCaptionText() const;
    void SetCaptionText(std::string_view text);
    std::string GetTextNorma() const;
    void SetTextNorma(std::string_view text);
    std::string GetTextAlarm() const;
    void SetTextAlarm(std::string_view text);

    // Owned texts of any length; none (std::nullopt) or an empty text leaves none.
    std::optional<std::string> GetTag() const;
    void SetTag(std::optional<std::string_view> text);
    std::optional<std::string> GetClickProgName() const;
    void SetClickProgName(std::optional<std::string_view> text);
    std::optional<std::string> GetVideoTag() const;
    void SetVideoTag(std::optional<std::string_view> text);
    // The block whose inputs carry this block's fault sensors; setting it drops the linked block.
    std::optional<std::string> GetLinkedBlockName() const;
    void SetLinkedBlockName(std::optional<std::string_view> text);

    // Stores the kind, refreshes the caption and makes the table the kind needs (kind 12 its 32 values,
    // kind 23 its 7 entries) when there is none; other kinds' tables stay.
    void SetType(std::uint8_t kind);
    bool IsType(std::uint8_t kind) const { return Type == kind; }
    // Names and groups of the record's kind.
    const char* KindShortName() const;
    const char* KindName() const;
    const char* KindKeyword() const;
    bool IsLineDevice() const;
    bool IsNetworkDevice() const;
    bool IsPolledDevice() const;
    bool NeedsDataSource() const;
    bool HasStateTexts() const;
    bool IsAlwaysVisible() const;
    bool IsShown() const;
    bool HasLiftState() const;
    bool IsFrjBlock() const;
    void SetPosition(std::int32_t x, std::int32_t y);

    // Kind 12 only, index 0..31; otherwise no effect / 0.0.
    void SetDuplexValue(int index, float value);
    float GetDuplexValue(int index) const;

    // Byte n of the kind area of the record's kind, in the stored layout.
    std::uint8_t GetKindAreaByte(std::size_t n) const { return KindArea.Byte(Type, n); }
    void SetKindAreaByte(std::size_t n, std::uint8_t value) { KindArea.SetByte(Type, n, value); }

    // Kind 0 with a foreign lift: the description of the block's inputs.
    bool HasAblift() const;
    std::optional<ABLIFT> GetAblift() const;
    // Stores a copy, made when missing.
    void SetAblift(const ABLIFT& value);
    void FreeAblift();
    // Runs f(ABLIFT&) under the record's lock; false when there is none. f must not use this record's
    // Ablift or serial buffer accessors.
    template <class F> bool WithAblift(F&& f) {
        std::lock_guard lock(OwnedLock_);
        if (!Ablift_)
            return false;
        f(*Ablift_);
        return true;
    }

    // Kind 0 serial lift of type 2: the controller's last answer, 256 bytes.
    bool HasSerialBuffer() const;
    // Copies up to 256 bytes into the buffer (the rest kept), made when missing.
    void SetSerialBuffer(std::span<const std::uint8_t> bytes);
    // Byte i of the buffer; false without a buffer or outside it.
    bool ReadSerialBuffer(std::size_t i, std::uint8_t& value) const;
    void FreeSerialBuffer();

    // Kind 18: the status socket of the ping thread.
    std::shared_ptr<TUDP> GetSocket() const;
    void SetSocket(std::shared_ptr<TUDP> socket);

    // Derived kinds: the block whose data the object shows; null when none or no longer valid.
    std::shared_ptr<TGraphPoint> GetDataSource() const;
    void SetDataSource(const std::shared_ptr<TGraphPoint>& block);
    // The block named by the linked block name, as last resolved; null when none or no longer valid.
    std::shared_ptr<TGraphPoint> GetLinkedBlock() const;

    // Links the block named by the linked block name: the first valid kind-0 object of the list with
    // exactly that name; when there is none the name is dropped. True when a block is linked.
    bool ResolveAlarmBlock(const GraphPointList& list);
    bool ResolveAlarmBlock();

    // The controller settings file: "LCF\Луч<line>\Адрес<address>.LCF" and its full path.
    std::string LcfName() const;
    std::string LcfPath() const;

    // Runs the click program once; true when it was loaded and run.
    bool RunClickProgram() const;

    // Line access (core/line_access.cpp).
    // The blink phase of the record's line; a random 0 or 1 when no polling thread serves it.
    bool BlinkPhase() const;
    // The line must be locked: switches the panel and measures its level; the level stays in the
    // line's last answer (high byte). False without an answer or a valid measurement.
    bool ReadPanelLevel(std::uint8_t switchValue);
    // Measures a panel of a block with digital sound (panel type 0: the record's own panel) at switch
    // values 1 and 0; true when both levels were measured.
    bool TestPanel(int panelType, int& difference, int& levelAt0, int& levelAt1);

    // Caption content and style by kind; called by SetName and SetType.
    void UpdateCaption();

    // State answers and texts (core/device_state_point.cpp). Texts are returned by value; none of them
    // writes the record, except that IsJrnAlarm1 and LiftFaultText resolve the linked block.
    int LinkQuality() const;     // answered polls in percent
    int LiftLinkQuality() const; // the same for the lift controller
    // Alarm input n (1..5) of a lift block: bit n + 2 of InputBits; false for any other n.
    bool JrnInput(int n) const;
    bool IsJrnAlarm1();
    bool IsJrnAlarm2() const;
    bool IsJrnMove() const;
    bool IsJrnOpen() const;
    bool IsPanel1Faulty() const;
    bool IsPanel1Good() const;
    bool IsPanel2Faulty() const;
    bool IsPanel2Good() const;
    bool IsModelA2() const;
    std::string PanelName(int n) const;
    std::string PanelTitle(int n) const;
    std::string FullName() const;
    // Mode text of a lift block; mode 6 reads as 7 while the lift is stopped for overheating.
    std::string LiftModeText() const;
    std::string LiftFaultText();
    std::string LiftParamName() const; // kind 3
    bool IsOwnRs485Address() const;
    std::uint8_t Rs485Address() const;

    // Hint and picture (core/point_hint.cpp). UpdateHint runs on the GUI thread.
    void UpdateHint(const THintContext& context);
    // Appends the text only when the hint stays within 255 characters.
    void AppendHint(std::string_view text);
    // Replaces the hint "Всё в норме" by the text, else appends a new line and the text.
    void AddHintLine(std::string_view text);

    // Picture and caption (core/picture_state.cpp). A change asks the main window to redraw.
    static constexpr std::uint8_t RedrawPicture = 1;
    static constexpr std::uint8_t RedrawCaption = 2;
    void SetPicture(std::int32_t n);
    void SetCaption(std::string_view text);
    void SetCaptionColor(std::uint32_t colour);
    // The redraw requests since the last call (RedrawPicture, RedrawCaption), cleared.
    std::uint8_t TakeRedrawRequest() { return RedrawRequest_.exchange(0); }
    // Caption background for a temperature in degrees; white without an owner window.
    std::uint32_t TemperatureColor(int t) const;

private:
    struct Texts {
        std::string Name, Hint, SubName, Template, ImageListFile, VoiceFile, ProgName, CaptionText, TextNorma,
            TextAlarm;
        std::optional<std::string> Tag, ClickProgName, VideoTag, LiftAlarmJrn;
    };

    bool SetText(std::string Texts::*field, std::string_view text, std::size_t fieldSize);
    std::string GetText(std::string Texts::*field) const;
    void SetOwned(std::optional<std::string> Texts::*field, std::optional<std::string_view> text);
    std::optional<std::string> GetOwned(std::optional<std::string> Texts::*field) const;

    mutable std::mutex TextLock_; // Texts_
    Texts Texts_;

    mutable std::mutex OwnedLock_; // Ablift_, SerialBuffer_
    std::unique_ptr<ABLIFT> Ablift_;
    std::unique_ptr<std::array<std::uint8_t, SerialBufferSize>> SerialBuffer_;

    SharedValue<std::uint8_t> RedrawRequest_;

    mutable std::mutex LinkLock_; // Socket_, DataSource_, LinkedBlock_
    std::shared_ptr<TUDP> Socket_;
    std::weak_ptr<TGraphPoint> DataSource_;
    std::weak_ptr<TGraphPoint> LinkedBlock_;
};

// Temperature colour of the caption background for t in degrees (-55..125; outside read as the end).
std::uint32_t TemperatureColorValue(int t);

// Not null and not removed or destroyed.
bool IsValidPoint(const TGraphPoint* record);
inline bool IsValidPoint(const std::shared_ptr<TGraphPoint>& record) {
    return IsValidPoint(record.get());
}
inline bool IsValidPoint(std::nullptr_t) {
    return false;
}
// Valid, kind 0, lift controller polled (Attrib bit 3) and switched on (bit 7 clear).
bool IsActiveLiftBlock(const TGraphPoint* record);
inline bool IsActiveLiftBlock(const std::shared_ptr<TGraphPoint>& record) {
    return IsActiveLiftBlock(record.get());
}
inline bool IsActiveLiftBlock(std::nullptr_t) {
    return false;
}
// The lift controller behind the block talks to it over a serial channel (Attrib bit 27).
bool IsSerialLift(const TGraphPoint& record);
// The record's name made fit for file names: every "." and ":" becomes a blank.
std::string PointFileName(const TGraphPoint& record);
