/*
 * Builds and runs the lift map's main window. The constructor lays out the canvas, page bar, three
 * status panels and channel lamps, creates the mouse, link, editing, clipboard, gesture and hint
 * helpers, and wires their callbacks to one another. FormCreate then starts the life cycle,
 * installs the window services and starts the two timers, and FormDestroy undoes this. Map pages,
 * graphs, texts and plug-in objects live in lists, each of the last three behind its own lock.
 * Loading, clearing or switching a page re-derives each widget's visibility from
 * CurrentPageIndex_. Features with no service behind them report themselves unavailable instead of
 * acting.
 */
#include "mainwindow/lift_main.h"

#include "core/files/serial_log.h"
#include "core/ini/fast_ini_file.h"
#include "core/plugins/plugins.h"
#include "core/program/map_file_program.h"
#include "core/record/device_kinds.h"
#include "core/record/point_hint.h"
#include "core/record/point_list.h"
#include "core/services/main_window_services.h"
#include "core/services/unavailable_service.h"
#include "core/settings/settings.h"
#include "journal/windows/form_ohr_alarm.h"
#include "mainwindow/answer/answer_call.h"
#include "mainwindow/channel_lamps.h"
#include "mainwindow/clipboard/map_clipboard.h"
#include "mainwindow/dialogs/hint_window.h"
#include "mainwindow/editing/map_editing.h"
#include "mainwindow/lift_main_actions.h"
#include "mainwindow/lift_main_events.h"
#include "mainwindow/links/map_links.h"
#include "mainwindow/main_setup_services.h"
#include "mainwindow/map_canvas.h"
#include "mainwindow/map_editor.h"
#include "mainwindow/map_graph.h"
#include "mainwindow/map_text_label.h"
#include "mainwindow/menu/map_mouse.h"
#include "mainwindow/object_pictures.h"
#include "mainwindow/objects/object_menu_items.h"
#include "mainwindow/pages/page_bar.h"
#include "mainwindow/plugin_object_view.h"
#include "mainwindow/plugins/plugin_mouse.h"
#include "mainwindow/texts/map_graph_gestures.h"
#include "mainwindow/texts/map_text_gestures.h"
#include "mainwindow/timers/hover_hint.h"
#include "mainwindow/video_start.h"
#include "platform/file_replace.h"
#include "platform/process.h"
#include "platform/program_path.h"
#include "ui/font_settings.h"
#include "ui/form_placement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <new>

namespace {

constexpr const char* Attention = "Внимание";

// fromStdString reads the bytes as UTF-8.
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Without a serial log the text is dropped.
void Log(const std::string& text) {
    if (SerialLog)
        SerialLog->Write(text);
}

} // namespace

// Answers 0 when the time cannot be read. A time of exactly zero seconds becomes 1, so a real file
// never looks like "no age". The seconds are narrowed to 32 bits.
std::int32_t PictureFileAge(const std::string& path) {
    std::error_code ec;
    const auto time = std::filesystem::last_write_time(path, ec);
    if (ec)
        return 0;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
    return static_cast<std::int32_t>(seconds == 0 ? 1 : seconds);
}

