/*
 * Two adapters bind a TLiftMain reference for the map text and map dialog interfaces; the main
 * window must outlive both, since each keeps only a reference.
 */
#pragma once
// The click actions of map texts as the main window runs them, and what the map element dialogs ask of it.
#include "mainwindow/dialogs/map_dialog_host.h"
#include "mainwindow/texts/text_action.h"

class TLiftMain;

// Runs text click actions against the main window; some actions only report that their service is
// unavailable.
class TLiftMainTextActions : public ITextActionHost {
public:
    explicit TLiftMainTextActions(TLiftMain& main) : Main_(main) {}

    void SelectMapPage(std::int32_t page) override;
    void PostOperatorCommand(std::int32_t command) override;
    void SaveMapSet() override;
    void CloseMainWindow() override;
    void RunProgramFile(const std::string& fileName) override;
    void OpenObjectTable(std::int32_t viewKind) override;
    void ShowObjectVideo(const std::string& videoTag, const std::string& caption) override;

private:
    TLiftMain& Main_;
};

// Answers the map dialogs' queries from the main window's pages, lists and plugin objects.
class TLiftMainDialogHost : public TMapDialogHost {
public:
    explicit TLiftMainDialogHost(TLiftMain& main) : Main_(main) {}
    virtual ~TLiftMainDialogHost() = default;

    std::vector<std::string> MapPageNames() const override;
    std::vector<TGraphFields> GraphList() const override;
    std::vector<TTextFields> MapTextList() const override;
    void ForEachPluginObject(const std::function<void(TPluginObject&)>& visit) override;
    std::int32_t CountObjectsInCategory(std::int32_t category) override;

private:
    TLiftMain& Main_;
};
