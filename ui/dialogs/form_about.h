#pragma once
// The About box: program icon, the program's name and title, its version and build date and time.
#include <QDialog>

class QLabel;

class TFormAbout : public QDialog {
    Q_OBJECT
public:
    explicit TFormAbout(QWidget* owner);

    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QLabel* BuildDate = nullptr;
    QLabel* BuildTime = nullptr;
};

inline constexpr int ProgramVersionMajor = 7;
inline constexpr int ProgramVersionMinor = 14;
