/*
 * Defines the map-object record TGraphPoint: its constructors, its text fields, the records it
 * owns and its links to other records. Three mutexes split the shared state. TextLock_ guards the
 * text fields, OwnedLock_ guards the input table and the serial buffer, and LinkLock_ guards the
 * socket and the weak links to the data-source block and the alarm block. Getters return copies
 * made under the lock. Setters build the new value before locking, and the value they replace is
 * destroyed only after the lock is released. Magic marks a live record, and IsValidPoint checks it
 * before a linked record is handed out.
 */
#include "core/record/graph_point.h"

#include "core/record/device_kinds.h"
#include "core/record/point_bits.h"
#include "core/record/point_list.h"
#include "core/services/click_program_service.h"
#include "platform/codec.h"
#include "platform/program_path.h"

#include <algorithm>
#include <atomic>

namespace {

// Starts at 1, so the first record gets id 1. fetch_add returns the old value atomically, so
// records built on different threads still get different ids.
std::atomic<TPointId> NextPointId{1};

TPointId NewPointId() {
    return NextPointId.fetch_add(1);
}

} // namespace

TGraphPoint::TGraphPoint(HWND owner, std::int32_t left, std::int32_t mapIndex, std::string_view name,
                         std::int32_t top)
    : Id(NewPointId()) {
    Owner = owner;
    Top = top;
    Left = left;
    MapIndex = mapIndex;
    // The name is cut to NameSize - 1 characters, the same limit SetName uses.
    Texts_.Name = Utf8Truncate(name, NameSize - 1);
    PictureIndex = 0;
    Attrib = NewAttrib;
    CaptionColor = 0xFFFFFF;
    CaptionTransparent = 1;
    Magic = ValidMagic;
    Temperature = NoTemperature;
    ReportedValue = NoReportedValue;
}

TGraphPoint::TGraphPoint(const TGraphPoint& source, std::int32_t left, std::int32_t mapIndex,
                         std::string_view name, std::int32_t top)
    : TGraphPointValues(source), Id(NewPointId()), KindArea(source.KindArea) {
    Texts texts;
    {
        // The source's texts are copied under its own lock, so a setter running on another thread
        // cannot tear the copy. The result goes into a local and is moved into Texts_ at the end.
        std::lock_guard lock(source.TextLock_);
        texts = source.Texts_;
    }

    // Live state of the source stays with the source.
    TempJumpCount = 0;
    DerivedInput = 0;
    HandledState = 0;
    NewState = 0;
    PollHistory = 0;
    AnswerHistory = 0;
    LiftAnswerHistory = 0;
    LogUB = 0;
    LogUKSL = 0;
    PendingReads[0] = 0;
    PendingReads[1] = 0;
    Temperature = NoTemperature;
    // The copy starts without the source's control-program name and voice file.
    texts.ProgName.clear();
    texts.VoiceFile.clear();
    A3 = 0;
    A4 = 0;
    ModelCode = 0;
    ReportedValue = NoReportedValue;

    Magic = ValidMagic;
    Top = top;
    Left = left;
    MapIndex = mapIndex;
    texts.Name = Utf8Truncate(name, NameSize - 1);
    PictureIndex = 0;
    // The caption starts as the new name, cut to the caption limit.
    texts.CaptionText = Utf8Truncate(texts.Name, CaptionTextSize - 1);

    // The view window belongs to the source.
    KindArea.ViewWindow = 0;
    const std::uint8_t kind = Type;
    const std::uint32_t attrib = Attrib;
    if (kind == KindDuplexBlock)
        KindArea.ClearDuplexValues();
    if (kind == KindControlPanel)
        KindArea.Lcz.CreateEntries();
    if (kind == KindLiftBlock) {
        if ((attrib & AttribBit::InputTable) != 0) {
            // An input-table block always gets a table of its own: the source's table if it has
            // one, else the defaults the ABLIFT constructor sets. The allocation is done before
            // the source's lock is taken.
            auto ablift = std::make_unique<ABLIFT>();
            std::lock_guard lock(source.OwnedLock_);
            if (source.Ablift_)
                *ablift = *source.Ablift_;
            Ablift_ = std::move(ablift);
        }
        if ((attrib & AttribBit::SerialLift) != 0 && KindArea.GetSerialType() == 2)
            KindArea.ExtStatus = 0;
    }
    // An access block does not carry over the source's status record.
    if (kind == KindAccessBlock)
        KindArea.FreeStatusRecord();
    if (kind == KindKeyReader)
        texts.CaptionText.clear();

    // The copy names no alarm block, and its LinkedBlock_ starts empty, so nothing is linked until
    // ResolveAlarmBlock runs.
    texts.LiftAlarmJrn.reset();
    Texts_ = std::move(texts);
}

