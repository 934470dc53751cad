/*
 * Shows a modal dialog over the flat list of format choices from AcmFormatChoices. The first combo
 * box holds the distinct tag names and the second the formats of the current tag. Shown_ maps each
 * row of the second box back to its choice. Changing the tag refills the second box. Chosen reads
 * the picked entry, AcmFormatChooserDialog hands it to the chooser service's caller, and
 * InstallAcmFormatChooser registers that service.
 */
#include "audio/windows/form_format_chooser.h"

#include "audio/acm_driver.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

TFormFormatChooser::TFormFormatChooser(QWidget* owner, bool inputFormats, const WaveFormatEx& start)
    : QDialog(owner), Choices_(AcmFormatChoices(inputFormats)) {
    setWindowTitle("Выбор формата записи");
    ComboBoxTag = new QComboBox(this);
    ComboBoxFormat = new QComboBox(this);
    ComboBoxFormat->setMinimumContentsLength(32);
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Buttons->button(QDialogButtonBox::Ok)->setText("OK");
    Buttons->button(QDialogButtonBox::Cancel)->setText("Отмена");

    auto* form = new QFormLayout;
    form->addRow("Формат:", ComboBoxTag);
    form->addRow("Атрибуты:", ComboBoxFormat);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(Buttons);

    // One entry per distinct tag name, in the order the tags first appear.
    for (const AcmFormatChoice& choice : Choices_) {
        const QString tag = QString::fromStdString(choice.TagName);
        if (ComboBoxTag->findText(tag) < 0)
            ComboBoxTag->addItem(tag);
    }
    // An exact match wins and ends the search; otherwise startIndex moves to the first choice with
    // start's tag. Example: with tags A, B, B and no exact match, i = 1 sets it to 1, and i = 2
    // keeps it because Choices_[1] already has the tag. When nothing matches, it stays 0.
    std::size_t startIndex = 0;
    for (std::size_t i = 0; i < Choices_.size(); ++i) {
        if (Choices_[i].Format == start) {
            startIndex = i;
            break;
        }
        if (Choices_[i].Format.FormatTag == start.FormatTag &&
            Choices_[startIndex].Format.FormatTag != start.FormatTag)
            startIndex = i;
    }
    // An empty list leaves both boxes empty; the OK button is disabled further down.
    if (!Choices_.empty())
        ComboBoxTag->setCurrentText(QString::fromStdString(Choices_[startIndex].TagName));
    FillFormats();
    // The row is looked up after FillFormats, so Shown_ already matches the current tag.
    for (std::size_t row = 0; row < Shown_.size(); ++row)
        if (Shown_[row] == startIndex)
            ComboBoxFormat->setCurrentIndex(static_cast<int>(row));

    // Connected only after the initial fill, so setting up the boxes runs FillFormats just once.
    connect(ComboBoxTag, &QComboBox::currentIndexChanged, this, [this] { FillFormats(); });
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    Buttons->button(QDialogButtonBox::Ok)->setEnabled(!Choices_.empty());
}

// Clears and rebuilds the rows and Shown_ together, keeping row r of ComboBoxFormat as choice
// Shown_[r].
void TFormFormatChooser::FillFormats() {
    const std::string tag = ComboBoxTag->currentText().toStdString();
    ComboBoxFormat->clear();
    Shown_.clear();
    for (std::size_t i = 0; i < Choices_.size(); ++i) {
        if (Choices_[i].TagName != tag)
            continue;
        Shown_.push_back(i);
        ComboBoxFormat->addItem(QString::fromStdString(Choices_[i].FormatName));
    }
}

// Returns a shared empty choice when no row is selected, so callers test TagName instead of
// receiving a null.
const AcmFormatChoice& TFormFormatChooser::Chosen() const {
    static const AcmFormatChoice none{};
    const int row = ComboBoxFormat->currentIndex();
    if (row < 0 || static_cast<std::size_t>(row) >= Shown_.size())
        return none;
    return Choices_[Shown_[static_cast<std::size_t>(row)]];
}

// owner is taken as a QWidget pointer. format serves as the starting choice and is overwritten
// only on accept with a non-empty choice; cancel or an empty list returns ACMERR_CANCELED.
std::uint32_t AcmFormatChooserDialog::ChooseFormat(void* owner, bool inputFormats, WaveFormatEx& format,
                                                   AcmChooser& names) {
    TFormFormatChooser dialog(static_cast<QWidget*>(owner), inputFormats, format);
    if (dialog.exec() != QDialog::Accepted || dialog.Chosen().TagName.empty())
        return ACMERR_CANCELED;
    format = dialog.Chosen().Format;
    names.FormatTag = dialog.Chosen().TagName;
    names.Format = dialog.Chosen().FormatName;
    return ACM_OK;
}

void InstallAcmFormatChooser() {
    // Static so that the registered pointer stays valid for the rest of the program.
    static AcmFormatChooserDialog chooser;
    SetAcmFormatChooser(&chooser);
}
