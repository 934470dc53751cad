/*
 * A three-page dialog that edits a copy of a graph's fields held in Graph_. FillControls copies
 * Graph_ into the controls. ButtonApplyClick validates the value template, copies the controls
 * back and emits Applied with the new fields; OK applies and closes only when that succeeds. Save
 * and load go through the look-file functions on Graph_, and a loaded look is emitted and shown at
 * once. The parameter picker fills the number, name, template and limits from a heat-meter
 * parameter list, and the program page proposes the first free "GraphN" name among the host's
 * graphs.
 */
#include "mainwindow/dialogs/graph_setup_dialog.h"

#include "core/ini/fast_ini_file.h"
#include "core/record/device_kinds.h"
#include "core/record/point_list.h"
#include "mainwindow/dialogs/color_shape.h"
#include "mainwindow/dialogs/dialog_controls.h"
#include "mainwindow/dialogs/free_prog_name.h"
#include "mainwindow/dialogs/graph_look_file.h"
#include "mainwindow/dialogs/graph_source.h"
#include "mainwindow/dialogs/heat_meter_param_picker.h"
#include "mainwindow/dialogs/heat_meter_types.h"
#include "mainwindow/dialogs/map_dialog_host.h"
#include "platform/codec.h"
#include "platform/file_replace.h"
#include "platform/program_path.h"
#include "ui/form_placement.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdio>

namespace {

constexpr const char* LookFilter = "Файлы оформления графика (*.gfc)";

// Floats use "%f" with six decimals, so 1.5 shows as "1.500000"; integers are plain decimal.
QString LimitText(const TGraphLimit& limit, bool isFloat) {
    char text[64];
    if (isFloat)
        std::snprintf(text, sizeof text, "%f", static_cast<double>(limit.Float()));
    else
        std::snprintf(text, sizeof text, "%d", limit.Int());
    return text;
}

// The float text is trimmed before IniStrToFloat; the integer text is passed as typed.
TGraphLimit LimitOf(const QString& text, bool isFloat) {
    TGraphLimit limit;
    if (isFloat)
        limit.SetFloat(static_cast<float>(IniStrToFloat(text.trimmed().toStdString())));
    else
        limit.SetInt(IniStrToInt(text.toStdString()));
    return limit;
}

// Cuts the edit's text with Utf8Truncate to fieldSize - 1, the same bound the matching edit's
// maxLength uses.
std::string Cut(const QLineEdit* edit, std::size_t fieldSize) {
    return Utf8Truncate(edit->text().toStdString(), fieldSize - 1);
}

} // namespace