TGraphPoint::~TGraphPoint() {
    // Zeroing Magic removes the mark that IsValidPoint checks.
    Magic = 0;
}

// Texts

bool TGraphPoint::SetText(std::string Texts::*field, std::string_view text, std::size_t fieldSize) {
    // The text is cut before the lock is taken, to keep the locked part short. Returning false
    // when nothing changed lets SetName skip UpdateCaption. After the swap, value holds the old
    // string, which is freed when value goes out of scope after the lock is released.
    std::string value = Utf8Truncate(text, fieldSize - 1);
    std::lock_guard lock(TextLock_);
    if (Texts_.*field == value)
        return false;
    (Texts_.*field).swap(value);
    return true;
}

std::string TGraphPoint::GetText(std::string Texts::*field) const {
    std::lock_guard lock(TextLock_);
    return Texts_.*field;
}

void TGraphPoint::SetOwned(std::optional<std::string> Texts::*field, std::optional<std::string_view> text) {
    std::optional<std::string> value;
    // Both nullopt and an empty string store nullopt, so the getters never return an empty string.
    if (text && !text->empty())
        value.emplace(*text);
    std::lock_guard lock(TextLock_);
    (Texts_.*field).swap(value);
}

std::optional<std::string> TGraphPoint::GetOwned(std::optional<std::string> Texts::*field) const {
    std::lock_guard lock(TextLock_);
    return Texts_.*field;
}

std::string TGraphPoint::GetName() const {
    return GetText(&Texts::Name);
}
void TGraphPoint::SetName(std::string_view text) {
    // The caption is refreshed only when the name actually changed.
    if (SetText(&Texts::Name, text, NameSize))
        UpdateCaption();
}
std::string TGraphPoint::GetHint() const {
    return GetText(&Texts::Hint);
}
void TGraphPoint::SetHint(std::string_view text) {
    SetText(&Texts::Hint, text, HintSize);
}
std::string TGraphPoint::GetSubName() const {
    return GetText(&Texts::SubName);
}
void TGraphPoint::SetSubName(std::string_view text) {
    SetText(&Texts::SubName, text, SubNameSize);
}
std::string TGraphPoint::GetTemplate() const {
    return GetText(&Texts::Template);
}
void TGraphPoint::SetTemplate(std::string_view text) {
    SetText(&Texts::Template, text, TemplateSize);
}
void TGraphPoint::SetValueTemplate(std::string_view text) {
    // Writes the same Template field as SetTemplate.
    SetText(&Texts::Template, text, TemplateSize);
}
std::string TGraphPoint::GetImageListFile() const {
    return GetText(&Texts::ImageListFile);
}
void TGraphPoint::SetImageListFile(std::string_view text) {
    SetText(&Texts::ImageListFile, text, ImageListFileSize);
}
std::string TGraphPoint::GetVoiceFile() const {
    return GetText(&Texts::VoiceFile);
}
void TGraphPoint::SetVoiceFile(std::string_view text) {
    SetText(&Texts::VoiceFile, text, VoiceFileSize);
}
std::string TGraphPoint::GetProgName() const {
    return GetText(&Texts::ProgName);
}
void TGraphPoint::SetProgName(std::string_view text) {
    SetText(&Texts::ProgName, text, ProgNameSize);
}
std::string TGraphPoint::GetCaptionText() const {
    return GetText(&Texts::CaptionText);
}
void TGraphPoint::SetCaptionText(std::string_view text) {
    SetText(&Texts::CaptionText, text, CaptionTextSize);
}
std::string TGraphPoint::GetTextNorma() const {
    return GetText(&Texts::TextNorma);
}
void TGraphPoint::SetTextNorma(std::string_view text) {
    SetText(&Texts::TextNorma, text, StateTextSize);
}
std::string TGraphPoint::GetTextAlarm() const {
    return GetText(&Texts::TextAlarm);
}
void TGraphPoint::SetTextAlarm(std::string_view text) {
    SetText(&Texts::TextAlarm, text, StateTextSize);
}

