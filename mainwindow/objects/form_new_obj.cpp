/*
 * Builds the "new object" dialog: tabs of object lists, plus one grid of loaded plug-ins. The
 * choice is turned into a result code. ButtonCreateClick sets Result from the current tab and row:
 * the page's Base plus the item index. Result stays -1 when nothing is selected. The dialog's
 * position is loaded on creation and saved in done, so every way of closing saves it.
 */
#include "mainwindow/objects/form_new_obj.h"

#include "core/plugins/plugins.h"
#include "ui/form_placement.h"

#include <QBitmap>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The index of the plug-in tab in Pages(). That page has a grid instead of a list.
constexpr int PluginPage = 4;

struct Page {
    const char* Caption;
    std::vector<const char*> Items;
    // Each page's codes run up from Base. For example, "Сеть" item 1 gives 51.
    int Base; // result code of the first item
};

const std::vector<Page>& Pages() {
    static const std::vector<Page> pages = {
        {"ЗОРВА",
         {"Блок диспетчерского контроля лифтовой ЖРН-Л-4", "Блок диспетчерского контроля лифтовой ЖРН-Л-3",
          "Блок диспетчерского контроля  ЖРН-4", "Блок диспетчерского контроля ЖРН-3, ЖРН-2",
          "Блок диспетчерского контроля лифтовой ЖРН-Л-4-УКЛ", "Блок передачи данных  ЗХРЛ-ПКЛ32",
          "Блок ЧЭМ-Л", "Блок ЦЛЮ-П (или внешнее переговорное устройство)"},
         0},
        {"ЗУЛ-73",
         {"Блок аналоговых датчиков ШЛВ", "Блок информационно-управляющий ЧЭМ",
          "Концентратор контактных датчиков ФЩТ", "Концентратор контактных датчиков температурный ФЩТ-Т",
          "Блок передачи данных дуплексный ЗХРЛ", "Измеритель уровня ЖЮ-1", "Указатель-извещатель ЩЛН-РЦ",
          "Концентратор ФЩТ-С", "Блок экстренной связи ЮНТ", "Блок пульта управления ЛЦЗ"},
         10},
        {"Отображение",
         {"Датчик температуры ", "Охранный шлейф", "Параметр лифта", "Индикатор", "Параметр отображения",
          "Тумблер", "График параметра", "Текст", "Картинка", "Датчик дыма",
          "Управление освещением через ЧЭМ", "Контроллер TOUCH MEMORY"},
         20},
        {"Шаблон", {"Все объекты для машинного помещения", "Подъёмник ZOV-200 с блоком ФРЖ"}, 30},
        {"Плагины", {}, 39},
        {"Сеть", {"Сетевое оборудование (PING)", "Блок ФЩТ-Е"}, 50},
    };
    return pages;
}

// A plug-in's tool bitmap drawn into the grid's third column, its bottom-left pixel transparent on white.
class ToolBitmapCell : public QWidget {
public:
    ToolBitmapCell(const QPixmap& picture, QWidget* parent) : QWidget(parent), Picture_(picture) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        // The tool bitmap is drawn at (4, 1) on a white background.
        painter.drawPixmap(4, 1, Picture_);
    }

private:
    QPixmap Picture_;
};

QPixmap TransparentTool(const std::vector<std::uint8_t>& bytes) {
    QPixmap picture;
    // Empty or unreadable bitmap data gives a null pixmap, and that row's cell is left empty.
    if (bytes.empty() || !picture.loadFromData(bytes.data(), static_cast<uint>(bytes.size())))
        return {};
    const QImage image = picture.toImage();
    // The colour of the bottom-left pixel is the transparent colour. Every pixel of that colour is
    // masked out.
    const QColor key = image.pixelColor(0, image.height() - 1);
    picture.setMask(QBitmap::fromImage(image.createMaskFromColor(key.rgb(), Qt::MaskInColor)));
    return picture;
}

} // namespace