TLiftMain::TLiftMain(TStartupServices services, QWidget* parent)
    : QMainWindow(parent), Services_(services), Life_(*this, *this, *this, services) {
    setObjectName("LiftMain");
    setWindowTitle("Карта лифтов");
    // ShowMessage and RunModal are assigned here and can be reassigned. By default they show a
    // warning box and run the dialog modally with exec.
    ShowMessage = [this](const QString& title, const QString& text) {
        QMessageBox::warning(this, title, text);
    };
    RunModal = [](QDialog& dialog) { return dialog.exec(); };
    InstallPageDialogs();
    Life_.Construct();
    // Run_ must exist before the window handle is made: Receive hands every message to
    // Run_->Messages.
    Run_ = std::make_unique<TLiftMainRunTime>(*this);
    Handle_ = std::make_unique<WindowHandle>([this](Message& message) { return Receive(message); });

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Canvas_ = new TMapCanvas(central);
    // Stretch 1 gives the canvas all spare height. The page bar below starts hidden.
    layout->addWidget(Canvas_, 1);
    PageBar_ = new TPageBar(central, [this] { LayoutPageButtons(); });
    PageBar_->hide();
    layout->addWidget(PageBar_);
    setCentralWidget(central);

    for (int n = 0; n < 3; ++n) {
        Panels_[n] = new QLabel(this);
        // Only panel 1 stretches. StatusText and SetStatusText accept just indices 0 to 2.
        statusBar()->addWidget(Panels_[n], n == 1 ? 1 : 0);
    }
    Lamps_ = new TChannelLampPanel(this);
    statusBar()->addPermanentWidget(Lamps_);
    Mouse_ = new TMapMouse(*this);
    Links_ = new TMapLinks(*this);
    PluginMouse_ = new TPluginMouse(*this);
    Editing_ = new TMapEditing(*this);
    Clipboard_ = new TMapClipboard(*this);
    Texts_ = new TMapTextGestures(*this);
    Graphs_ = new TMapGraphGestures(*this);
    HoverHint_ = new THoverHint(*this);
    // An id that matches no plug-in object is ignored.
    PluginMouse_->CopyPlugin = [this](std::uint32_t id) {
        if (TPluginObject* object = FindPluginObject(id))
            Clipboard_->pmPlugCopyClick(object);
    };
    // The map menu pastes and inserts at the point it was opened at; the frame opens the selection menu.
    Editing_->Clipboard = [this] {
        TMapClipboardView view;
        view.CopiedObject = Clipboard_->CopiedObject;
        view.CopiedGraph = Clipboard_->CopiedGraph;
        view.CopiedText = Clipboard_->CopiedText;
        view.CopiedPlugin = Clipboard_->CopiedPlugin;
        return view;
    };
    // Wraps a clipboard command so that it first takes the point where the map menu was opened. A
    // menu opened at (120, 40) pastes at (120, 40).
    const auto atPopupPoint = [this](void (TMapClipboard::*command)()) {
        return [this, command] {
            Clipboard_->PopupPoint = QPoint(Editing_->State.PopupPoint.X, Editing_->State.PopupPoint.Y);
            (Clipboard_->*command)();
        };
    };
    Editing_->PasteClick = atPopupPoint(&TMapClipboard::pmPasteClick);
    Editing_->LoadFromFileClick = atPopupPoint(&TMapClipboard::pmLoadFromFileClick);
    Editing_->PopupSelectionMenu = [this](QPoint at) {
        Clipboard_->PopupMenu3->popup(Canvas_->mapToGlobal(at));
    };
    Editing_->ClearMapLinks = [this] { Links_->ClearMapLinks(); };
    // Answers false, changing nothing, when there is no link number editor. Otherwise the number
    // is applied and true is returned.
    Editing_->ApplyLinkNumber = [this] {
        if (!Links_->LinkNumberEditor())
            return false;
        Links_->ApplyLinkNumber();
        return true;
    };

    MapMenu_ = menuBar()->addMenu("&Карта");
    QMenu* setup = menuBar()->addMenu("&Настройка");
    setup->addAction("&Параметры программы...", this, [this] { mParamsClick(); });
    setup->addSeparator();
    // The page and map-set commands are open exactly while the map may be edited or moved.
    QAction* const pageActions[] = {
        setup->addAction("&Добавить страницу для карты", this, [this] { mAddPageClick(); }),
        setup->addAction("&Удалить страницу", this, [this] { mDelMapClick(); }),
        setup->addAction("Сохранить набор карт", this, [this] { mSaveSetClick(); }),
        setup->addAction("Открыть набор карт", this, [this] { mLoadSetClick(); }),
    };
    // Re-evaluated each time the menu opens, so the four actions follow MapEditPoint and MapMove
    // without further signals. The array is copied into the lambda.
    connect(setup, &QMenu::aboutToShow, this, [pageActions] {
        const bool editable = MapEditPoint.load() || MapMove.load();
        for (QAction* action : pageActions)
            action->setEnabled(editable);
    });
    AddObjectCommandItems(*this, *setup);
    QAction* exit = menuBar()->addAction("&Выход");
    exit->setObjectName("mExit");
    connect(exit, &QAction::triggered, this, &QWidget::close);
    // Added to the window itself, so F1 works from any of its widgets. It does nothing when no
    // help file is set or the file is missing.
    QAction* help = new QAction(this);
    help->setShortcut(Qt::Key_F1);
    connect(help, &QAction::triggered, this, [this] {
        if (!HelpFile_.empty() && FileExists(HelpFile_))
            OpenDocument(HelpFile_);
    });
    addAction(help);

    // Timer1 ticks once a second and Timer2 every 100 ms. Neither starts until FormCreate.
    Timer1.setInterval(1000);
    Timer2.setInterval(100);
    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    connect(&Timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });
    resize(1024, 768);
}