std::optional<std::string> TGraphPoint::GetTag() const {
    return GetOwned(&Texts::Tag);
}
void TGraphPoint::SetTag(std::optional<std::string_view> text) {
    SetOwned(&Texts::Tag, text);
}
std::optional<std::string> TGraphPoint::GetClickProgName() const {
    return GetOwned(&Texts::ClickProgName);
}
void TGraphPoint::SetClickProgName(std::optional<std::string_view> text) {
    SetOwned(&Texts::ClickProgName, text);
}
std::optional<std::string> TGraphPoint::GetVideoTag() const {
    return GetOwned(&Texts::VideoTag);
}
void TGraphPoint::SetVideoTag(std::optional<std::string_view> text) {
    SetOwned(&Texts::VideoTag, text);
}
std::optional<std::string> TGraphPoint::GetLinkedBlockName() const {
    return GetOwned(&Texts::LiftAlarmJrn);
}
void TGraphPoint::SetLinkedBlockName(std::optional<std::string_view> text) {
    SetOwned(&Texts::LiftAlarmJrn, text);
    // The cached block is dropped under the second lock, so the next ResolveAlarmBlock looks up
    // the new name. The two locks are taken one after the other, never nested.
    std::lock_guard lock(LinkLock_);
    LinkedBlock_.reset();
}

// Kind

void TGraphPoint::SetType(std::uint8_t kind) {
    Type = kind;
    // The caption is refreshed after Type changes. Duplex values and control-panel entries are
    // created only when entering those kinds.
    UpdateCaption();
    if (kind == KindDuplexBlock)
        KindArea.CreateDuplexValues();
    if (kind == KindControlPanel)
        KindArea.Lcz.CreateEntries();
}

void TGraphPoint::SetPosition(std::int32_t x, std::int32_t y) {
    Left = x;
    Top = y;
}

void TGraphPoint::SetDuplexValue(int index, float value) {
    // Ignored for other kinds; GetDuplexValue returns 0.0f for them.
    if (Type == KindDuplexBlock)
        KindArea.SetDuplexValue(index, value);
}

float TGraphPoint::GetDuplexValue(int index) const {
    return Type == KindDuplexBlock ? KindArea.GetDuplexValue(index) : 0.0f;
}

// Owned records

bool TGraphPoint::HasAblift() const {
    std::lock_guard lock(OwnedLock_);
    return Ablift_ != nullptr;
}

std::optional<ABLIFT> TGraphPoint::GetAblift() const {
    std::lock_guard lock(OwnedLock_);
    if (!Ablift_)
        return std::nullopt;
    return *Ablift_;
}

void TGraphPoint::SetAblift(const ABLIFT& value) {
    auto copy = std::make_unique<ABLIFT>(value);
    std::lock_guard lock(OwnedLock_);
    Ablift_.swap(copy);
}

void TGraphPoint::FreeAblift() {
    std::unique_ptr<ABLIFT> old;
    std::lock_guard lock(OwnedLock_);
    Ablift_.swap(old);
}

bool TGraphPoint::HasSerialBuffer() const {
    std::lock_guard lock(OwnedLock_);
    return SerialBuffer_ != nullptr;
}

void TGraphPoint::SetSerialBuffer(std::span<const std::uint8_t> bytes) {
    std::lock_guard lock(OwnedLock_);
    // The buffer is allocated on first use, and make_unique value-initializes it to zeros.
    // Example: 3 bytes overwrite indexes 0..2 and leave the rest as they were; input longer than
    // SerialBufferSize is cut to that size.
    if (!SerialBuffer_)
        SerialBuffer_ = std::make_unique<std::array<std::uint8_t, SerialBufferSize>>();
    const std::size_t count = std::min(bytes.size(), SerialBufferSize);
    std::copy_n(bytes.begin(), count, SerialBuffer_->begin());
}

bool TGraphPoint::ReadSerialBuffer(std::size_t i, std::uint8_t& value) const {
    std::lock_guard lock(OwnedLock_);
    // When there is no buffer or i is out of range, the function returns false and leaves value
    // unchanged.
    if (!SerialBuffer_ || i >= SerialBufferSize)
        return false;
    value = (*SerialBuffer_)[i];
    return true;
}

void TGraphPoint::FreeSerialBuffer() {
    std::unique_ptr<std::array<std::uint8_t, SerialBufferSize>> old;
    std::lock_guard lock(OwnedLock_);
    SerialBuffer_.swap(old);
}

