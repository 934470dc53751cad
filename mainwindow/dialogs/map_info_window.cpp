/*
 * Shows the 24 caption and value rows of a map's statistics as label pairs and exports them from a
 * context menu or with Ctrl+T and Ctrl+E. SetValues fills the labels. An export copies the labels
 * into a hidden table, reads the rows back, asks for a file through AskExportFile and writes the
 * bytes from MapInfoExportBytes. It closes the window only when the write succeeds. A one-second
 * timer accepts the window after more than CloseAfterTicks ticks.
 */
#include "mainwindow/dialogs/map_info_window.h"

#include "platform/file_replace.h"

#include <QContextMenuEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// At one tick a second, the window closes on the 61st tick, a little over a minute after it
// opened.
constexpr int CloseAfterTicks = 60;

QString DefaultExportFile(QWidget* owner, int mode) {
    const QString filter = mode == ExportSpreadsheet ? "Файлы CSV (*.csv)" : "Текстовые файлы (*.txt)";
    return QFileDialog::getSaveFileName(owner, "Экспорт", QString(), filter, nullptr,
                                        QFileDialog::DontUseNativeDialog);
}

} // namespace

TFormMapInfo::TFormMapInfo(QWidget* owner) : QDialog(owner) {
    setObjectName("FormMapInfo");
    setWindowTitle("Информация о карте");
    auto* grid = new QGridLayout;
    for (std::size_t i = 0; i < MapInfoRowCount; ++i) {
        // Row 0's caption starts as the window title and is shown bold; SetValues later replaces
        // it with TMapInfo::Caption.
        Captions_[i] = new QLabel(i == 0 ? windowTitle() : QString::fromUtf8(MapInfoCaptions[i]));
        Values_[i] = new QLabel;
        Values_[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(Captions_[i], static_cast<int>(i), 0);
        grid->addWidget(Values_[i], static_cast<int>(i), 1);
    }
    QFont bold = Captions_[0]->font();
    bold.setBold(true);
    Captions_[0]->setFont(bold);

    // The table is never shown; it holds the rows only while an export is built.
    Grid_ = new QTableWidget(static_cast<int>(MapInfoRowCount), 2, this);
    Grid_->hide();

    CloseButton_ = new QPushButton(" &Закрыть");
    connect(CloseButton_, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(CloseButton_, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    Popup_ = new QMenu(this);
    connect(Popup_->addAction("&Экспорт в текстовый файл"), &QAction::triggered, this,
            &TFormMapInfo::pmTextClick);
    connect(Popup_->addAction("Экспорт в \"Open Office\" и \"Microsoft &Excel\""), &QAction::triggered, this,
            &TFormMapInfo::pmExcelClick);

    Timer1_ = new QTimer(this);
    Timer1_->setInterval(1000);
    connect(Timer1_, &QTimer::timeout, this, &TFormMapInfo::Timer1Timer);
    Timer1_->start();

    // The owner may replace it; an empty result cancels the export, and an unset function does the
    // same.
    AskExportFile = [this](int mode) { return DefaultExportFile(this, mode); };
}

void TFormMapInfo::SetValues(const TMapInfo& info) {
    // MapInfoRows always returns MapInfoRowCount rows, so every index below is in range.
    const std::vector<TMapInfoRow> rows = MapInfoRows(info);
    setWindowTitle(QString::fromStdString(info.Caption));
    for (std::size_t i = 0; i < MapInfoRowCount; ++i) {
        Captions_[i]->setText(QString::fromStdString(rows[i].Caption));
        Values_[i]->setText(QString::fromStdString(rows[i].Value));
    }
}

void TFormMapInfo::FillMapStatistics() {
    for (std::size_t i = 0; i < MapInfoRowCount; ++i) {
        const int row = static_cast<int>(i);
        Grid_->setItem(row, 0, new QTableWidgetItem(Captions_[i]->text()));
        Grid_->setItem(row, 1, new QTableWidgetItem(Values_[i]->text()));
    }
}

void TFormMapInfo::Export(int mode) {
    FillMapStatistics();
    const QString file = AskExportFile ? AskExportFile(mode) : QString();
    if (file.isEmpty())
        return;
    std::vector<TMapInfoRow> rows;
    for (int r = 0; r < Grid_->rowCount(); ++r)
        rows.push_back({Grid_->item(r, 0)->text().toStdString(), Grid_->item(r, 1)->text().toStdString()});
    // After a failed write the warning is shown and the window stays open, so another file can be
    // tried.
    if (!ReplaceFile(file.toStdString(), MapInfoExportBytes(rows, mode))) {
        QMessageBox::warning(this, "Внимание", "Не удалось записать файл " + file);
        return;
    }
    accept();
}

void TFormMapInfo::Timer1Timer() {
    if (++TimerTag_ > CloseAfterTicks) {
        Timer1_->stop();
        accept();
    }
}

void TFormMapInfo::keyPressEvent(QKeyEvent* event) {
    // Ctrl+T and Ctrl+E match the two menu entries; any other Ctrl key goes on to the Escape check
    // and then to QDialog.
    if (event->modifiers() & Qt::ControlModifier) {
        if (event->key() == Qt::Key_T) {
            pmTextClick();
            return;
        }
        if (event->key() == Qt::Key_E) {
            pmExcelClick();
            return;
        }
    }
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFormMapInfo::contextMenuEvent(QContextMenuEvent* event) {
    Popup_->popup(event->globalPos());
}

void ShowMapInformation(QWidget* owner, const TMapInfo& info) {
    // The window lives only for the modal run, so each call gets fresh labels and a fresh
    // one-minute timer.
    TFormMapInfo form(owner);
    form.SetValues(info);
    form.exec();
}