TFormGraphSetup::TFormGraphSetup(QWidget* owner, TMapDialogHost& map, const TGraphFields& graph)
    : QDialog(owner), Map_(map), Graph_(graph) {
    setObjectName("FormGraphSetup");
    setWindowTitle("Параметры графика");

    // Data page
    ListBoxSrc = new QListWidget;
    UpDownParNum = MakeUpDown(0, 32);
    EditParName = new QLineEdit;
    EditParName->setMaxLength(static_cast<int>(TGraphFields::ParNameSize - 1));
    ButtonSelParam = new QPushButton("Выбрать параметр");
    auto* floatBox = new QGroupBox("Формат данных");
    // Index 0 is integer data and 1 is float data, matching FloatType 0 and non-zero.
    RGFloatType = MakeRadioGroup(this, floatBox, {"целочисленный (int)", "с плавающей запятой (float)"});
    EditMin = new QLineEdit;
    EditMax = new QLineEdit;
    EditTemplate = new QLineEdit;
    EditTemplate->setMaxLength(static_cast<int>(TGraphFields::TemplateSize - 1));
    UpDownPeriod = MakeUpDown(1, 864000);
    CheckBoxStore = new QCheckBox("Сохранять историю в файле параметра");
    auto* dataPage = new QWidget;
    auto* dataForm = new QFormLayout;
    auto* parNumRow = new QHBoxLayout;
    parNumRow->addWidget(UpDownParNum);
    parNumRow->addWidget(ButtonSelParam);
    dataForm->addRow("Источник данных", ListBoxSrc);
    dataForm->addRow("Номер параметра", parNumRow);
    dataForm->addRow("Имя параметра", EditParName);
    dataForm->addRow(floatBox);
    dataForm->addRow("Минимум", EditMin);
    dataForm->addRow("Максимум", EditMax);
    dataForm->addRow("Шаблон значения", EditTemplate);
    dataForm->addRow("Период, с", UpDownPeriod);
    dataForm->addRow(CheckBoxStore);
    dataPage->setLayout(dataForm);

    // Look page
    UpDownWidth = MakeUpDown(10, 4000);
    UpDownHeight = MakeUpDown(10, 4000);
    UpDownLeft = MakeUpDown(0, 10000);
    UpDownTop = MakeUpDown(0, 10000);
    UpDownQHor = MakeUpDown(0, 100);
    UpDownQVer = MakeUpDown(0, 100);
    UpDownQHT = MakeUpDown(0, 100);
    UpDownPenWidth = MakeUpDown(0, 20);
    CheckBoxUseGradient = new QCheckBox("Градиент");
    auto* kindBox = new QGroupBox("Вид графика");
    // Kind is stored as the checked index, and any non-zero Kind is shown as the second button.
    RGKind = MakeRadioGroup(this, kindBox, {"Линия", "Заливка снизу"});
    ShapeBackground = new TColorShape;
    ShapeGraph = new TColorShape;
    ShapeAxies = new TColorShape;
    ShapeGradientColor = new TColorShape;
    ShapeTextColor = new TColorShape;
    ShapeTextBackColor = new TColorShape;
    ShapeTextFrameColor = new TColorShape;
    ShapeFillColor = new TColorShape;
    ShapeErrorColor = new TColorShape;
    auto* lookPage = new QWidget;
    auto* lookForm = new QFormLayout;
    lookForm->addRow("Ширина", UpDownWidth);
    lookForm->addRow("Высота", UpDownHeight);
    lookForm->addRow("По горизонтали", UpDownLeft);
    lookForm->addRow("По вертикали", UpDownTop);
    lookForm->addRow("Горизонтальных линий", UpDownQHor);
    lookForm->addRow("Вертикальных линий", UpDownQVer);
    lookForm->addRow("Подписей горизонтальных линий", UpDownQHT);
    lookForm->addRow("Толщина линии", UpDownPenWidth);
    lookForm->addRow(kindBox);
    lookForm->addRow("Фон", ShapeBackground);
    lookForm->addRow("График", ShapeGraph);
    lookForm->addRow("Оси", ShapeAxies);
    lookForm->addRow(CheckBoxUseGradient, ShapeGradientColor);
    lookForm->addRow("Текст", ShapeTextColor);
    lookForm->addRow("Фон текста", ShapeTextBackColor);
    lookForm->addRow("Рамка текста", ShapeTextFrameColor);
    lookForm->addRow("Заливка", ShapeFillColor);
    lookForm->addRow("Ошибочные данные", ShapeErrorColor);
    lookPage->setLayout(lookForm);

    // Program page
    auto* programPage = new QWidget;
    auto* nameBox = new QGroupBox("Имя для программирования");
    EditProgName = new QLineEdit;
    EditProgName->setMaxLength(static_cast<int>(TGraphFields::ProgNameSize - 1));
    ButtonFillName = new QPushButton("Назначить");
    auto* nameRow = new QHBoxLayout(nameBox);
    nameRow->addWidget(EditProgName);
    nameRow->addWidget(ButtonFillName);
    auto* programLayout = new QVBoxLayout(programPage);
    programLayout->addWidget(nameBox);
    programLayout->addStretch();

    Pages_ = new QTabWidget;
    Pages_->addTab(dataPage, "Данные");
    Pages_->addTab(lookPage, "Оформление");
    Pages_->addTab(programPage, "Программа");

    SpeedButtonSave = new QToolButton;
    SpeedButtonSave->setText("Сохранить...");
    SpeedButtonSave->setToolTip("Сохранить оформление графика как файл...");
    SpeedButtonLoad = new QToolButton;
    SpeedButtonLoad->setText("Загрузить...");
    SpeedButtonLoad->setToolTip("Загрузить оформление графика из файла...");
    ButtonOK = new QPushButton("&ОК");
    ButtonApply = new QPushButton("&Применить");
    ButtonCancel = new QPushButton("Отмена");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SpeedButtonSave);
    buttons->addWidget(SpeedButtonLoad);
    buttons->addStretch();
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonApply);
    buttons->addWidget(ButtonCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Pages_);
    layout->addLayout(buttons);

    // OK closes only after a successful apply; a rejected template keeps the dialog open.
    connect(ButtonOK, &QPushButton::clicked, this, [this] {
        if (ButtonApplyClick())
            accept();
    });
    connect(ButtonApply, &QPushButton::clicked, this, [this] { ButtonApplyClick(); });
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(SpeedButtonSave, &QToolButton::clicked, this, &TFormGraphSetup::SpeedButtonSaveClick);
    connect(SpeedButtonLoad, &QToolButton::clicked, this, &TFormGraphSetup::SpeedButtonLoadClick);
    connect(ButtonSelParam, &QPushButton::clicked, this, &TFormGraphSetup::ButtonSelParamClick);
    connect(ButtonFillName, &QPushButton::clicked, this, &TFormGraphSetup::ButtonFillNameClick);
    // The fill-name button's state is refreshed each time the program page becomes current.
    connect(Pages_, &QTabWidget::currentChanged, this, [this, programPage](int) {
        if (Pages_->currentWidget() == programPage)
            ProgramPageShown();
    });

    Pages_->setCurrentIndex(0);
    LoadFormPosition(this);
    // The source list must be filled before FillControls so that it can select the row of the
    // graph's current source; only valid points of kind KindDuplexBlock are offered.
    for (const auto& point : PointList.Snapshot())
        if (IsValidPoint(point) && point->Type == KindDuplexBlock)
            ListBoxSrc->addItem(QString::fromStdString(point->GetName()));
    FillControls();
}

