/*
 * Lists the security loops that have tripped, plus smoke sensors when ValOhranaUseSmoke is set,
 * one row each with its address, location and trip count. A cell delegate colours each data cell
 * by its row's trip count, paints the selection red and adds a smoke picture in column 2. Rows_
 * keeps each object's Id and a weak pointer, and RowObject returns the object only while it still
 * exists with that Id and is valid. A native WindowHandle refills the grid when WM_OHRANA_COUNT
 * arrives. The buttons open the journal for the selected object, print, or close the window and
 * post a command to the main window. WithoutStayOnTop drops the stay-on-top flag while dialogs
 * run.
 */
#include "journal/windows/form_ohr_alarm.h"

#include "core/services/main_window_messages.h"
#include "core/services/main_window_services.h"
#include "core/settings/settings.h"
#include "journal/intervals/alarm_journal_view.h"
#include "journal/journal.h"
#include "journal/point_access.h"
#include "journal/windows/journal_browser_service.h"
#include "journal/windows/map_object_service.h"
#include "platform/file_replace.h"
#include "platform/program_path.h"
#include "ui/color_value.h"
#include "ui/form_placement.h"
#include "ui/gradient_band.h"
#include "ui/list_grid.h"
#include "ui/list_grid_print.h"
#include "ui/window_handle.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QVBoxLayout>

QPointer<TFOhrAlarm> FOhrAlarm;

namespace {

constexpr const char* Section = "FOhrAlarm";
constexpr int SmokeRecordValue = 6;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The mark of a smoke sensor's row: a grey cloud in a 20 × 20 picture.
QPixmap SmokePicture() {
    QPixmap picture(20, 20);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(90, 90, 90));
    painter.setBrush(QColor(170, 170, 170));
    painter.drawEllipse(QRectF(2, 8, 8, 8));
    painter.drawEllipse(QRectF(6, 4, 9, 9));
    painter.drawEllipse(QRectF(10, 8, 8, 8));
    return picture;
}

// Cells of the tripped-loops grid: a gradient band from the background by the row's trip count.
class TTrippedCellDelegate : public QStyledItemDelegate {
public:
    // Form_ is also the Qt parent, so the delegate never outlives the form it reads rows from.
    explicit TTrippedCellDelegate(TFOhrAlarm* form) : QStyledItemDelegate(form), Form_(form) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const auto& rows = Form_->Rows();
        const std::size_t r = static_cast<std::size_t>(index.row());
        // Grid rows past Rows_, such as the one blank row of an empty list, are painted as a count
        // of 0.
        const TFOhrAlarm::TRowObject* row = r < rows.size() ? &rows[r] : nullptr;
        QColor background = Qt::white, text = Qt::black;
        if (index.column() == 0) {
            // the number column stays white
        } else if (option.state & QStyle::State_Selected) {
            background = QColor(255, 0, 0);
            text = Qt::white;
        } else {
            background =
                ColorValueToQColor(static_cast<std::int32_t>(TripCountColor(row ? row->TripCount : 0)));
        }
        painter->save();
        painter->setFont(option.font);
        const QRect rect = option.rect;
        PaintGradientBand(*painter, rect, background);
        const QString value = index.data().toString();
        const QFontMetrics metrics(painter->font());
        int x = rect.left() + 4;
        if (index.column() == 0 || index.column() == 3)
            x = rect.left() + std::max(1, (rect.width() - metrics.horizontalAdvance(value)) / 2);
        const int y = rect.top() + std::max(1, (rect.height() - metrics.height()) / 2);
        painter->setPen(text);
        painter->setClipRect(rect);
        painter->drawText(x, y + metrics.ascent(), value);
        // The picture sits 22 px left of the right edge and 2 px below the top. It is drawn only
        // for smoke rows.
        if (index.column() == 2 && row && row->Smoke && Form_->ImageSmoke)
            painter->drawPixmap(rect.right() + 1 - 22, rect.top() + 2, Form_->ImageSmoke->pixmap());
        painter->restore();
    }

