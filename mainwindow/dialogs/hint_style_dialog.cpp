/*
 * Runs the hint style dialog. Radio buttons pick HintStyle, three sliders set the HintR, HintG and
 * HintB steps, and two buttons pick the picture file and the font. Each change goes straight into
 * the settings and repaints three sample hints of three, two and one lines. LayoutSamples
 * re-measures and stacks the samples after a style or font change, since both can change their
 * size. The form position is saved once, when the dialog closes.
 */
#include "mainwindow/dialogs/hint_style_dialog.h"

#include "core/settings/settings.h"
#include "mainwindow/dialogs/hint_painter.h"
#include "mainwindow/dialogs/hint_window.h"
#include "platform/program_path.h"
#include "ui/form_placement.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Vertical room between the label and the first sample and between samples, in pixels.
constexpr int SampleGap = 16;
constexpr int SampleLeft = 12;

// Three, two and one lines, matching the three gradient paces of HintGradientFor.
const char* const SampleCaptions[] = {
    "Здесь показан\nПример окна подсказки\nдля объектов карты",
    "Пример\nДвухстрочной подсказки",
    "Однострочная подсказка",
};

const char* const StyleNames[] = {
    "Обычная Windows", "С тенью", "Скругленная", "Цветная", "Мраморная (файл картинки)",
};

// Indexed by slider number, in the same order as ChannelNames.
setting_types::Int* const ChannelSettings[] = {&HintR, &HintG, &HintB};
const char* const ChannelNames[] = {"Красный", "Зеленый", "Синий"};

} // namespace

TFHintSty::TFHintSty(QWidget* owner) : QDialog(owner) {
    setObjectName("FHintSty");
    setWindowTitle("Настройка вида подсказки");

    auto* styleBox = new QGroupBox("Стиль подсказки");
    auto* styleLayout = new QVBoxLayout(styleBox);
    StyleGroup_ = new QButtonGroup(this);
    for (int i = 0; i < 5; ++i) {
        auto* radio = new QRadioButton(StyleNames[i]);
        StyleGroup_->addButton(radio, i);
        styleLayout->addWidget(radio);
    }

    auto* colorBox = new QGroupBox("Цветная");
    auto* colorLayout = new QVBoxLayout(colorBox);
    for (int c = 0; c < 3; ++c) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(ChannelNames[c]));
        auto* bar = new QSlider(Qt::Horizontal);
        bar->setRange(0, 10);
        // Stored steps outside 0..10 are shown clamped. The connect comes after setValue, so this
        // initial value is not written back to the setting.
        bar->setValue(std::clamp(ChannelSettings[c]->load(), 0, 10));
        TrackBars_[static_cast<std::size_t>(c)] = bar;
        row->addWidget(bar);
        colorLayout->addLayout(row);
        connect(bar, &QSlider::valueChanged, this, [this, c](int v) { TrackBarChanged(c, v); });
    }

    PictureButton_ = new QToolButton;
    PictureButton_->setText("...");
    PictureButton_->setToolTip("Выбрать фал \"мраморной\" подсказки");
    FontButton_ = new QPushButton("Шрифт");
    CloseButton_ = new QPushButton("Закрыть");
    CloseButton_->setDefault(true);

    auto* left = new QVBoxLayout;
    left->addWidget(styleBox);
    left->addWidget(colorBox);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(PictureButton_);
    buttons->addWidget(FontButton_);
    buttons->addStretch();
    buttons->addWidget(CloseButton_);
    left->addLayout(buttons);
    left->addStretch();

    // The samples are placed by hand under the label, right of the controls.
    auto* sampleArea = new QWidget;
    sampleArea->setMinimumWidth(260);
    SampleLabel_ = new QLabel("Пример подсказки", sampleArea);
    SampleLabel_->move(SampleLeft, 4);
    for (int i = 0; i < 3; ++i) {
        auto* sample = new THint(sampleArea);
        sample->SetCaption(SampleCaptions[i]);
        sample->show();
        Samples_[static_cast<std::size_t>(i)] = sample;
    }
    auto* main = new QHBoxLayout(this);
    main->addLayout(left);
    main->addWidget(sampleArea, 1);

    // A stored style outside 0..4 has no button, so no style is checked.
    if (QAbstractButton* b = StyleGroup_->button(HintStyle.load()))
        b->setChecked(true);
    connect(StyleGroup_, &QButtonGroup::idClicked, this, &TFHintSty::StyleChosen);
    connect(PictureButton_, &QToolButton::clicked, this, &TFHintSty::ChoosePicture);
    connect(FontButton_, &QPushButton::clicked, this, &TFHintSty::ChooseFont);
    connect(CloseButton_, &QPushButton::clicked, this, &QDialog::accept);

    // The size is settled before the stored position is applied; after that, LayoutSamples can
    // only enlarge it.
    adjustSize();
    LoadFormPosition(this);
    LayoutSamples();
}