void TFormGraphSetup::FillControls() {
    const TGraphFields& g = Graph_;
    // Clears the selection first, so a source name missing from the list leaves no row chosen;
    // with duplicate names the last match is selected.
    ListBoxSrc->setCurrentRow(-1);
    for (int i = 0; i < ListBoxSrc->count(); ++i)
        if (ListBoxSrc->item(i)->text().toStdString() == g.Name)
            ListBoxSrc->setCurrentRow(i);
    UpDownParNum->setValue(g.ParNum);
    EditParName->setText(QString::fromStdString(g.ParName));
    UpDownWidth->setValue(g.Width);
    UpDownHeight->setValue(g.Height);
    UpDownQHor->setValue(g.QHL);
    UpDownQVer->setValue(g.QVL);
    UpDownQHT->setValue(g.QHT);
    ShapeBackground->SetColor(g.BColor);
    ShapeGraph->SetColor(g.GColor);
    ShapeAxies->SetColor(g.AColor);
    ShapeGradientColor->SetColor(g.GrColor);
    ShapeTextColor->SetColor(g.TColor);
    ShapeTextBackColor->SetColor(g.TBColor);
    ShapeTextFrameColor->SetColor(g.TFColor);
    ShapeFillColor->SetColor(g.FColor);
    ShapeErrorColor->SetColor(g.EColor);
    CheckBoxUseGradient->setChecked(g.Gradient);
    // Any non-zero FloatType shows as the float button.
    CheckRadio(RGFloatType, g.FloatType != 0 ? 1 : 0);
    // Limits are shown in the graph's current number type.
    EditMin->setText(LimitText(g.Min, g.FloatType != 0));
    EditMax->setText(LimitText(g.Max, g.FloatType != 0));
    EditTemplate->setText(QString::fromStdString(g.Template));
    UpDownLeft->setValue(g.Left);
    UpDownTop->setValue(g.Top);
    UpDownPeriod->setValue(g.Period);
    CheckBoxStore->setChecked(g.Store);
    UpDownPenWidth->setValue(g.PenWidth);
    CheckRadio(RGKind, g.Kind != 0 ? 1 : 0);
    EditProgName->setText(QString::fromStdString(g.ProgName));
}

