// The main window's map pages: adding, selecting and deleting pages, their buttons and menu, paging with
// the wheel, and map sets (".lms").
#include "core/program/map_file_program.h"
#include "core/record/point_list.h"
#include "core/settings/settings.h"
#include "mainwindow/editing/map_editing.h"
#include "mainwindow/lift_main.h"
#include "mainwindow/lift_main_actions.h"
#include "mainwindow/links/map_links.h"
#include "mainwindow/map_canvas.h"
#include "mainwindow/map_graph.h"
#include "mainwindow/map_text_label.h"
#include "mainwindow/pages/map_set_file.h"
#include "mainwindow/plugin_object_view.h"
#include "platform/file_replace.h"
#include "platform/program_path.h"

#include <QActionGroup>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QWheelEvent>

#include <filesystem>

namespace {

// Each map-menu item's data is MapMenuTag plus its page index, so the page is recovered by
// subtracting the tag; mMapClick ignores data below the tag.
constexpr int MapMenuTag = 2000;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The two names lead to the same file.
bool SameFile(const std::string& a, const std::string& b) {
    // Both names are resolved against the program folder and made canonical where they exist. On
    // error, weakly_canonical with an error code returns an empty path, so two names that both
    // fail compare as the same.
    std::error_code ec;
    const auto x = std::filesystem::weakly_canonical(MakeProgramPath(a), ec);
    const auto y = std::filesystem::weakly_canonical(MakeProgramPath(b), ec);
    return x == y;
}

} // namespace

// The page is named after its future 1-based number; for example, with two pages the new one is
// "Карта 3". Its button starts hidden because LayoutPageButtons decides its size and visibility.
void TLiftMain::mAddPageClick() {
    auto page = std::make_unique<MAPINFO>();
    page->UserName = "Карта " + std::to_string(MapPageList_.size() + 1);
    page->Button = new QToolButton(PageBar_);
    page->Button->setFixedHeight(22);
    page->Button->hide();
    QToolButton* button = page->Button;
    // The click is matched by the button pointer, which travels with its MAPINFO when SwapMapPages
    // swaps records, so a moved page's button still selects it.
    connect(button, &QToolButton::clicked, this, [this, button] { PageButtonClick(button); });
    MapPageList_.push_back(std::move(page));
    // The menu is rebuilt before the selection so the new page already has an item for
    // ShowCurrentPage to check.
    RebuildMapMenu();
    SelectMapPage(MapPageCount() - 1);
}

// Searches the pages one by one; a sender that matches no page's button does nothing.
void TLiftMain::PageButtonClick(QObject* sender) {
    for (std::int32_t n = 0; n < MapPageCount(); ++n)
        if (MapPageList_[static_cast<std::size_t>(n)]->Button == sender) {
            SelectMapPage(n);
            return;
        }
}

void TLiftMain::SelectMapPage(std::int32_t page) {
    // Out-of-range pages are ignored, and so is reselecting the page already painted with a loaded
    // background. A null background lets the same page be shown again, which loads its picture.
    if (page < 0 || page >= MapPageCount() ||
        (page == CurrentPageIndex_ && Canvas_->Painter().CurrentPage() == page &&
         !Canvas_->Background().isNull()))
        return;
    CurrentPageIndex_ = page;
    // Map links and the selection frame belong to the page being left, so they are cleared before
    // the switch; either helper may be absent.
    if (Links_)
        Links_->ClearMapLinks();
    if (Editing_)
        Editing_->ShowSelectionFrame(false);
    ShowCurrentPage();
}

void TLiftMain::ShowCurrentPage() {
    const std::int32_t page = CurrentPageIndex_;
    Canvas_->Painter().SetCurrentPage(page);
    MAPINFO& info = *MapPageList_[static_cast<std::size_t>(page)];
    // The picture is loaded only when the page has a file and no background yet; otherwise the
    // page is only repainted.
    if (info.Background.isNull() && !info.PictureFile.empty())
        LoadPageBackground();
    else
        Repaint();
    Panels_[0]->setText(Q(info.FileName));
    setWindowTitle(Q(info.UserName));
    // Check marks are matched by tag, not by position in the menu.
    for (QAction* action : MapMenu_->actions())
        action->setChecked(action->data().toInt() == MapMenuTag + page);
    LayoutPageButtons();
}

