/*
 * SAVELOADFILE wraps an INI file for saving and loading a map. It opens the file for reading or
 * writing and finds sections through a name index with Latin letters folded to upper case, which
 * it extends as sections are added. On Close it saves the file when something was written and
 * otherwise removes a write-mode file. The Setup section holds the map picture and the program
 * name with its enable flag, and ReadProgram also copies that flag into the global ProgEnable.
 * MapSectionReader returns an empty parameter for missing keys and sections.
 */
#include "core/map/map_file.h"

#include "core/map/map_file_keys.h"
#include "core/program/map_file_program.h"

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
    Ini_ = std::make_unique<TFastIniFile>(FileName, mode != ModeRead);
    if (mode != ModeRead)
        Ini_->BlankLines = true;
}

SAVELOADFILE::~SAVELOADFILE() {
    Close();
}

bool SAVELOADFILE::Close() {
    // Closed_ makes Close run only once, so the destructor's call after an explicit Close changes
    // nothing.
    if (Closed_)
        return true;
    Closed_ = true;
    // Either a change recorded by the INI object or any SectionForWrite call is enough for the
    // file to be saved.
    if (Ini_->Modified() || Written_)
        return Ini_->Save();
    // A file opened for writing and given nothing is gone afterwards, as if deleted at the start.
    if (Mode != ModeRead && FileExists(FileName))
        return std::remove(FileName.c_str()) == 0;
    return true;
}

std::string SAVELOADFILE::SectionName(std::string_view kind, std::int32_t number) {
    return std::string(kind) + std::to_string(number);
}

namespace {

// Section names match with Latin letters in any case.
std::string FoldedName(std::string_view name) {
    std::string folded(name);
    for (char& c : folded)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return folded;
}

} // namespace

void SAVELOADFILE::IndexNewSections() {
    const std::size_t count = Ini_->SectionCount();
    // A count below the indexed one means sections were removed, so the index is rebuilt from
    // zero.
    if (count < IndexedCount_) {
        SectionIndex_.clear();
        IndexedCount_ = 0;
    }
    // Only sections past IndexedCount_ are added, so repeated calls cost nothing until new
    // sections appear.
    for (; IndexedCount_ < count; ++IndexedCount_)
        SectionIndex_.emplace(FoldedName(Ini_->GetSection(IndexedCount_)->Name()), IndexedCount_);
}

TIniSection* SAVELOADFILE::FindSection(std::string_view name) {
    // The empty name bypasses the index and goes straight to the INI object's own search.
    if (name.empty())
        return Ini_->FindSection(name);
    const std::string key = FoldedName(name);
    for (int pass = 0; pass < 2; ++pass) {
        IndexNewSections();
        const auto it = SectionIndex_.find(key);
        if (it == SectionIndex_.end())
            return nullptr;
        TIniSection* section = Ini_->GetSection(it->second);
        // The indexed position is checked against the real section name, because sections may have
        // moved since they were indexed. On a mismatch the index is cleared and the second pass
        // rebuilds it.
        if (section && IniNamesEqual(section->Name(), name))
            return section;
        // The sections moved under the index: index them anew.
        SectionIndex_.clear();
        IndexedCount_ = 0;
    }
    // If both passes hit a stale entry, the INI object's own search gives the answer.
    return Ini_->FindSection(name);
}

TIniSection& SAVELOADFILE::SectionForWrite(std::string_view name) {
    // Written_ is set even when the section already exists, so Close saves the file after any
    // write request.
    Written_ = true;
    if (TIniSection* section = FindSection(name))
        return *section;
    TIniSection* section = Ini_->AddSection(name);
    // The new section is indexed at once, so the next FindSection finds it without a rebuild.
    IndexNewSections();
    return *section;
}

void SAVELOADFILE::WriteMapPicture(std::string_view pictureFile) {
    Ini_->CurrentSection = SetupSection;
    MapSectionWriter(SectionForWrite(SetupSection)).Text("MapPicture", pictureFile);
}

void SAVELOADFILE::WriteProgram(std::string_view programName, bool enable) {
    Ini_->CurrentSection = SetupSection;
    MapSectionWriter out(SectionForWrite(SetupSection));
    out.Text("Program", programName);
    out.Bool("ProgEnable", enable);
}

std::string SAVELOADFILE::ReadMapPicture() {
    return MapSectionReader(FindSection(SetupSection)).Text("MapPicture");
}

std::string SAVELOADFILE::ReadProgram() {
    MapSectionReader in(FindSection(SetupSection));
    std::string name = in.Text("Program");
    // Every ReadProgram call also overwrites the global ProgEnable from this file.
    ProgEnable = in.Bool("ProgEnable") != 0;
    return name;
}

// Keys

const TIniParam& MapSectionReader::Value(std::string_view key) const {
    static const TIniParam missing;
    // A null section, which FindSection gives for a missing one, reads every key as the shared
    // empty parameter.
    const TIniParam* param = Section_ ? Section_->FindParam(key) : nullptr;
    return param ? *param : missing;
}

float MapSectionReader::Float(std::string_view key) {
    const double value = Value(key).AsDouble();
    // Out of the float range the value saturates to infinity, as the hardware conversion would.
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max())
        return value < 0 ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

std::string TemplateToFile(std::string_view text) {
    std::string out(text);
    // TemplateFromFile reverses this, so a text without underscores comes back unchanged. "a_b c"
    // is stored as "a_b_c" and read back as "a b c".
    std::replace(out.begin(), out.end(), ' ', '_');
    return out;
}

std::string TemplateFromFile(std::string_view text) {
    std::string out(text);
    std::replace(out.begin(), out.end(), '_', ' ');
    return out;
}