bool TFormGraphSetup::ButtonApplyClick() {
    const std::string pattern = Cut(EditTemplate, TGraphFields::TemplateSize);
    // The template is checked before any field is written, so a rejected template leaves Graph_
    // exactly as it was.
    if (!IsGraphValueTemplate(pattern)) {
        QMessageBox::warning(this, "Внимание",
                             "Шаблон значения должен содержать ровно одно числовое поле (например %1.2f)");
        EditTemplate->setFocus();
        return false;
    }
    TGraphFields& g = Graph_;
    // With no source row chosen, the old source name is kept.
    if (ListBoxSrc->currentItem())
        g.Name = Utf8Truncate(ListBoxSrc->currentItem()->text().toStdString(), TGraphFields::NameSize - 1);
    g.ParNum = UpDownParNum->value();
    g.ParName = Cut(EditParName, TGraphFields::ParNameSize);
    g.Width = UpDownWidth->value();
    g.Height = UpDownHeight->value();
    g.QHL = UpDownQHor->value();
    g.QVL = UpDownQVer->value();
    g.QHT = UpDownQHT->value();
    g.BColor = ShapeBackground->Color();
    g.GColor = ShapeGraph->Color();
    g.AColor = ShapeAxies->Color();
    g.GrColor = ShapeGradientColor->Color();
    g.TColor = ShapeTextColor->Color();
    g.TBColor = ShapeTextBackColor->Color();
    g.TFColor = ShapeTextFrameColor->Color();
    g.Gradient = CheckBoxUseGradient->isChecked();
    // checkedId is -1 when nothing is checked, and that is stored as 0.
    g.FloatType = std::max(RGFloatType->checkedId(), 0);
    // Limits are parsed in the type just chosen on the radio, not in the type they were shown in.
    g.Min = LimitOf(EditMin->text(), g.FloatType != 0);
    g.Max = LimitOf(EditMax->text(), g.FloatType != 0);
    g.Template = pattern;
    g.Left = UpDownLeft->value();
    g.Top = UpDownTop->value();
    g.Period = UpDownPeriod->value();
    g.Store = CheckBoxStore->isChecked();
    g.PenWidth = UpDownPenWidth->value();
    g.Kind = std::max(RGKind->checkedId(), 0);
    g.FColor = ShapeFillColor->Color();
    g.EColor = ShapeErrorColor->Color();
    g.ProgName = Cut(EditProgName, TGraphFields::ProgNameSize);
    // Emitted after every field is set, so receivers see the whole new look at once.
    emit Applied(Graph_);
    return true;
}

void TFormGraphSetup::SpeedButtonSaveClick() {
    // Proposes a file in the program folder, named from the parameter name.
    const QString proposed = QString::fromStdString(ProgramFolder() + GraphLookFileName(Graph_.ParName));
    const QString file = QFileDialog::getSaveFileName(this, "Сохранить оформление графика", proposed,
                                                      LookFilter, nullptr, QFileDialog::DontUseNativeDialog);
    if (file.isEmpty())
        return;
    // Writes Graph_, so the file holds the last applied or loaded values, not edits still waiting
    // in the controls.
    if (!SaveGraphLook(file.toStdString(), Graph_))
        QMessageBox::warning(this, "Внимание", "Не удалось записать файл " + file);
}