private:
    TFOhrAlarm* Form_;
};

QPushButton* Button(const QString& text, QWidget* parent, QHBoxLayout* layout) {
    auto* button = new QPushButton(text, parent);
    button->setFixedSize(140, 45);
    layout->addWidget(button);
    return button;
}

} // namespace

TFOhrAlarm::TFOhrAlarm(QWidget* owner, TDateTime programStartTime)
    : QWidget(owner, Qt::Window | Qt::WindowStaysOnTopHint), ProgramStartTime(programStartTime) {
    setObjectName(Section);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Q(TrippedLoopsCaption(false)));
    setMinimumWidth(440);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* top = new QWidget(this);
    top->setFixedHeight(52);
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(4, 3, 4, 3);
    BitBtnJournal = Button("    &Журнал", top, topLayout);
    BitBtnPrint = Button("    &Печать", top, topLayout);
    BitBtnAlarms = Button("Срабатывания", top, topLayout);
    BitBtnLogAlarm = Button("По журналу", top, topLayout);
    topLayout->addStretch(1);
    BitBtnClose = Button("    &Закрыть", top, topLayout);
    // The label is never shown; it only holds the picture that the delegate copies.
    ImageSmoke = new QLabel(top);
    ImageSmoke->setFixedSize(20, 20);
    ImageSmoke->setPixmap(SmokePicture());
    ImageSmoke->hide();
    layout->addWidget(top);

    StringGrid1 = new TListGrid(this);
    StringGrid1->setObjectName("StringGrid1");
    StringGrid1->setColumnCount(4);
    StringGrid1->setHorizontalHeaderLabels({"№", " Адрес", " Расположение", " Сраб."});
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setStyleSheet("QTableWidget { background: rgb(192, 192, 192); }");
    StringGrid1->setItemDelegate(new TTrippedCellDelegate(this));
    StringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // Mouse tracking delivers MouseMove to the event filter with no button held.
    StringGrid1->setMouseTracking(true);
    StringGrid1->viewport()->installEventFilter(this);
    layout->addWidget(StringGrid1, 1);

    PopupMenu1 = new QMenu(this);
    pmJournal = PopupMenu1->addAction("Журнал", this, &TFOhrAlarm::BitBtnJournalClick);
    PopupMenu1->addSeparator();
    pmExText = PopupMenu1->addAction("&Экспорт в текстовый файл", this, [this] {
        WithoutStayOnTop([this] { ExportGridToFile(this, StringGrid1, false, GridDialogs); });
    });
    pmExcel = PopupMenu1->addAction("Экспорт в CSV файл", this, [this] {
        WithoutStayOnTop([this] { ExportGridToFile(this, StringGrid1, true, GridDialogs); });
    });
    pmPrint = PopupMenu1->addAction("&Печать", this, &TFOhrAlarm::PrintClick);
    PopupMenu1->addSeparator();
    pmAutoUpdate = PopupMenu1->addAction("Обновлять окно при изменении количества срабатываний", this,
                                         &TFOhrAlarm::pmAutoUpdateClick);
    pmAutoUpdate->setCheckable(true);
    connect(StringGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(StringGrid1->viewport()->mapToGlobal(at)); });
    // The signal gives a 0-based row, while the row methods count from 1.
    connect(StringGrid1, &QTableWidget::cellClicked, this, [this](int row) { StringGrid1Click(row + 1); });
    connect(BitBtnJournal, &QPushButton::clicked, this, &TFOhrAlarm::BitBtnJournalClick);
    connect(BitBtnPrint, &QPushButton::clicked, this, &TFOhrAlarm::PrintClick);
    connect(BitBtnAlarms, &QPushButton::clicked, this, &TFOhrAlarm::BitBtnAlarmsClick);
    connect(BitBtnLogAlarm, &QPushButton::clicked, this, &TFOhrAlarm::BitBtnLogAlarmClick);
    connect(BitBtnClose, &QPushButton::clicked, this, &QWidget::close);

    // Tests replace PostMain and GridDialogs.
    PostMain = [](int code) { PostMainCommand(0, code); };
    GridDialogs = StandardGridDialogs();
    // Every message returns 0, and only WM_OHRANA_COUNT triggers a refill.
    Handle_ = std::make_unique<WindowHandle>([this](Message& message) -> LRESULT {
        if (message.Msg == WM_OHRANA_COUNT)
            FillTriggeredLoops();
        return 0;
    });

    resize(740, 300);
    LoadFormPosition(this);
    if (MainSettingsFile)
        pmAutoUpdate->setChecked(MainSettingsFile->ReadInteger(Section, "AutoUpdate", 0) != 0);
    FillTriggeredLoops();
}

