/*
 * Opens a map page file through the INI engine and reads or writes its [Setup] keys. The
 * constructor loads the file for ModeRead, or starts an empty image for writing. Close, called
 * explicitly or by the destructor, saves a changed image or removes an unused write target.
 * MapSectionReader::Float and the template helpers convert values between their field form and
 * their file form.
 */
#include "core/map_file.h"

#include "core/map_file_keys.h"
#include "core/map_file_program.h"

#include "platform/file_replace.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

std::atomic<bool> ProgEnable{false};

namespace {

constexpr std::string_view SetupSection = "Setup";

} // namespace

SAVELOADFILE::SAVELOADFILE(std::string fileName, std::uint8_t mode)
    : Mode(mode), FileName(std::move(fileName)) {
    // The second argument is true for every mode except ModeRead.
    Ini_ = std::make_unique<TFastIniFile>(FileName, mode != ModeRead);
    if (mode != ModeRead)
        Ini_->BlankLines = true;
}

SAVELOADFILE::~SAVELOADFILE() {
    Close();
}

bool SAVELOADFILE::Close() {
    if (Closed_)
        return true;
    // Closed_ is set before the save, so a failed save is not tried again by a later Close or by
    // the destructor.
    Closed_ = true;
    if (Ini_->Modified())
        return Ini_->Save();
    // A file opened for writing and given nothing is gone afterwards, as if deleted at the start.
    if (Mode != ModeRead && FileExists(FileName))
        return std::remove(FileName.c_str()) == 0;
    return true;
}

std::string SAVELOADFILE::SectionName(std::string_view kind, std::int32_t number) {
    // ("OBJECT", 12) gives "OBJECT12"; a negative number keeps its sign, giving "OBJECT-1".
    return std::string(kind) + std::to_string(number);
}

void SAVELOADFILE::WriteMapPicture(std::string_view pictureFile) {
    // The current section is left at Setup afterwards, so the writer of a numbered section must
    // set its own section first.
    Ini_->CurrentSection = SetupSection;
    MapSectionWriter(*Ini_).Text("MapPicture", pictureFile);
}

void SAVELOADFILE::WriteProgram(std::string_view programName, bool enable) {
    Ini_->CurrentSection = SetupSection;
    MapSectionWriter out(*Ini_);
    out.Text("Program", programName);
    out.Bool("ProgEnable", enable);
}

std::string SAVELOADFILE::ReadMapPicture() {
    return Ini_->ReadParam(SetupSection, "MapPicture").AsString();
}

std::string SAVELOADFILE::ReadProgram() {
    std::string name = Ini_->ReadParam(SetupSection, "Program").AsString();
    // Reading the program name also changes the global ProgEnable as a side effect.
    ProgEnable = Ini_->ReadParam(SetupSection, "ProgEnable").AsBool();
    return name;
}

// Keys

float MapSectionReader::Float(std::string_view key) {
    const double value = Ini_.ReadParam(key).AsDouble();
    // Out of the float range the value saturates to infinity, as the hardware conversion would.
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max())
        return value < 0 ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

std::string TemplateToFile(std::string_view text) {
    // The conversion does not round-trip: a template "a_b" is written unchanged and read back as
    // "a b".
    std::string out(text);
    std::replace(out.begin(), out.end(), ' ', '_');
    return out;
}

std::string TemplateFromFile(std::string_view text) {
    std::string out(text);
    std::replace(out.begin(), out.end(), '_', ' ');
    return out;
}
