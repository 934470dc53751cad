#pragma once
// "Печать": the print dialog of the list grids: the dispatch room's name, the print font and the
// printer's own set-up.
#include <QColor>
#include <QDialog>
#include <QFont>

class QLineEdit;
class QPrinter;

class TFormPrint : public QDialog {
    Q_OBJECT
public:
    // printer: the printer that "Принтер" sets up; may be null.
    TFormPrint(QWidget* owner, QPrinter* printer);

    QString DispatcherName() const;
    void SetDispatcherName(const QString& name);
    const QFont& PrintFont() const { return Font_; }
    void SetPrintFont(const QFont& font) { Font_ = font; }

    QLineEdit* NameEdit = nullptr;

private:
    void FontButtonClick();
    void PrinterButtonClick();

    QPrinter* Printer_;
    QFont Font_;
};