void TLiftMain::RebuildMapMenu() {
    MapMenu_->clear();
    // The group makes the items mutually exclusive; it is parented to the menu.
    auto* group = new QActionGroup(MapMenu_);
    for (std::int32_t n = 0; n < MapPageCount(); ++n) {
        QAction* item = MapMenu_->addAction(Q(MapPageList_[static_cast<std::size_t>(n)]->UserName));
        item->setData(MapMenuTag + n);
        item->setCheckable(true);
        item->setChecked(n == CurrentPageIndex_);
        group->addAction(item);
        connect(item, &QAction::triggered, this, [this, item] { mMapClick(item); });
    }
    // The page menu is shown only while there is more than one page.
    MapMenu_->menuAction()->setVisible(MapPageCount() > 1);
    LayoutPageButtons();
}

void TLiftMain::mMapClick(QAction* item) {
    const int tag = item->data().toInt();
    if (tag < MapMenuTag)
        return;
    SelectMapPage(tag - MapMenuTag);
    item->setChecked(true);
}

void TLiftMain::LayoutPageButtons() {
    // LayingOutButtons_ stops a nested call from running a second layout while one is in progress.
    if (LayingOutButtons_)
        return;
    LayingOutButtons_ = true;
    // Buttons are shown only with the MapButtons setting and more than one page.
    const bool shown = MapButtons.load() && MapPageList_.size() > 1;
    PageBar_->setVisible(shown);
    const int clientWidth = centralWidget() ? centralWidget()->width() : width();
    int x = 0;
    for (std::int32_t n = 0; n < MapPageCount(); ++n) {
        QToolButton* button = MapPageList_[static_cast<std::size_t>(n)]->Button;
        if (!button)
            continue;
        if (!shown || clientWidth < x) {
            button->hide();
            continue;
        }
        const QString caption =
            "(" + QString::number(n + 1) + ") " + Q(MapPageList_[static_cast<std::size_t>(n)]->UserName);
        button->setText(caption);
        // Width is the caption's advance plus a 16-pixel margin; for example, a 100-pixel caption
        // gives a 116-pixel button at x, and x then moves on by 116.
        const int w = QFontMetrics(font()).horizontalAdvance(caption) + 16;
        button->setGeometry(x, 1, w, 22);
        button->setFixedWidth(w);
        QPalette palette = button->palette();
        // The current page's caption is blue and the others are black.
        palette.setColor(QPalette::ButtonText, n == CurrentPageIndex_ ? QColor(0, 0, 255) : QColor(0, 0, 0));
        button->setPalette(palette);
        x += w;
        // A button that overruns the client edge is laid out but hidden. For example, with width
        // 300 and 120-pixel buttons, the third ends at 360 and is hidden, and each later one is
        // hidden by the check above because 300 < 360.
        button->setVisible(clientWidth >= x);
    }
    ShowPageWidgets();
    LayingOutButtons_ = false;
}

// Steps back one page, wrapping from the first to the last; with a single page nothing happens.
void TLiftMain::FormMouseWheelDown() {
    if (MapPageCount() > 1)
        SelectMapPage(CurrentPageIndex_ > 0 ? CurrentPageIndex_ - 1 : MapPageCount() - 1);
}

// Steps forward one page, wrapping from the last to the first.
void TLiftMain::FormMouseWheelUp() {
    if (MapPageCount() > 1)
        SelectMapPage(CurrentPageIndex_ + 1 < MapPageCount() ? CurrentPageIndex_ + 1 : 0);
}

void TLiftMain::wheelEvent(QWheelEvent* event) {
    // A positive vertical delta pages forward and a negative one pages back; the event is accepted
    // even when no page changed.
    const int delta = event->angleDelta().y();
    if (delta > 0)
        FormMouseWheelUp();
    else if (delta < 0)
        FormMouseWheelDown();
    event->accept();
}

