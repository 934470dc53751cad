/*
 * Implements ITextActionHost by appending one text line per call to Calls, so a test can compare
 * the exact order and arguments a text action asked for. Numbers are written in decimal, and the
 * video call joins tag and caption with a bar.
 */
#pragma once
// A stand-in for the main window's text actions that records each call as a line.
#include "mainwindow/texts/text_action.h"

#include <string>
#include <vector>

class RecordingActions : public ITextActionHost {
public:
    void SelectMapPage(std::int32_t page) override { Calls.push_back("page " + std::to_string(page)); }
    void PostOperatorCommand(std::int32_t command) override {
        Calls.push_back("command " + std::to_string(command));
    }
    void SaveMapSet() override { Calls.push_back("save"); }
    void CloseMainWindow() override { Calls.push_back("close"); }
    void RunProgramFile(const std::string& fileName) override { Calls.push_back("run " + fileName); }
    void OpenObjectTable(std::int32_t viewKind) override {
        Calls.push_back("table " + std::to_string(viewKind));
    }
    void ShowObjectVideo(const std::string& tag, const std::string& caption) override {
        Calls.push_back("video " + tag + "|" + caption);
    }
    // Starts empty and is never cleared here, so each case needs a fresh recorder.
    std::vector<std::string> Calls;
};