TFormNewObj::TFormNewObj(QWidget* owner, const PLUGINS& plugins) : QDialog(owner) {
    setObjectName("FormNewObj");
    setWindowTitle("Создать новый объект");
    auto* layout = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    layout->addWidget(PageControl);
    // Lists is indexed by page number, so the plug-in page's slot is never filled.
    for (std::size_t i = 0; i < Pages().size(); ++i) {
        const Page& page = Pages()[i];
        if (static_cast<int>(i) == PluginPage) {
            StringGrid1 = new QTableWidget(PageControl);
            FillPluginGrid(plugins);
            PageControl->addTab(StringGrid1, page.Caption);
            continue;
        }
        auto* list = new QListWidget(PageControl);
        for (const char* item : page.Items)
            list->addItem(item);
        list->setCurrentRow(-1);
        Lists[i] = list;
        PageControl->addTab(list, page.Caption);
    }
    // The plug-in tab is hidden when no plug-ins are loaded.
    PageControl->setTabVisible(PluginPage, plugins.Count() > 0);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    ButtonCreate = new QPushButton("&Создать", this);
    ButtonCreate->setDefault(true);
    ButtonCancel = new QPushButton("&Отмена", this);
    buttons->addWidget(ButtonCreate);
    buttons->addWidget(ButtonCancel);
    layout->addLayout(buttons);
    // The dialog is accepted even when no item is selected, so the caller must check Result for
    // -1.
    connect(ButtonCreate, &QPushButton::clicked, this, [this] {
        ButtonCreateClick();
        accept();
    });
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(520, 360);
    FormCreate();
}

void TFormNewObj::FillPluginGrid(const PLUGINS& plugins) {
    StringGrid1->setColumnCount(3);
    StringGrid1->setHorizontalHeaderLabels({" N", " Наименование", ""});
    StringGrid1->verticalHeader()->hide();
    // The row height of 34 leaves room for the tool bitmaps.
    StringGrid1->verticalHeader()->setDefaultSectionSize(34);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setRowCount(plugins.Count());
    for (int i = 0; i < plugins.Count(); ++i) {
        AVPLUGIN* plugin = plugins.Get(i);
        const std::int32_t version = plugin->GetVersion();
        // The high bits of the version are the major number and the low byte is the minor number.
        // For example, 0x0203 shows as "v2.3".
        const std::string text = plugin->GetDescription().value_or("") + " (" + plugin->Name() + " v" +
                                 std::to_string(version >> 8) + "." + std::to_string(version & 0xFF) + ")";
        StringGrid1->setItem(i, 0, new QTableWidgetItem(QString::number(i + 1)));
        StringGrid1->setItem(i, 1, new QTableWidgetItem(QString::fromStdString(text)));
        const QPixmap tool = TransparentTool(plugin->ToolBitmap());
        if (!tool.isNull())
            StringGrid1->setCellWidget(i, 2, new ToolBitmapCell(tool, StringGrid1));
    }
    // No row is preselected, so Create without a click on a row gives -1.
    StringGrid1->setCurrentCell(-1, -1);
}

void TFormNewObj::ButtonCreateClick() {
    Result = -1;
    const int page = PageControl->currentIndex();
    if (page < 0 || page >= static_cast<int>(Pages().size()))
        return;
    if (page == PluginPage) {
        // The grid's rows are the data rows; the header row selects none.
        const int row = StringGrid1->currentRow();
        // The plug-in rows count from Base + 1: row 0 gives 40.
        Result = row < 0 ? -1 : Pages()[PluginPage].Base + row + 1;
        return;
    }
    const int item = Lists[page]->currentRow();
    if (item < 0)
        return;
    Result = Pages()[static_cast<std::size_t>(page)].Base + item;
    // The last two items of the display page stand apart.
    if (page == 2 && item == 10)
        Result = 100;
    else if (page == 2 && item == 11)
        Result = 101;
}

void TFormNewObj::FormCreate() {
    LoadFormPosition(this);
}

void TFormNewObj::FormClose() {
    SaveFormPosition(this);
}

// done runs on accept, reject and Escape alike, so the position is saved on every close.
void TFormNewObj::done(int r) {
    FormClose();
    QDialog::done(r);
}

void TFormNewObj::FormResize() {
    // The columns share the viewport width minus 8 in the ratio 20/50/30. A 508-pixel viewport
    // gives 100, 250 and 150.
    const int width = StringGrid1->viewport()->width() - 8;
    StringGrid1->setColumnWidth(0, width * 20 / 100);
    StringGrid1->setColumnWidth(1, width * 50 / 100);
    StringGrid1->setColumnWidth(2, width * 30 / 100);
}

void TFormNewObj::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    FormResize();
}
