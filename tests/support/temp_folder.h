#pragma once
// A temporary program folder for one test: made fresh, set as the program folder, removed at the end.
#include <string>
#include <string_view>

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder with a trailing "/".
    const std::string& Path() const { return Path_; }
    std::string File(std::string_view name) const { return Path_ + std::string(name); }

    // Writes raw bytes to a file inside the folder (folders made as needed).
    void Write(std::string_view name, std::string_view bytes) const;
    // Reads raw bytes of a file inside the folder; "" when missing.
    std::string Read(std::string_view name) const;
    bool Exists(std::string_view name) const;

private:
    std::string Path_;
    std::string OldProgramFolder_;
};
