#pragma once
// "Подробно …": the alarm intervals of one day or hour strip, one row each, with the count and the total,
// and the same list as text lines to copy. A click on a row marks the interval on its strip.
#include "journal/intervals/event_details.h"
#include "ui/list_grid.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QPrinter;
class QStatusBar;
class QTabWidget;
class TFrameHourInfo;
class TFrameInfo;

class TFormInfo : public QWidget {
    Q_OBJECT
public:
    // The window is destroyed with its owner; it has a taskbar button of its own.
    explicit TFormInfo(QWidget* owner);
    ~TFormInfo() override;

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    TListGrid* StringGrid1 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QMenu* PopupMenuText = nullptr;
    QAction* pmShowPoint = nullptr;
    QAction* pmPrint = nullptr;
    QAction* pmExText = nullptr;
    QAction* pmExcel = nullptr;
    QAction* pmFont = nullptr;
    QAction* pmCopy = nullptr;
    QAction* pmClose = nullptr;

    // Dialogs of export and printing, the printer (null: the system's) and the font dialog; tests answer
    // them at once.
    TGridDialogs Dialogs = StandardGridDialogs();
    QPrinter* Printer = nullptr;
    std::function<bool(QWidget* owner, QFont& font)> FontDialog;

    // Filled from a strip; the caption must be set first (it becomes the first text line).
    void Fill(const EventDetails& details, TFrameInfo* dayStrip, TFrameHourInfo* hourStrip);
    // The copies of the listed intervals; item n − 1 belongs to row n.
    const EVENTLIST& Events() const { return Events_; }
    QString StatusText(int panel) const;
    // The text page's lines joined by CR LF.
    std::string TextLines() const;

    void FormResize();
    void StringGrid1Click();
    void pmShowPointClick();
    bool pmPrintClick();
    bool pmExTextClick();
    bool pmExcelClick();
    void pmFontClick();
    void pmCopyClick();
    void pmCloseClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    const OneEvent* CurrentInterval() const;

    EVENTLIST Events_;
    QPointer<TFrameInfo> SourceDayStrip_;
    QPointer<TFrameHourInfo> SourceHourStrip_;
    QLabel* Panels_[2] = {nullptr, nullptr};
};

// The one open details window; null when none.
extern QPointer<TFormInfo> FormInfo;

// Closes the open details window and makes a new one of the owner with the caption (not shown yet).
TFormInfo* NewFormInfo(QWidget* owner, const std::string& caption);
// Fill the window from every interval of the strip, or only those near its cursor time.
void FillEventDetails(TFormInfo* form, TFrameInfo* strip, bool nearCursor);
void FillHourDetails(TFormInfo* form, TFrameHourInfo* strip, bool nearCursor);
// The details of an hour strip's hour, or of the intervals near its cursor time, shown.
void ShowHourDetails(QWidget* owner, TFrameHourInfo* strip, bool nearCursor);