TLiftMain::~TLiftMain() {
    // FormDestroy returns at once when the life cycle never started, so a window that never got
    // FormCreate is only torn down.
    FormDestroy();
}

void TLiftMain::FormCreate() {
    Life_.Start();
    // Copied only after Life_.Start, which runs first here.
    Run_->Timers.ToggleCheckCountdown = Life_.TumblerCheckCountdown;
    InstallWindowServices();
    // LiftMain is set before the timers start and cleared first in FormDestroy.
    LiftMain = Handle();
    Timer1.start();
    Timer2.start();
}

void TLiftMain::FormDestroy() {
    if (!Life_.Started())
        return;
    LiftMain = 0;
    // Set before anything is released, so the timer work can tell that the window is going away.
    Run_->Timers.Destroying = true;
    // Lines lent to other programs go back before the threads stop.
    Run_->BlockRequests.ReleaseAll();
    // Settings of a dialog's OK that the idle work has not written yet (the program ended at once).
    if (SettingsChanged || Run_->Timers.SaveSettingsPending) {
        // Both flags are cleared before the save, so the idle work cannot save a second time.
        SettingsChanged = false;
        Run_->Timers.SaveSettingsPending = false;
        Run_->Actions.SaveSettings();
    }
    // Services are removed only after the life cycle has stopped.
    Life_.Stop();
    RemoveWindowServices();
}

void TLiftMain::ShowStartupWarnings() {
    // Each warning gathered during start-up gets its own message box.
    for (const std::string& warning : Life_.TakeWarnings())
        ShowMessage(Attention, Q(warning));
}

// The close (FormClose) after the close question agreed.
void TLiftMain::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery()) {
        // A refused close question keeps the window open, with nothing saved.
        event->ignore();
        return;
    }
    // Placement and close settings are written only when a settings file is open.
    if (MainSettingsFile) {
        SaveFormPlacement(*MainSettingsFile, "Window", this);
        SaveCloseSettings(*MainSettingsFile);
        Life_.SaveSettingsOnClose();
    }
    if (FOhrAlarm)
        FOhrAlarm->close();
    Links_->ClearMapLinks();
    event->accept();
    // The program ends with its main window, also while a window of its own without an owner (a log
    // viewer) is open: that one would otherwise keep the program running with the main window hidden.
    QCoreApplication::quit();
}

QString TLiftMain::StatusText(int panel) const {
    // An index outside 0 to 2 gives an empty string.
    return panel >= 0 && panel < 3 ? Panels_[panel]->text() : QString();
}

void TLiftMain::SetStatusText(int panel, const QString& text) {
    if (panel >= 0 && panel < 3)
        Panels_[panel]->setText(text);
}

// --- messages

LRESULT TLiftMain::Receive(Message& message) {
    // A message no handler answers yields 0.
    return Run_->Messages.Dispatch(message).value_or(0);
}