void TFHintSty::TrackBarChanged(int channel, int value) {
    *ChannelSettings[channel] = value;
    for (THint* sample : Samples_)
        sample->update();
}

void TFHintSty::StyleChosen(int style) {
    HintStyle = style;
    // The shadow and rounded styles add height, so the samples are measured again.
    LayoutSamples();
}

void TFHintSty::ChoosePicture() {
    // The file dialog starts at the stored picture file's path.
    const QString start = QString::fromStdString(MakeProgramPath(HintPictureFile()));
    const QString file = QFileDialog::getOpenFileName(this, "Выберите файл фона для подсказки", start,
                                                      "Картинки (*.bmp *.png *.jpg *.jpeg);;Все файлы (*)",
                                                      nullptr, QFileDialog::DontUseNativeDialog);
    if (file.isEmpty())
        return;
    SetHintPictureFile(file.toStdString());
    // The picture is loaded only when the hint window exists; the samples paint it through
    // FormHint, so without a window they keep the brush colour.
    if (FormHint)
        FormHint->LoadPicture(file.toStdString());
    for (THint* sample : Samples_)
        sample->update();
}

void TFHintSty::ChooseFont() {
    // The font dialog starts from the live hint's font, or from the first sample's font when there
    // is no hint window.
    const QFont start = FormHint ? FormHint->Hint()->GetFont() : Samples_[0]->GetFont();
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, start, this, QString(), QFontDialog::DontUseNativeDialog);
    if (ok) {
        for (THint* sample : Samples_)
            sample->SetFont(font);
        if (FormHint) {
            FormHint->Hint()->SetFont(font);
            // The font is saved from the hint window when it exists, otherwise from the first
            // sample, which now holds the same font.
            FormHint->Hint()->SaveFont();
        } else {
            Samples_[0]->SaveFont();
        }
    }
    // Runs even when the font dialog is cancelled, in which case it only re-measures unchanged
    // captions.
    LayoutSamples();
}

void TFHintSty::LayoutSamples() {
    QWidget* area = SampleLabel_->parentWidget();
    // Samples are stacked from below the label, each one SampleGap pixels below the one before.
    int top = SampleLabel_->geometry().bottom() + SampleGap;
    int right = 0;
    for (THint* sample : Samples_) {
        sample->NewCaption();
        sample->move(SampleLeft, top);
        sample->update();
        top += sample->height() + SampleGap;
        right = std::max(right, sample->geometry().right());
    }
    // Grow only: the samples' right edge + 24 and the last one's bottom + 20, in dialog coordinates.
    const QPoint corner = area->mapTo(this, QPoint(right, top - SampleGap));
    const int wantWidth = corner.x() + 24;
    const int wantHeight = corner.y() + 20;
    // The area's minimum height grows so the layout keeps room for the last sample.
    if (area->height() < top)
        area->setMinimumHeight(top);
    if (wantWidth > width() || wantHeight > height())
        resize(std::max(width(), wantWidth), std::max(height(), wantHeight));
}

void TFHintSty::closeEvent(QCloseEvent* event) {
    // closeEvent and done both save the position; the flag limits this to one save, whichever of
    // them runs first.
    if (!PlacementSaved_)
        SaveFormPosition(this);
    PlacementSaved_ = true;
    QDialog::closeEvent(event);
}

void TFHintSty::done(int result) {
    if (!PlacementSaved_)
        SaveFormPosition(this);
    PlacementSaved_ = true;
    QDialog::done(result);
}