// Moves every point, graph, text and plug-in object on page from to page to, then swaps the two
// page records. Objects already on to are not moved back to from, so the target must be empty;
// DeleteMapPage clears it first.
void TLiftMain::SwapMapPages(std::int32_t from, std::int32_t to) {
    // PointList is walked through a snapshot; each other list is held under its own lock, one at a
    // time.
    for (const auto& p : PointList.Snapshot())
        if (p->MapIndex == from)
            p->MapIndex = to;
    {
        std::lock_guard lock(GraphLock_);
        for (auto& graph : GraphList_)
            if (graph->MapIndex() == from)
                graph->Model().Fields.MapIndex = to;
    }
    {
        std::lock_guard lock(TextLock_);
        for (auto& text : MapTextList_)
            if (text->MapIndex == from)
                text->MapIndex = to;
    }
    {
        std::lock_guard lock(PluginLock_);
        for (auto& object : PluginObjectList_)
            if (object->Object()->MapIndex == from)
                object->Object()->MapIndex = to;
    }
    std::swap(MapPageList_[static_cast<std::size_t>(from)], MapPageList_[static_cast<std::size_t>(to)]);
}

bool TLiftMain::DeleteMapPage(std::int32_t page) {
    if (page < 0 || page >= MapPageCount())
        return false;
    // The lines could not be paused: the page keeps its objects, texts and graphs and stays.
    if (!ClearMapPage(page))
        return false;
    // Each later page moves down one; for example, deleting page 1 of 4 moves 2 to 1 and 3 to 2,
    // which leaves the cleared record at the end.
    for (std::int32_t k = page; k + 1 < MapPageCount(); ++k)
        SwapMapPages(k + 1, k);
    // The last remaining page record is never removed: with one page it stays and only the status
    // panel is cleared.
    if (MapPageCount() == 1) {
        Panels_[0]->clear();
    } else {
        // Whether the current page was the last index is read before pop_back. If it was, the
        // selection falls to the new last page; otherwise the same index is redrawn, now holding
        // the page that followed.
        const bool lastWasCurrent = CurrentPageIndex_ == MapPageCount() - 1;
        MapPageList_.pop_back();
        if (lastWasCurrent)
            SelectMapPage(MapPageCount() - 1);
        else
            ShowCurrentPage();
    }
    Repaint();
    RebuildMapMenu();
    return true;
}

void TLiftMain::mDelMapClick() {
    // The map is marked modified whatever DeleteMapPage returned.
    DeleteMapPage(CurrentPageIndex_);
    MapModified = true;
}

bool TLiftMain::SaveMapSet(const std::string& fileName) {
    // An empty name writes nothing. The set records the program, its enable flag, each page's file
    // and user name in page order, and the current page.
    if (fileName.empty())
        return false;
    TMapSet set;
    set.ProgramFileName = ProgramFileName_;
    set.ProgEnable = ProgEnable.load();
    for (const auto& page : MapPageList_)
        set.Pages.push_back({page->FileName, page->UserName});
    set.MapCurrent = CurrentPageIndex_;
    return WriteMapSet(MakeProgramPath(fileName), set);
}

bool TLiftMain::PagesHaveFiles() {
    // The first page without a file name ends the check, with a message titled by that page's
    // name.
    for (const auto& page : MapPageList_)
        if (page->FileName.empty()) {
            ShowInformation(Q(page->UserName), "Не задано имя файла страницы!...\nВыполните\"Сохранить "
                                               "как...\" для вновь созданной страницы... ");
            return false;
        }
    return true;
}