TFOhrAlarm::~TFOhrAlarm() = default;

HWND TFOhrAlarm::Handle() const {
    return Handle_->Handle();
}

void TFOhrAlarm::FillTriggeredLoops() {
    // The smoke setting is read on every fill, so the title and the list follow its current value.
    const bool withSmoke = ValOhranaUseSmoke.load();
    setWindowTitle(Q(TrippedLoopsCaption(withSmoke)));
    const int remembered = SelectedRow();
    StringGrid1->clearContents();
    // The grid resets to one row, so an empty list still leaves one blank row to select.
    StringGrid1->setRowCount(1);
    Rows_.clear();
    for (const TTrippedLoop& loop : TrippedLoops(withSmoke)) {
        const int row = static_cast<int>(Rows_.size());
        StringGrid1->setRowCount(row + 1);
        StringGrid1->SetCell(row, 0, std::to_string(row + 1));
        StringGrid1->SetCell(row, 1, PointName(*loop.Point));
        StringGrid1->SetCell(row, 2, PointLocation(*loop.Point));
        StringGrid1->SetCell(row, 3, std::to_string(loop.TripCount));
        Rows_.push_back({loop.Point->Id, loop.Point, loop.TripCount, loop.Smoke});
    }
    // The previous row is clamped into the new range. Example: row 7 with 5 loops now selects row
    // 5. An empty list selects the blank row 1.
    if (Rows_.empty())
        SelectRow(1);
    else
        SelectRow(std::clamp(remembered, 1, static_cast<int>(Rows_.size())));
    StringGrid1->viewport()->update();
}

std::shared_ptr<TGraphPoint> TFOhrAlarm::RowObject(int r) const {
    if (r < 1 || r > static_cast<int>(Rows_.size()))
        return nullptr;
    const TRowObject& row = Rows_[static_cast<std::size_t>(r - 1)];
    auto point = row.Point.lock();
    // Returns null when the object has gone, when its Id no longer matches the row, or when
    // PointIsValid rejects it.
    return point && point->Id == row.Id && PointIsValid(point.get()) ? point : nullptr;
}

int TFOhrAlarm::SelectedRow() const {
    // No current row gives 0, which RowObject rejects.
    return StringGrid1->currentRow() + 1;
}

void TFOhrAlarm::SelectRow(int r) {
    StringGrid1->setCurrentCell(r - 1, 0);
    StringGrid1->selectRow(r - 1);
}

QString TFOhrAlarm::HintAt(int column) const {
    // Only the count column has a hint, which covers program start to now.
    if (column != 3)
        return {};
    return Q(TripCountHint(FormatDateTime("dd.mm.yyyy hh:nn:ss", ProgramStartTime), ProgramStartTime, Now()));
}

void TFOhrAlarm::StringGrid1Click(int r) {
    if (const auto point = RowObject(r))
        MapObjectService().ShowPointOnMap(point);
}