TLiftMainEvents& TLiftMain::Events() {
    // Made on first use and kept for the window's life.
    if (!Events_)
        Events_ = std::make_unique<TLiftMainEvents>(*this);
    return *Events_;
}

bool TLiftMain::PostCommand(WPARAM argument, LPARAM code) {
    // The command comes back later through Receive. The answer is PostMessage's success.
    return PostMessage(Handle(), WM_MAIN_COMMAND, argument, code);
}

bool TLiftMain::ExecuteControlCommand(const std::shared_ptr<TGraphPoint>& object, std::uint8_t code) {
    // 255 dismisses the calls of a lift or voice block.
    if (code == 255 && IsValidPoint(object) && DismissCalls(Mouse_->AnswerHost, object)) {
        UpdateHint(*object);
        Canvas_->Painter().Invalidate(*Canvas_, *object);
        return true;
    }
    ReportServiceUnavailable("Monitoring control commands");
    return false;
}

std::optional<int> TLiftMain::FaultyLiftTotal() {
    // No total is known.
    return std::nullopt;
}

bool TLiftMain::StopLift(const std::shared_ptr<TGraphPoint>&, StopDone) {
    ReportServiceUnavailable("Lift stop");
    return false;
}

void TLiftMain::Timer1Timer() {
    Run_->Timers.Tick1(Now());
}

void TLiftMain::Timer2Timer() {
    Run_->Timers.Tick100();
    // The idle work: the settings saved when asked, menus and count labels.
    if (SettingsChanged) {
        // Cleared before SettingsDialogClosed runs, so a change raised during that call is handled
        // on the next tick.
        SettingsChanged = false;
        Run_->Timers.SettingsDialogClosed();
    }
    Run_->Timers.Idle();
}

void TLiftMain::StopTimers() {
    Timer1.stop();
    Timer2.stop();
}

// --- start-up steps

void TLiftMain::SetHintFont() {
    QFont font("Arial", 14);
    QToolTip::setFont(font);
}

void TLiftMain::LoadNosoundPicture() {
    const std::string path = MakeProgramPath("Звуковые сообщения.bmp");
    QPixmap picture;
    if (FileExists(path) && picture.load(Q(path)))
        Canvas_->Painter().SetImageNosound(picture);
}

void TLiftMain::RestorePlacement() {
    if (!MainSettingsFile)
        return;
    TFastIniFile& ini = *MainSettingsFile;
    const QRect r = geometry();
    // Each missing key falls back to the current geometry.
    setGeometry(ini.ReadInteger("Window", "Left", r.x()), ini.ReadInteger("Window", "Top", r.y()),
                ini.ReadInteger("Window", "Width", r.width()),
                ini.ReadInteger("Window", "Height", r.height()));
}

void TLiftMain::ApplyFontAndPen() {
    QFont windowFont = font();
    QColor colour = Qt::black;
    int captionSize = 9;
    // A "MainFont" section wins, and the caption size follows its point size. Otherwise
    // Setup/FontSize sets both, clamped to 1 for the window: FontSize 0 gives a 1 pt window font,
    // while CaptionFontOf still receives 0.
    if (MainSettingsFile && MainSettingsFile->SectionExists("MainFont")) {
        ::LoadFont(*MainSettingsFile, windowFont, colour, "MainFont", 9);
        captionSize = windowFont.pointSize();
    } else {
        captionSize = MainSettingsFile ? MainSettingsFile->ReadInteger("Setup", "FontSize", 9) : 9;
        windowFont.setPointSize(std::max(1, captionSize));
    }
    setFont(windowFont);
    Canvas_->Painter().SetCaptionFont(CaptionFontOf(windowFont, captionSize), colour);
}

void TLiftMain::CreateClock() {
    ReportServiceUnavailable("Clock widget");
}

void TLiftMain::CreateCallIndicator() {
    ReportServiceUnavailable("Call indicator");
}