bool TLiftMain::SaveMapSetAs(bool ask) {
    if (!PagesHaveFiles())
        return false;
    // The open map's name is used unless it is empty or a new one is asked for; an empty answer
    // from the dialog saves nothing.
    std::string setName = ::FileName;
    if (setName.empty() || ask) {
        setName = AskMapSetFile("Сохранить набор карт", setName, true);
        if (setName.empty())
            return false;
    }
    // A page stored under the set's own file would be overwritten by the set, so saving is
    // refused.
    for (const auto& page : MapPageList_)
        if (SameFile(page->FileName, setName)) {
            ShowMessage("Внимание", "Файл страницы совпадает с файлом набора карт: " + Q(page->FileName));
            return false;
        }
    // A later page written to the file of an earlier one would replace it: nothing is written.
    for (std::size_t n = 1; n < MapPageList_.size(); ++n)
        for (std::size_t k = 0; k < n; ++k)
            if (SameFile(MapPageList_[n]->FileName, MapPageList_[k]->FileName)) {
                ShowMessage("Внимание", "Файл страницы совпадает с файлом другой страницы: " +
                                            Q(MapPageList_[n]->FileName));
                return false;
            }
    // The pages first, the set last: a set file never names pages that failed to be written.
    for (std::int32_t n = 0; n < MapPageCount(); ++n) {
        const std::string file = MapPageList_[static_cast<std::size_t>(n)]->FileName;
        // Pages are written in order and the first failure stops the save; pages already written
        // stay written.
        if (!SaveMapPage(file, n)) {
            ShowMessage("Внимание", "Не удалось записать файл: " + Q(file));
            return false;
        }
    }
    if (!SaveMapSet(setName)) {
        ShowMessage("Внимание", "Не удалось записать файл: " + Q(setName));
        return false;
    }
    ::FileName = setName;
    // Only once every file is written does the map take the new name, and the alarm lists are
    // moved to it.
    Life_.MoveAlarmLists(setName);
    Run_->Actions.ShowStatusMessage("Набор карт сохранен: " + setName, 5);
    MapModified = false;
    return true;
}

bool TLiftMain::SaveOpenMap() {
    // When IsMapPageFile rejects the open name, the map is saved as a set under that name, asking
    // only when there is none.
    if (!IsMapPageFile(::FileName))
        return SaveMapSetAs(false);
    // Pages added to a map opened from a page file make it a set: its name is asked for.
    if (MapPageCount() != 1)
        return SaveMapSetAs(true);
    // A single page opened from a page file is written back alone, and no set file is written.
    if (!PagesHaveFiles())
        return false;
    const std::string file = MapPageList_[0]->FileName;
    if (!SaveMapPage(file, 0)) {
        ShowMessage("Внимание", "Не удалось записать файл: " + Q(file));
        return false;
    }
    MapModified = false;
    return true;
}

void TLiftMain::mSaveSetClick() {
    SaveMapSetAs(true);
}

bool TLiftMain::LoadMapSet(const std::string& fileName) {
    const std::optional<TMapSet> set = ReadMapSet(MakeProgramPath(fileName));
    // An unreadable set changes nothing.
    if (!set)
        return false;
    // The running program is unloaded before pages are deleted; its name and enable flag are kept
    // so they can be restored if a page cannot be deleted.
    const std::string program = ProgramFileName_;
    const bool enabled = ProgEnable.load();
    ProgEnable = false;
    ProgramFileName_.clear();
    LoadControlProgram();
    // Pages are deleted from the last down. Because DeleteMapPage keeps the final record, one page
    // remains to take the set's first page.
    for (std::int32_t n = MapPageCount() - 1; n >= 0; --n)
        if (!DeleteMapPage(n)) {
            // The lines did not pause: the map stays, with its program.
            ProgramFileName_ = program;
            ProgEnable = enabled;
            LoadControlProgram();
            return false;
        }
    ProgramFileName_ = set->ProgramFileName;
    ProgEnable = set->ProgEnable;
    LoadControlProgram();
    for (std::size_t i = 0; i < set->Pages.size(); ++i) {
        const auto index = static_cast<std::int32_t>(i);
        // Page 0 reuses the remaining record and each later page is added first; for example, a
        // three-page set calls mAddPageClick twice.
        if (index > 0)
            mAddPageClick();
        MAPINFO& page = *MapPageList_[i];
        // A page with no stored user name keeps its current one.
        page.UserName = set->Pages[i].UserName.value_or(page.UserName);
        if (index == CurrentPageIndex_)
            setWindowTitle(Q(page.UserName));
        const std::string& file = set->Pages[i].FileName;
        // A missing page file leaves that page empty instead of failing the load.
        if (!file.empty() && FileExists(MakeProgramPath(file)))
            LoadMapPage(file, index);
    }
    // SelectMapPage ignores an out-of-range MapCurrent and leaves the current page as it is.
    SelectMapPage(set->MapCurrent);
    RebuildMapMenu();
    MapModified = false;
    return true;
}

