#pragma once
// The format chooser: the dispatcher picks a format tag and then one of its formats.
#include "audio/acm_dialog.h"
#include "audio/acm_formats.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QDialogButtonBox;

class TFormFormatChooser : public QDialog {
    Q_OBJECT
public:
    // Starts from the format given: its entry when offered, else the first format of its tag.
    TFormFormatChooser(QWidget* owner, bool inputFormats, const WaveFormatEx& start);

    // The format of the current entry.
    const AcmFormatChoice& Chosen() const;

    QComboBox* ComboBoxTag;
    QComboBox* ComboBoxFormat;
    QDialogButtonBox* Buttons;

private:
    void FillFormats();

    std::vector<AcmFormatChoice> Choices_;
    std::vector<std::size_t> Shown_; // Choices_ index of each entry of ComboBoxFormat
};

// The chooser service over this dialog, shown modal.
class AcmFormatChooserDialog : public IAcmFormatChooser {
public:
    std::uint32_t ChooseFormat(void* owner, bool inputFormats, WaveFormatEx& format,
                               AcmChooser& names) override;
};

// Installs the dialog as the program's format chooser (start-up).
void InstallAcmFormatChooser();