std::shared_ptr<TUDP> TGraphPoint::GetSocket() const {
    std::lock_guard lock(LinkLock_);
    return Socket_;
}

void TGraphPoint::SetSocket(std::shared_ptr<TUDP> socket) {
    std::lock_guard lock(LinkLock_);
    Socket_.swap(socket);
    // The old socket, if any, is released as the argument leaves, after the lock.
}

// References to other records

std::shared_ptr<TGraphPoint> TGraphPoint::GetDataSource() const {
    std::shared_ptr<TGraphPoint> block;
    {
        std::lock_guard lock(LinkLock_);
        // Locking the weak pointer under LinkLock_ gives a strong reference; the Magic check runs
        // after the lock is released. An expired or invalid block comes back as nullptr.
        block = DataSource_.lock();
    }
    return IsValidPoint(block) ? block : nullptr;
}

void TGraphPoint::SetDataSource(const std::shared_ptr<TGraphPoint>& block) {
    std::lock_guard lock(LinkLock_);
    DataSource_ = block;
}

std::shared_ptr<TGraphPoint> TGraphPoint::GetLinkedBlock() const {
    std::shared_ptr<TGraphPoint> block;
    {
        std::lock_guard lock(LinkLock_);
        block = LinkedBlock_.lock();
    }
    return IsValidPoint(block) ? block : nullptr;
}

bool TGraphPoint::ResolveAlarmBlock(const GraphPointList& list) {
    const std::optional<std::string> name = GetLinkedBlockName();
    // Without a name, any cached block is dropped, so no stale link survives.
    if (!name) {
        std::lock_guard lock(LinkLock_);
        LinkedBlock_.reset();
        return false;
    }
    // A cached block is used while it stays valid; a removed one is looked up again by name.
    if (GetLinkedBlock())
        return true;
    std::shared_ptr<TGraphPoint> block = list.FindFirst([&name](const TGraphPoint& p) {
        // Matches only valid kind-0 blocks whose name equals the stored name exactly, letter case
        // included.
        return IsValidPoint(&p) && p.Type == KindLiftBlock && p.GetName() == *name;
    });
    if (!block) {
        // An unknown name is cleared, so later calls return false without searching the list.
        SetLinkedBlockName(std::nullopt);
        return false;
    }
    std::lock_guard lock(LinkLock_);
    LinkedBlock_ = block;
    return true;
}

bool TGraphPoint::ResolveAlarmBlock() {
    return ResolveAlarmBlock(PointList);
}

// Files

std::string TGraphPoint::LcfName() const {
    // Luch counts from 0 and the folder from 1, while Adr is used as it is. Example: Luch 0, Adr 5
    // gives "LCF\Луч1\Адрес5.LCF".
    return "LCF\\Луч" + std::to_string(Luch + 1) + "\\Адрес" + std::to_string(Adr) + ".LCF";
}

std::string TGraphPoint::LcfPath() const {
    return MakeProgramPath(LcfName());
}

bool TGraphPoint::RunClickProgram() const {
    const std::optional<std::string> name = GetClickProgName();
    // The name comes from the map: it must stay inside the program folder.
    if (!name || !IsSafeRelativePath(*name))
        return false;
    return ClickProgramService().RunClickProgramFile(MakeProgramPath(*name));
}

// Free functions

bool IsValidPoint(const TGraphPoint* record) {
    return record != nullptr && record->Magic == TGraphPoint::ValidMagic;
}

bool IsActiveLiftBlock(const TGraphPoint* record) {
    // Any record that is invalid or not kind 0 is never active.
    if (!IsValidPoint(record) || record->Type != KindLiftBlock)
        return false;
    const std::uint32_t attrib = record->Attrib;
    // Active means the lift controller is polled and the switched-off bit is clear.
    return (attrib & AttribBit::LiftControllerPolled) != 0 && (attrib & AttribBit::SwitchedOff) == 0;
}

std::string PointFileName(const TGraphPoint& record) {
    std::string name = record.GetName();
    // The loop goes byte by byte, which works on UTF-8 names because '.' and ':' are ASCII bytes
    // that never occur inside a multibyte character. Example: "Дом 1.2" becomes "Дом 1 2".
    for (char& c : name)
        if (c == '.' || c == ':')
            c = ' ';
    return name;
}