void TFormGraphSetup::SpeedButtonLoadClick() {
    const QString proposed = QString::fromStdString(ProgramFolder() + GraphLookFileName(Graph_.ParName));
    const QString file = QFileDialog::getOpenFileName(this, "Загрузить оформление графика", proposed,
                                                      LookFilter, nullptr, QFileDialog::DontUseNativeDialog);
    // A cancelled dialog and a failed load both change nothing.
    if (file.isEmpty() || !LoadGraphLook(file.toStdString(), Graph_))
        return;
    // The loaded look is emitted at once and then shown, replacing any unapplied edits in the
    // controls.
    emit Applied(Graph_);
    FillControls();
}

void TFormGraphSetup::ButtonSelParamClick() {
    // Each step below stops with a warning when its input is missing: the types file, the block's
    // heat-meter type, or the parameter file.
    if (!FileExists(MakeProgramPath(HeatMeterTypesFile))) {
        QMessageBox::warning(this, "Внимание",
                             QString("Не найден файл \"%1\"...").arg(QString::fromUtf8(HeatMeterTypesFile)));
        return;
    }
    // Without a chosen source there is nothing to look up, so it returns silently.
    if (!ListBoxSrc->currentItem())
        return;
    const auto block = FindZxrlPointByName(ListBoxSrc->currentItem()->text().toStdString());
    const auto type = block ? ReadHeatMeterType(block->KindArea.Device) : std::nullopt;
    if (!type) {
        QMessageBox::warning(this, "Внимание", "Не удается определить тип теплосчетчика...");
        return;
    }
    const auto path = HeatMeterParamPath(*type);
    if (!path) {
        QMessageBox::warning(this, QString::fromStdString(type->File), "Не найден файл...");
        return;
    }
    const std::vector<THeatMeterParam> params = ReadHeatMeterParams(*path);
    TFormTSParam picker(this);
    picker.setWindowTitle(picker.windowTitle() + " " + QString::fromStdString(type->Name));
    for (const THeatMeterParam& param : params)
        picker.ListBox1()->addItem(QString::fromStdString(param.Name));
    // Preselects the row of the current parameter number when the list has that many entries.
    if (UpDownParNum->value() < picker.ListBox1()->count())
        picker.ListBox1()->setCurrentRow(UpDownParNum->value());
    if (picker.exec() != QDialog::Accepted)
        return;
    const int i = picker.ListBox1()->currentRow();
    // Only a row inside the parameter list is taken; the row index becomes the parameter number.
    if (i < 0 || static_cast<std::size_t>(i) >= params.size())
        return;
    const THeatMeterParam& chosen = params[static_cast<std::size_t>(i)];
    UpDownParNum->setValue(i);
    EditParName->setText(QString::fromStdString(chosen.Name));
    EditTemplate->setText(QString::fromStdString(chosen.Template));
    // Limits that the parameter does not give keep what the edits hold.
    if (chosen.Min)
        EditMin->setText(QString::fromStdString(*chosen.Min));
    if (chosen.Max)
        EditMax->setText(QString::fromStdString(*chosen.Max));
}

void TFormGraphSetup::ProgramPageShown() {
    // The button is enabled only while the name is empty; its state is not updated while typing on
    // the page.
    ButtonFillName->setEnabled(EditProgName->text().isEmpty());
}

void TFormGraphSetup::ButtonFillNameClick() {
    std::vector<std::string> taken;
    // The names of all graphs the host lists count as taken; with Graph1 and Graph2 among them,
    // the edit gets "Graph3".
    for (const TGraphFields& graph : Map_.GraphList())
        taken.push_back(graph.ProgName);
    EditProgName->setText(QString::fromStdString(FirstFreeProgName("Graph", taken)));
}

void TFormGraphSetup::done(int result) {
    // Stores the window position however the dialog closes.
    SaveFormPosition(this);
    QDialog::done(result);
}
