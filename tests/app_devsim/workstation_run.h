#pragma once
// The simulator program and the workstation program in one temporary program folder: the folder's
// "devsim.ini" is played on a UDP port the system chooses, and line CMV0 of "Cmv.ini" is pointed at it;
// the workstation runs offscreen with its own runtime folder and saves its map picture when it ends.
#include "tests/app_devsim/child_process.h"
#include "tests/support/temp_folder.h"

#include <filesystem>
#include <memory>
#include <string>

class WorkstationRun {
public:
    // Copies the files of source into a new program folder.
    explicit WorkstationRun(const std::filesystem::path& source);

    // Starts the simulator, then the workstation; false with a message when either could not start.
    bool Start(std::string& error);
    bool Running() { return Workstation_ && Workstation_->Running(); }
    // Asks the workstation to end (SIGTERM) and waits: its exit status, -1 when it did not end cleanly. The
    // simulator is stopped after it.
    int Stop();

    std::filesystem::path Folder() const { return Program_.Path(); }
    std::filesystem::path MapPicture() const { return Folder() / "map.png"; }
    std::string Output() const; // what both programs printed

private:
    TempFolder Program_, Runtime_;
    std::unique_ptr<ChildProcess> Simulator_, Workstation_;
};

std::string ReadAll(const std::filesystem::path& path);
