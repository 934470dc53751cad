#pragma once
// TFormMapInfo: how many objects of each sort a map or one page holds, with export of the figures. It
// closes itself about a minute after it opened.
#include "mainwindow/dialogs/map_statistics.h"

#include <QDialog>

#include <array>
#include <functional>

class QLabel;
class QMenu;
class QPushButton;
class QTableWidget;
class QTimer;

class TFormMapInfo : public QDialog {
    Q_OBJECT

public:
    explicit TFormMapInfo(QWidget* owner = nullptr);

    // Fills the caption and the value labels.
    void SetValues(const TMapInfo& info);
    QLabel* CaptionLabel(int row) const { return Captions_[static_cast<std::size_t>(row)]; }
    QLabel* ValueLabel(int row) const { return Values_[static_cast<std::size_t>(row)]; }
    QTableWidget* Grid() const { return Grid_; }
    QMenu* PopupMenu() const { return Popup_; }
    QTimer* Timer1() const { return Timer1_; }

    // Copies the 24 rows into the export grid: caption, value.
    void FillMapStatistics();
    void pmTextClick() { Export(ExportText); }
    void pmExcelClick() { Export(ExportSpreadsheet); }

    // Asks for the export file; the save dialog by default.
    std::function<QString(int mode)> AskExportFile;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Timer1Timer();
    void Export(int mode);

    std::array<QLabel*, MapInfoRowCount> Captions_{};
    std::array<QLabel*, MapInfoRowCount> Values_{};
    QTableWidget* Grid_;
    QMenu* Popup_;
    QTimer* Timer1_;
    QPushButton* CloseButton_;
    int TimerTag_ = 0;
};

// The map information command: counts the map (or the current page only) into a new window, shows it
// modally and frees it.
void ShowMapInformation(QWidget* owner, const TMapInfo& info);
