#pragma once
// The main window TLiftMain: the map canvas with its pages, the status bar with the channel lamps, and
// the window's parts of start-up and shut-down, which TLiftMainLifecycle runs in order. It is the map
// reader's host, and the main window that the monitoring link and the SMS thread talk to.
#include "core/map/map_page.h"
#include "mainwindow/main_picture_lists.h"
#include "mainwindow/map_info.h"
#include "mainwindow/startup/lift_main_lifecycle.h"
#include "remote/monitoring/nz_main_window.h"
#include "remote/sms/sms_main_window.h"
#include "ui/picture_list.h"
#include "ui/window_handle.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QAction;
class QDialog;
class QWheelEvent;
class QResizeEvent;
class QLabel;
class QMenu;
class TMapClipboard;
class TMapGraphGestures;
class TMapLabel;
class TMapTextGestures;
class TMainWindowServices;
class TChannelLampPanel;
class TFastIniFile;
class TLiftMainEvents;
class TGraph;
class TMapCanvas;
class TMapLabel;
class TMapLinks;
class TMapEditing;
class TMapMouse;
class TPluginMouse;
class TPluginObjectView;
class TText;
class THoverHint;
class TFormHint;
struct TLiftMainRunTime;

// The file's age as map pages keep it (seconds; 0 for a missing file).
std::int32_t PictureFileAge(const std::string& path);