void TLiftMain::OpenOperationalJournal() {
    ReportServiceUnavailable("Operational journal window");
}

void TLiftMain::LoadMotors() {
    ReportServiceUnavailable("Motor types");
}

void TLiftMain::CreateHintWindow() {
    // Made only once.
    if (!HintWindow_)
        HintWindow_ = new TFormHint(this);
}

void TLiftMain::CreateCounters() {
    ReportServiceUnavailable("Counter widgets");
}

void TLiftMain::LoadControlProgram() {
    if (ProgramFileName_.empty())
        return;
    // No interpreter: the program does not run.
    ReportServiceUnavailable("Control programs");
    // A named program turns ProgEnable off, since it cannot run.
    ProgEnable = false;
}

// --- shut-down steps

void TLiftMain::FreeGraphsAndTexts() {
    {
        // The two locks are taken one after the other, never together.
        std::lock_guard lock(GraphLock_);
        GraphList_.clear();
    }
    std::lock_guard lock(TextLock_);
    MapTextList_.clear();
}

void TLiftMain::FreeObjects() {
    // PointList.Clear hands back the removed objects. Each one's area and caption are invalidated
    // so the canvas repaints without them.
    for (const auto& object : PointList.Clear())
        FreeObject(object);
}

void TLiftMain::FreePluginObjects() {
    std::lock_guard lock(PluginLock_);
    // Views are deleted before their objects, since each view refers to its object.
    for (auto& view : PluginViews_)
        delete view.data();
    PluginViews_.clear();
    for (auto& object : PluginObjectList_) {
        // The clipboard forgets each plug-in before PlugObjDone. The null check covers a clipboard
        // that is already gone.
        if (Clipboard_)
            Clipboard_->ForgetPlugin(object.get());
        PlugObjDone(object.get());
    }
    PluginObjectList_.clear();
}

void TLiftMain::FreePages() {
    MapPageList_.clear();
    // Index 0 stays even with no page left; GetMapPage then answers null.
    CurrentPageIndex_ = 0;
}

// --- pages

const MAPINFO* TLiftMain::GetMapPage(std::int32_t page) const {
    return page >= 0 && page < MapPageCount() ? MapPageList_[static_cast<std::size_t>(page)].get() : nullptr;
}

void TLiftMain::SetBackgroundOfCurrentPage() {
    const MAPINFO* page = GetCurrentMapPage();
    Canvas_->SetBackground(page ? page->Background : QPixmap());
}

void TLiftMain::ShowPageWidgets() {
    {
        std::lock_guard lock(GraphLock_);
        for (auto& graph : GraphList_)
            graph->setVisible(graph->MapIndex() == CurrentPageIndex_);
    }
    {
        std::lock_guard lock(TextLock_);
        for (auto& text : MapTextList_)
            if (text->Label())
                text->Label()->setVisible(text->Visible && text->MapIndex == CurrentPageIndex_);
    }
    std::lock_guard lock(PluginLock_);
    for (auto& view : PluginViews_)
        if (view)
            view->setVisible(view->Object().Object()->MapIndex == CurrentPageIndex_);
}

bool TLiftMain::LoadMapPage(const std::string& fileName, std::int32_t page) {
    // When LoadMap fails, nothing else changes.
    if (!LoadMap(*this, MakeProgramPath(fileName), page, Handle()))
        return false;
    LoadPageBackground();
    Panels_[0]->setText(Q(fileName));
    SetPageFileName(page, fileName);
    LayoutPageButtons();
    RebuildMapMenu();
    ShowPageWidgets();
    // The ping thread starts only after a page has loaded.
    Services_.Polling->StartPingThread();
    return true;
}

