/*
 * Runs the simulator and the workstation as child processes in a temporary copy of a program
 * folder. Start sets devsim.ini to port 0 and waits until the simulator prints the UDP port it
 * took. It then writes that port into Cmv.ini and only afterwards starts the workstation, which is
 * why the order matters. Stop ends the workstation first and returns its status, then the
 * simulator. ReadAll and the regex helpers work on whole files held in memory.
 */
#include "tests/app_devsim/workstation_run.h"

#include <fstream>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace {

fs::path BuildFolder() {
    // The test binary's own folder, read through the Linux /proc link, where kavlo and devsim are
    // expected beside it.
    return fs::read_symlink("/proc/self/exe").parent_path();
}

// The port the simulator printed, 0 until it did.
int SimulatorPort(const fs::path& output) {
    // The whole output file is read again on each call, so the port can be polled while the
    // simulator is still writing.
    static const std::regex port("UDP port ([0-9]+)");
    std::smatch match;
    const std::string text = ReadAll(output);
    return std::regex_search(text, match, port) ? std::stoi(match[1]) : 0;
}

void WriteAll(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Every "Port=" line of an INI file set to port.
void SetPort(const fs::path& path, int port) {
    // (^|\n) limits the match to lines that begin with Port=, and $1 puts back the newline the
    // match consumed; without multiline mode, ^ matches only at the start of the text.
    static const std::regex line("(^|\n)Port=[0-9]+");
    WriteAll(path, std::regex_replace(ReadAll(path), line, "$1Port=" + std::to_string(port)));
}

} // namespace

std::string ReadAll(const fs::path& path) {
    // A file that cannot be opened gives an empty string.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

WorkstationRun::WorkstationRun(const fs::path& source) {
    // The runtime folder is narrowed to owner-only access, as XDG_RUNTIME_DIR requires (mode
    // 0700).
    fs::permissions(Runtime_.Path(), fs::perms::owner_all, fs::perm_options::replace);
    // Only regular files are copied; subfolders of source are not.
    for (const fs::directory_entry& entry : fs::directory_iterator(source))
        if (entry.is_regular_file())
            fs::copy_file(entry.path(), Folder() / entry.path().filename());
}

bool WorkstationRun::Start(std::string& error) {
    const fs::path kavlo = BuildFolder() / "kavlo";
    const fs::path devsim = BuildFolder() / "devsim";
    if (!fs::exists(kavlo) || !fs::exists(devsim)) {
        error = "kavlo and devsim are not built beside the test";
        return false;
    }
    // The simulator takes a free port and says which.
    SetPort(Folder() / "devsim.ini", 0);
    Simulator_ = std::make_unique<ChildProcess>(
        devsim.string(), std::vector<std::string>{"devsim.ini"}, Folder().string(),
        std::vector<std::pair<std::string, std::string>>{}, (Folder() / "devsim.out").string());
    int port = 0;
    // Waiting stops as soon as the port appears or the simulator has exited; port keeps the last
    // value read, 0 if none.
    WaitUntil([&] { return (port = SimulatorPort(Folder() / "devsim.out")) != 0 || !Simulator_->Running(); });
    if (port == 0) {
        error = "the simulator did not start: " + ReadAll(Folder() / "devsim.out");
        return false;
    }
    SetPort(Folder() / "Cmv.ini", port);
    Workstation_ = std::make_unique<ChildProcess>(
        kavlo.string(), std::vector<std::string>{}, Folder().string(),
        std::vector<std::pair<std::string, std::string>>{{"QT_QPA_PLATFORM", "offscreen"},
                                                         {"XDG_RUNTIME_DIR", Runtime_.Path()},
                                                         {"KAVLO_TEST_SCREENSHOT", MapPicture().string()}},
        (Folder() / "kavlo.out").string());
    // Started only tells that fork gave a pid; a failed chdir or exec shows up later as exit
    // status 127 from Stop.
    if (!Workstation_->Started()) {
        error = "the workstation did not start";
        return false;
    }
    return true;
}

int WorkstationRun::Stop() {
    // A workstation that was never created gives -1; the simulator's own exit status is dropped.
    const int status = Workstation_ ? Workstation_->Terminate(60000) : -1;
    if (Simulator_)
        Simulator_->Terminate(10000);
    return status;
}

std::string WorkstationRun::Output() const {
    return ReadAll(Folder() / "devsim.out") + ReadAll(Folder() / "kavlo.out");
}