class TLiftMain : public QMainWindow,
                  public ILiftMainSteps,
                  public TMapPageHost,
                  public NzMainWindow,
                  public SmsMainWindow {
    Q_OBJECT

public:
    // The constructor's part of start-up: program folder, start-up mute, "Lift.ini".
    explicit TLiftMain(TStartupServices services = {}, QWidget* parent = nullptr);
    // The shut-down (FormDestroy) when start-up ran.
    ~TLiftMain() override;

    // The whole start-up; the timers start after its last step.
    void FormCreate();
    // The shut-down; also run by the destructor.
    void FormDestroy();
    // Shows the warnings found during start-up, each once; call after the window is shown.
    void ShowStartupWarnings();

    HWND Handle() const { return Handle_->Handle(); }
    // The help file, opened with the desktop's opener by F1.
    void SetHelpFile(const std::string& path) { HelpFile_ = path; }
    TLiftMainLifecycle& Lifecycle() { return Life_; }
    TMapCanvas* Canvas() const { return Canvas_; }
    TChannelLampPanel* LampPanel() const { return Lamps_; }
    // Mouse presses and held keys on the map, and the object menu.
    TMapMouse& Mouse() { return *Mouse_; }
    // Moving, selecting and editing on the map with the mouse and the keyboard.
    TMapEditing& Editing() { return *Editing_; }
    // The hover hint of the map and its one counter (timers/hover_hint.*).
    THoverHint& HoverHint() { return *HoverHint_; }
    // Object events: the state handler, the announcements and the call queue.
    TLiftMainEvents& Events();
    QString StatusText(int panel) const;
    void SetStatusText(int panel, const QString& text);
    const TStartupServices& Services() const { return Services_; }
    // Message map, schedules, the one removal of objects, line requests of other programs.
    TLiftMainRunTime& RunTime() { return *Run_; }

    // Map pages.
    bool LoadMapPage(const std::string& fileName, std::int32_t page);
    // False, the page left as it was, when the lines could not be paused or there is no such page.
    bool ClearMapPage(std::int32_t page);
    bool SaveMapPage(const std::string& fileName, std::int32_t page);
    void LoadPageBackground();
    void mAddPageClick();
    void SelectMapPage(std::int32_t page);
    // Map pages and map sets (pages/lift_main_pages.cpp).
    bool DeleteMapPage(std::int32_t page);
    void mDelMapClick();
    bool SaveMapSet(const std::string& fileName);
    bool SaveMapSetAs(bool ask);
    // Saves what is open: the page file of a single-page map opened from a page file, the map set and its
    // pages otherwise. False when something was not saved (and said so).
    bool SaveOpenMap();
    void mSaveSetClick();
    void mLoadSetClick();
    void FormMouseWheelDown();
    void FormMouseWheelUp();
    // Asks for a map set file (title, preset name, save or open); empty when cancelled. Tests replace it.
    std::function<std::string(const QString&, const std::string&, bool)> AskMapSetFile;
    // The question about unsaved map changes: QMessageBox::Save, Discard or Cancel. Tests replace it.
    std::function<int()> AskUnsavedMap;
    // A question with Yes and No (title, text); true for Yes. Empty: a message box. Tests replace it.
    std::function<bool(const QString&, const QString&)> AskYesNo;
    // The close question (lift_main_close.cpp): false keeps the program running.
    bool FormCloseQuery();
    // The idle work's menu states: "&Выход" open unless closing is disabled.
    void EnableMenuItems();
    std::function<void(const QString&, const QString&)> ShowInformation;
    // Samples every graph that is due (graph/lift_main_graphs.cpp).
    void GraphTimeTick(TDateTime now);
    void ForEachGraph(const std::function<void(TGraph&)>& visit);
    const MAPINFO* GetMapPage(std::int32_t page) const;
    const MAPINFO* GetCurrentMapPage() const { return GetMapPage(CurrentPageIndex_); }
    bool LoadObjectImageList(int count, TGraphPoint& object);
    void FreeObject(const std::shared_ptr<TGraphPoint>& object);
    std::size_t GraphCount() const;
    std::size_t MapTextCount() const;
    // The first text for which pred holds, searched under the list's lock; null when none.
    TText* FindMapText(const std::function<bool(const TText&)>& pred) const;
    std::size_t PluginObjectCount() const;

    // Links between objects on the map (links/).
    TMapLinks& Links() { return *Links_; }
    // The label of the first map text of any page whose bounds hold the point; null when none.
    TMapLabel* TextAtPointAnyPage(int x, int y) const;

    // Plug-in objects by their numbers (plugins/lift_main_plugins.cpp); GUI thread, where alone objects
    // are removed. A number that names no object (0, or a removed one) finds nothing.
    TPluginMouse& PluginMouse() { return *PluginMouse_; }
    // The first plug-in object of the current page under the point, 0 for none.
    std::uint32_t PluginObjectAt(int x, int y) const;
    TPluginObject* FindPluginObject(std::uint32_t id) const;
    // Runs visit under the list's lock; false when the number names none.
    bool WithPluginObject(std::uint32_t id, const std::function<void(TPluginObject&)>& visit);
    TPluginObjectView* PluginView(std::uint32_t id) const;
    // Takes the object off the map, tells its plug-in and frees it; false when there is none.
    bool RemovePluginObject(std::uint32_t id);
    // Repaints the object when it lies on the current page.
    void RepaintPluginObject(std::uint32_t id);
    // The 100-ms repaint of animated plug-in objects of the current page that ask for it.
    void AnimatePluginObjects();
    // Map texts and graphs on the map (texts/lift_main_texts.cpp): attaching routes their mouse to the
    // gestures and adds them to their list; removing destroys them. The copies are made under the list's
    // lock from a text or graph still on the map, null otherwise.
    void AttachMapText(std::unique_ptr<TText> text);
    void AttachGraph(std::unique_ptr<TGraph> graph);
    bool RemoveMapText(const TText* text);
    bool RemoveGraph(const TGraph* graph);
    TText* TextOfLabel(const QObject* label) const;
    std::unique_ptr<TText> CopyMapText(const TMapLabel* label) const;
    std::unique_ptr<TGraph> CopyGraph(const TGraph* graph) const;
    TMapTextGestures& Texts() { return *Texts_; }
    TMapGraphGestures& Graphs() { return *Graphs_; }
    // The map clipboard and the selection it copies (clipboard/).
    TMapClipboard& Clipboard() { return *Clipboard_; }

    // Status-bar lamps.
    void LayoutChannelLampPanel() override;
    // The status panels shared out along the window's width, the page buttons laid out again, the page
    // background marked for reloading (objects/lift_main_resize.cpp).
    void FormResize();
    void DrawChannelLamp(int channel, const QColor& colour);

    // Video of objects with cameras.
    int StartVideoForObjects();
    bool StartObjectVideo(const TGraphPoint& object);

    // Settings: menu "&Параметры программы...", behind the settings password; after OK the dialog's changes
    // are restarted (lift_main_setup.cpp).
    void mParamsClick();
    // Runs a modal dialog (the password prompt, the settings dialog); tests answer it.
    std::function<int(QDialog&)> RunModal;
    // The restarts and seams installed for the run; null before start-up and after shut-down.
    TMainWindowServices* WindowServices() const { return WindowServices_.get(); }
    // The page's name while the settings dialog edits it.
    std::string EditedPageName;

    // How messages are shown; tests replace it (title, text).
    std::function<void(const QString&, const QString&)> ShowMessage;
    bool MapModified = false;
    bool SettingsChanged = false;
    bool BackgroundNeedsReload = false;
    // Time limit of a map drawing's conversion by the map editor.
    int MapEditorWaitMs = 60 * 1000;

    // TMapFileHost / TMapPageHost.
    void SelectObjectImages(TGraphPoint& record) override;
    std::int32_t CurrentPageIndex() const override { return CurrentPageIndex_; }
    void CreateGraph(const TGraphFields& graph) override;
    void CreateMapText(const TTextFields& text) override;
    std::unique_ptr<TPluginObject> CreatePluginObject(int plugin, std::int32_t x, std::int32_t y,
                                                      std::int32_t page) override;
    void AddPluginObject(std::unique_ptr<TPluginObject> object) override;
    std::int32_t MapPageCount() const override { return static_cast<std::int32_t>(MapPageList_.size()); }
    std::string PagePicture(std::int32_t page) const override;
    void SetPagePicture(std::int32_t page, std::string_view fileName) override;
    void SetPageFileName(std::int32_t page, std::string_view fileName) override;
    std::string ProgramFileName() const override { return ProgramFileName_; }
    void SetProgramFileName(std::string_view fileName) override { ProgramFileName_ = fileName; }
    void LoadControlProgram() override;
    std::vector<std::shared_ptr<TGraphPoint>> SelectionList() const override;
    std::vector<TGraphFields> GraphList() const override;
    std::vector<TTextFields> MapTextList() const override;
    void ForEachPluginObject(const std::function<void(TPluginObject&)>& visit) override;
    void UpdateHint(TGraphPoint& record) override;

    // NzMainWindow.
    bool PostCommand(WPARAM argument, LPARAM code) override;
    bool ExecuteControlCommand(const std::shared_ptr<TGraphPoint>& object, std::uint8_t code) override;
    // SmsMainWindow.
    std::optional<int> FaultyLiftTotal() override;
    bool StopLift(const std::shared_ptr<TGraphPoint>& block, StopDone done) override;

    // ILiftMainSteps.
    void SetHintFont() override;
    void LoadNosoundPicture() override;
    void CreateLinkLines() override {}
    void CreateCallQueue() override {}
    void CreateLists() override {}
    void AddFirstPage() override { mAddPageClick(); }
    void RestorePlacement() override;
    void ApplyFontAndPen() override;
    void CreateClock() override;
    void CreateCallIndicator() override;
    void Refresh() override { update(); }
    bool LoadStartMapPage(const std::string& fileName) override { return LoadMapPage(fileName, 0); }
    bool LoadMapSet(const std::string& fileName) override;
    void OpenOperationalJournal() override;
    void SetHintPauses() override {}
    void LoadMotors() override;
    void CreateHintWindow() override;
    void CreateCounters() override;
    bool PostMainCommand(WPARAM argument, LPARAM code) override { return PostCommand(argument, code); }
    void StopTimers() override;
    void FreeVoiceWindow() override {}
    void FreeGraphsAndTexts() override;
    void FreeObjects() override;
    void FreeThresholdQueueAndSelection() override {}
    void FreePluginObjects() override;
    void FreePages() override;
    void ClearLinkLines() override {}
    void FreeCallQueue() override {}
    void FreeProgramWindow() override {}

protected:
    void closeEvent(QCloseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // What the window keeps of itself in [Setup] on closing.
    void SaveCloseSettings(TFastIniFile& ini);
    LRESULT Receive(Message& message);
    void Timer1Timer();
    void Timer2Timer();
    void LayoutPageButtons();
    void RebuildMapMenu();
    void mMapClick(QAction* item);
    void PageButtonClick(QObject* sender);
    void SwapMapPages(std::int32_t from, std::int32_t to);
    // Every page names its file; else the first without one is named in a message and false.
    bool PagesHaveFiles();
    void ShowCurrentPage();
    void InstallPageDialogs();
    void ShowPageWidgets();
    void SetBackgroundOfCurrentPage();
    bool ConvertDrawing(MAPINFO& page);
    void Repaint();
    void InstallWindowServices();
    void RemoveWindowServices();

    TStartupServices Services_;
    std::unique_ptr<TMainWindowServices> WindowServices_;
    TLiftMainLifecycle Life_;
    std::unique_ptr<WindowHandle> Handle_;
    TMapCanvas* Canvas_ = nullptr;
    TChannelLampPanel* Lamps_ = nullptr;
    QLabel* Panels_[3] = {};
    QWidget* PageBar_ = nullptr;
    bool LayingOutButtons_ = false;
    QMenu* MapMenu_ = nullptr;
    QTimer Timer1;
    QTimer Timer2;

    std::vector<std::unique_ptr<MAPINFO>> MapPageList_;
    std::int32_t CurrentPageIndex_ = 0;
    std::string ProgramFileName_;
    std::string HelpFile_;
    NEWIMAGES PictureLists_;
    TMainPictureLists MainLists_;

    mutable std::mutex GraphLock_;
    std::vector<std::unique_ptr<TGraph>> GraphList_;
    mutable std::mutex TextLock_;
    std::vector<std::unique_ptr<TText>> MapTextList_;
    mutable std::mutex PluginLock_;
    std::vector<std::unique_ptr<TPluginObject>> PluginObjectList_;
    std::vector<QPointer<TPluginObjectView>> PluginViews_;
    TMapClipboard* Clipboard_ = nullptr;
    TMapTextGestures* Texts_ = nullptr;
    TMapGraphGestures* Graphs_ = nullptr;
    std::unique_ptr<TLiftMainRunTime> Run_;
    std::unique_ptr<TLiftMainEvents> Events_;
    TMapMouse* Mouse_ = nullptr;
    TMapLinks* Links_ = nullptr;
    TPluginMouse* PluginMouse_ = nullptr;
    TMapEditing* Editing_ = nullptr;
    THoverHint* HoverHint_ = nullptr;
    TFormHint* HintWindow_ = nullptr;
};