bool TLiftMain::ClearMapPage(std::int32_t page) {
    if (page < 0 || page >= MapPageCount())
        return false;
    // If the points cannot be removed, nothing else on the page is touched.
    if (!Run_->Removal.RemoveIf([page](const TGraphPoint& p) { return p.MapIndex == page; })) {
        ShowMessage(Attention, "Не удается очистить карту...");
        return false;
    }
    {
        std::lock_guard lock(GraphLock_);
        std::erase_if(GraphList_, [page](const std::unique_ptr<TGraph>& g) { return g->MapIndex() == page; });
    }
    {
        std::lock_guard lock(TextLock_);
        std::erase_if(MapTextList_, [page](const std::unique_ptr<TText>& t) { return t->MapIndex == page; });
    }
    {
        // The page's plug-in objects go with it.
        std::lock_guard lock(PluginLock_);
        for (auto& view : PluginViews_)
            if (view && view->Object().Object()->MapIndex == page)
                delete view.data();
        std::erase_if(PluginViews_, [](const QPointer<TPluginObjectView>& v) { return v.isNull(); });
        std::erase_if(PluginObjectList_, [this, page](const std::unique_ptr<TPluginObject>& o) {
            if (o->Object()->MapIndex != page)
                return false;
            Clipboard_->ForgetPlugin(o.get());
            PlugObjDone(o.get());
            return true;
        });
    }
    MAPINFO& info = *MapPageList_[static_cast<std::size_t>(page)];
    // The picture name is cleared before LoadPageBackground, so the current page loads no picture.
    // The background is emptied below for other pages as well.
    info.PictureFile.clear();
    if (page == CurrentPageIndex_)
        LoadPageBackground();
    info.Background = QPixmap();
    info.FileName.clear();
    info.PictureAge = 0;
    if (info.Button)
        info.Button->setText(QString());
    // The emptied page marks the map as modified.
    MapModified = true;
    return true;
}

bool TLiftMain::SaveMapPage(const std::string& fileName, std::int32_t page) {
    const MAPINFO* info = GetMapPage(page);
    // Taken before SaveMap so that the name can be put back if the save fails.
    const std::string previous = info ? info->FileName : std::string();
    const bool saved = SaveMap(*this, MakeProgramPath(fileName), page);
    if (!saved) {
        // A page names only a file it was written to.
        SetPageFileName(page, previous);
        Log("Map page could not be saved: " + fileName);
    }
    return saved;
}

void TLiftMain::LoadPageBackground() {
    // Background and age are reset first, so a missing or unreadable picture leaves an empty
    // background with age 0. Repaint always runs.
    BackgroundNeedsReload = false;
    if (CurrentPageIndex_ < 0 || CurrentPageIndex_ >= MapPageCount())
        return;
    MAPINFO& page = *MapPageList_[static_cast<std::size_t>(CurrentPageIndex_)];
    page.Background = QPixmap();
    page.PictureAge = 0;
    const std::string path = page.PictureFile.empty() ? std::string() : MakeProgramPath(page.PictureFile);
    if (!path.empty() && FileExists(path)) {
        // Drawings are turned into a bitmap by the external map editor. Other files load directly.
        if (IsMapDrawing(page.PictureFile)) {
            ConvertDrawing(page);
        } else if (page.Background.load(Q(path))) {
            page.PictureAge = PictureFileAge(path);
        } else {
            Log("Map picture could not be read: " + page.PictureFile);
        }
    }
    Repaint();
}