void TFOhrAlarm::BitBtnJournalClick() {
    const auto point = RowObject(SelectedRow());
    if (!point)
        return;
    const std::string fileName = MainJournal.Path();
    // Nothing happens when the journal has no path or its file is missing under the program path.
    if (fileName.empty() || !FileExists(MakeProgramPath(fileName)))
        return;
    TJournalBrowserRequest request;
    request.FileName = fileName;
    request.Title = "Общий журнал";
    request.Status = fileName;
    request.ObjectName = PointName(*point);
    request.Kind = 1;
    request.Value = TripRecordValue(*point);
    WithoutStayOnTop([&] { JournalBrowserService().ShowObjectRecords(this, request); });
}

void TFOhrAlarm::BitBtnAlarmsClick() {
    // The window closes before the command is posted, and PostMain may be null.
    close();
    if (PostMain)
        PostMain(MC_SECURITY_ALARMS);
}

void TFOhrAlarm::BitBtnLogAlarmClick() {
    close();
    if (PostMain)
        PostMain(MC_SECURITY_JOURNAL);
}

void TFOhrAlarm::WithoutStayOnTop(const std::function<void()>& dialog) {
    const bool visible = isVisible();
    // Changing a window flag hides the window in Qt, so a visible window is shown again. The
    // dialog runs with the window no longer on top, and the flag comes back afterwards.
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    if (visible)
        show();
    dialog();
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (visible)
        show();
}

void TFOhrAlarm::PrintClick() {
    const std::string title =
        windowTitle().toStdString() + " : " + FormatDateTime("dd.mm.yyyy hh:nn:ss", Now());
    WithoutStayOnTop([&] { PrintGrid(this, title, StringGrid1, width(), nullptr, GridDialogs); });
}

void TFOhrAlarm::pmAutoUpdateClick() {
    if (MainSettingsFile)
        MainSettingsFile->WriteInteger(Section, "AutoUpdate", pmAutoUpdate->isChecked() ? 1 : 0);
}

void TFOhrAlarm::ColumnWidths() {
    const QFontMetrics metrics(StringGrid1->font());
    const int number = metrics.horizontalAdvance("09990");
    StringGrid1->setColumnWidth(0, number);
    // Example: a 600 px viewport with a 40 px number column gives rest 552, so the columns get
    // 220, 276 and 55.
    const int rest = std::max(0, StringGrid1->viewport()->width() - number - 8);
    StringGrid1->setColumnWidth(1, rest * 40 / 100);
    StringGrid1->setColumnWidth(2, rest * 50 / 100);
    StringGrid1->setColumnWidth(3, rest * 10 / 100);
}

void TFOhrAlarm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ColumnWidths();
}

bool TFOhrAlarm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == StringGrid1->viewport()) {
        if (event->type() == QEvent::Resize) {
            ColumnWidths();
        } else if (event->type() == QEvent::MouseMove) {
            // HoverCell records the cell under the mouse, or -1 off the cells.
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            HoverCell.Column = StringGrid1->columnAt(at.x());
            HoverCell.Row = StringGrid1->rowAt(at.y());
        } else if (event->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(event);
            const QString hint = HintAt(StringGrid1->columnAt(help->pos().x()));
            if (hint.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(help->globalPos(), hint, StringGrid1->viewport());
            // The tooltip event is consumed, so only this hint or none shows.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFOhrAlarm::closeEvent(QCloseEvent* event) {
    SaveFormPosition(this);
    // AutoUpdate is written here as well as when the menu item is clicked.
    if (MainSettingsFile)
        MainSettingsFile->WriteInteger(Section, "AutoUpdate", pmAutoUpdate->isChecked() ? 1 : 0);
    // The main window comes back into view (nothing to do while it is up, or closing itself).
    if (QWidget* main = parentWidget(); main && (main->isMinimized() || !main->isVisible()))
        main->showNormal();
    event->accept();
}

void TFOhrAlarm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
