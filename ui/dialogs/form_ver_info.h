#pragma once
// The version history: "Readme.txt" of the program folder in a memo; F2 saves it with a backup
// "Readme.~tx", Escape closes.
#include <QDialog>

class QPlainTextEdit;

class TFormVerInfo : public QDialog {
    Q_OBJECT
public:
    explicit TFormVerInfo(QWidget* owner);

    // Keeps the old file as "Readme.~tx" and writes the memo as "Readme.txt"; false when a write failed
    // ("Readme.txt" then stays as it was).
    bool SaveMemo();

    QPlainTextEdit* Memo = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;
};