bool TLiftMain::ConvertDrawing(MAPINFO& page) {
    // The editor comes from Setup under MapEditorKey, with the default when no settings file is
    // open.
    const std::string editorSetting =
        MainSettingsFile ? MainSettingsFile->ReadString("Setup", MapEditorKey, DefaultMapEditor)
                         : DefaultMapEditor;
    const std::string editor = MakeProgramPath(editorSetting);
    if (!FileExists(editor)) {
        ShowMessage(Attention, "Не найдена программа Tredo...\nТребуется установить дополнительно...");
        page.PictureFile.clear();
        return false;
    }
    const std::string bitmap = ProgramFolder() + MapEditorBitmap;
    // An old bitmap is removed first, so it cannot pass for this run's output.
    std::remove(bitmap.c_str());
    // The bitmap is asked for 4 pixels smaller than the canvas each way: a 1000×700 canvas gives
    // 996×696.
    const int height = Canvas_->height() - 4;
    const int width = Canvas_->width() - 4;
    // An editor still running at the time limit is ended: it must not write its bitmap later, into the
    // conversion of another page.
    std::string output;
    ReadProgramOutput(editor, MapEditorArguments(MakeProgramPath(page.PictureFile), bitmap, height, width),
                      output, MapEditorWaitMs);
    if (FileExists(bitmap) && page.Background.load(Q(bitmap))) {
        // The age comes from the drawing file, not the temporary bitmap.
        page.PictureAge = PictureFileAge(MakeProgramPath(page.PictureFile));
        std::remove(bitmap.c_str());
        return true;
    }
    std::remove(bitmap.c_str());
    // On failure the picture name is cleared, so later loads of this page do not run the editor
    // again.
    page.PictureFile.clear();
    return false;
}

void TLiftMain::Repaint() {
    SetBackgroundOfCurrentPage();
    Canvas_->update();
}

std::string TLiftMain::PagePicture(std::int32_t page) const {
    const MAPINFO* info = GetMapPage(page);
    return info ? info->PictureFile : std::string();
}

void TLiftMain::SetPagePicture(std::int32_t page, std::string_view fileName) {
    if (page >= 0 && page < MapPageCount())
        MapPageList_[static_cast<std::size_t>(page)]->PictureFile = fileName;
}

void TLiftMain::SetPageFileName(std::int32_t page, std::string_view fileName) {
    if (page >= 0 && page < MapPageCount())
        MapPageList_[static_cast<std::size_t>(page)]->FileName = fileName;
}

// --- objects and their pictures

void TLiftMain::SelectObjectImages(TGraphPoint& record) {
    const TKindPictures pictures = KindPictures(record.Type, record.Attrib);
    // An image list file of the object's own is tried first. Otherwise the shared list for its
    // kind and count is used.
    if (!LoadObjectImageList(pictures.Count, record))
        record.Images = &MainLists_.Get(pictures.List, pictures.Count);
    if (record.Type == KindProgramPicture)
        record.KindArea.PictureCount = record.Images.load()->Count();
}

bool TLiftMain::LoadObjectImageList(int count, TGraphPoint& object) {
    const std::string file = object.GetImageListFile();
    if (file.empty())
        return false;
    // The last argument is false only for program pictures.
    const PixmapImageList* list = PictureLists_.Load(count, file, object.Type != KindProgramPicture);
    if (!list)
        return false;
    object.Images = list;
    return true;
}

void TLiftMain::FreeObject(const std::shared_ptr<TGraphPoint>& object) {
    if (!object)
        return;
    // Both the object's area and its caption area are invalidated.
    Canvas_->Painter().Invalidate(*Canvas_, *object);
    Canvas_->Painter().InvalidateCaption(*Canvas_, *object);
}

void TLiftMain::UpdateHint(TGraphPoint& record) {
    record.UpdateHint(THintContext{0, StartupMuteCounter.load()});
}

void TLiftMain::CreateGraph(const TGraphFields& fields) {
    auto graph = std::make_unique<TGraph>(Canvas_);
    graph->SetFields(fields);
    graph->Model().Load();
    // A new graph is visible only when it belongs to the current page.
    graph->setVisible(fields.MapIndex == CurrentPageIndex_);
    AttachGraph(std::move(graph));
}

void TLiftMain::CreateMapText(const TTextFields& fields) {
    auto text = std::make_unique<TText>(Canvas_, fields.Left, fields.Top, Q(fields.Text));
    text->Label()->setParent(Canvas_);
    ApplyTextFields(*text, fields);
    if (text->Label()->AutoSize())
        text->Label()->adjustSize(); // to the font the fields gave
    AttachMapText(std::move(text));
}