void TLiftMain::mLoadSetClick() {
    if (MapModified) {
        // The close question: save, go on without saving, or keep the map.
        const int answer = AskUnsavedMap();
        if (answer == QMessageBox::Cancel)
            return;
        if (answer == QMessageBox::Save && !SaveOpenMap())
            return;
    }
    const std::string name = AskMapSetFile("Открыть набор карт", ::FileName, false);
    if (name.empty())
        return;
    // The set is read here only to reject an unreadable file before the alarm lists are saved;
    // LoadMapSet reads it again.
    if (!ReadMapSet(MakeProgramPath(name))) {
        ShowMessage("Внимание", "Не удается открыть набор карт: " + Q(name));
        return;
    }
    // The alarm lists of this map are kept in its files before its objects leave them.
    Life_.SaveAlarmListsOfMap();
    // The map's name and alarm lists change only when the load succeeded; a refused load keeps the
    // old map under its old name.
    if (LoadMapSet(name)) {
        ::FileName = name;
        Life_.LoadAlarmListsOfMap(name);
    }
}

void TLiftMain::InstallPageDialogs() {
    // The page code reaches its dialogs only through these function members, which are set here
    // with this window as parent.
    ShowInformation = [this](const QString& title, const QString& text) {
        QMessageBox::information(this, title, text);
    };
    AskMapSetFile = [this](const QString& title, const std::string& preset, bool save) {
        // With no preset the dialog starts in the program folder; otherwise it starts at the
        // preset resolved against that folder.
        const QString start = preset.empty() ? Q(ProgramFolder()) : Q(MakeProgramPath(preset));
        const QString filter = "Набор карт (*.lms)";
        QString name;
        if (save) {
            QFileDialog dialog(this, title, start, filter);
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            // A name typed without a suffix gets ".lms".
            dialog.setDefaultSuffix("lms");
            if (RunModal(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
                name = dialog.selectedFiles().first();
        } else {
            QFileDialog dialog(this, title, start, filter);
            // AnyFile lets the dialog return a name that does not exist; mLoadSetClick then
            // rejects it through ReadMapSet.
            dialog.setFileMode(QFileDialog::AnyFile);
            if (RunModal(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
                name = dialog.selectedFiles().first();
        }
        // Callers take an empty result as a cancelled dialog.
        return MakeRelativePath(name.toStdString());
    };
    AskUnsavedMap = [this] {
        QMessageBox box(QMessageBox::Warning, "Предупреждение", "ВНИМАНИЕ !\nДанные карт изменены !",
                        QMessageBox::NoButton, this);
        QPushButton* save = box.addButton("      Сохранить", QMessageBox::AcceptRole);
        QPushButton* cancel = box.addButton("Отмена", QMessageBox::RejectRole);
        box.addButton("Не сохранять", QMessageBox::DestructiveRole);
        // Save is the default button. Closing the box without choosing counts as Cancel, and "Не
        // сохранять" returns Discard.
        box.setDefaultButton(save);
        box.exec();
        if (box.clickedButton() == save)
            return static_cast<int>(QMessageBox::Save);
        if (box.clickedButton() == cancel || !box.clickedButton())
            return static_cast<int>(QMessageBox::Cancel);
        return static_cast<int>(QMessageBox::Discard);
    };
}