std::unique_ptr<TPluginObject> TLiftMain::CreatePluginObject(int plugin, std::int32_t x, std::int32_t y,
                                                             std::int32_t page) {
    AVPLUGIN* p = Plugins.Get(plugin);
    if (!p)
        return nullptr;
    // The names already taken are gathered under the lock. The lock is released before the new
    // object is made.
    std::vector<std::string> taken;
    {
        std::lock_guard lock(PluginLock_);
        for (const auto& object : PluginObjectList_)
            taken.push_back(object->GetProgName());
    }
    try {
        return ::CreatePluginObject(*p, Handle(), x, y, page, taken);
    } catch (const std::bad_alloc&) {
        // A size the memory cannot hold: no object.
        return nullptr;
    }
}

void TLiftMain::AddPluginObject(std::unique_ptr<TPluginObject> object) {
    if (!object)
        return;
    // The view is made outside the lock; view and object are appended together under it.
    auto* view = new TPluginObjectView(*object, Canvas_);
    view->setVisible(object->Object()->MapIndex == CurrentPageIndex_);
    std::lock_guard lock(PluginLock_);
    PluginViews_.push_back(view);
    PluginObjectList_.push_back(std::move(object));
}

std::vector<TGraphFields> TLiftMain::GraphList() const {
    std::vector<TGraphFields> fields;
    // Callers get a copy of the fields taken under the lock.
    std::lock_guard lock(GraphLock_);
    for (const auto& graph : GraphList_)
        fields.push_back(graph->Fields());
    return fields;
}

std::vector<TTextFields> TLiftMain::MapTextList() const {
    std::vector<TTextFields> fields;
    std::lock_guard lock(TextLock_);
    for (const auto& text : MapTextList_)
        fields.push_back(TextFieldsOf(*text));
    return fields;
}

void TLiftMain::ForEachPluginObject(const std::function<void(TPluginObject&)>& visit) {
    // visit runs while PluginLock_ is held.
    std::lock_guard lock(PluginLock_);
    for (const auto& object : PluginObjectList_)
        visit(*object);
}

std::size_t TLiftMain::GraphCount() const {
    std::lock_guard lock(GraphLock_);
    return GraphList_.size();
}

std::size_t TLiftMain::MapTextCount() const {
    std::lock_guard lock(TextLock_);
    return MapTextList_.size();
}

TText* TLiftMain::FindMapText(const std::function<bool(const TText&)>& pred) const {
    // The pointer is returned after unlocking; the list still owns the text.
    std::lock_guard lock(TextLock_);
    for (const auto& text : MapTextList_)
        if (pred(*text))
            return text.get();
    return nullptr;
}

std::vector<std::shared_ptr<TGraphPoint>> TLiftMain::SelectionList() const {
    // Empty when the editing helper does not exist.
    return Editing_ ? Editing_->SelectionList() : std::vector<std::shared_ptr<TGraphPoint>>{};
}

std::size_t TLiftMain::PluginObjectCount() const {
    std::lock_guard lock(PluginLock_);
    return PluginObjectList_.size();
}

// --- lamps and video

void TLiftMain::LayoutChannelLampPanel() {
    // After the lamps are laid out, FormResize runs so the window fits the new panel.
    Lamps_->Layout(Services_.Polling->LineCount(), ShowCmvLeds.load());
    FormResize();
    statusBar()->update();
}

void TLiftMain::DrawChannelLamp(int channel, const QColor& colour) {
    // Nothing is drawn while the lamps or the status bar are hidden.
    if (!ShowCmvLeds.load() || !statusBar()->isVisible())
        return;
    Lamps_->DrawChannelLamp(channel, colour);
}

int TLiftMain::StartVideoForObjects() {
    const int opened = ::StartVideoForObjects(PointList, *Services_.Video);
    // The main window is activated again after the video windows open.
    activateWindow();
    return opened;
}

bool TLiftMain::StartObjectVideo(const TGraphPoint& object) {
    return ::StartObjectVideo(object, *Services_.Video, StartupMuteCounter.load());
}
