#pragma once
// The text viewer: a small read-only window showing a text file (a log, a report) as it stands on disk,
// and the viewer service that opens one such window per call.
#include "core/services/text_viewer_service.h"

#include <QDialog>

#include <string>

class QPlainTextEdit;

class TFormTextView : public QDialog {
    Q_OBJECT
public:
    // Reads the file (Windows-1251) at once; a file that cannot be read shows an empty text.
    TFormTextView(QWidget* owner, const std::string& caption, const std::string& fileName);

    bool Loaded() const { return Loaded_; }
    QPlainTextEdit* Text = nullptr;

private:
    bool Loaded_ = false;
};

// Opens a modeless TFormTextView that frees itself when closed; calls from another thread are handed to
// the GUI thread.
class TQtTextViewer final : public ITextViewerService {
public:
    void ShowTextFile(void* owner, const std::string& caption, const std::string& fileName) override;
    // The window opened last, or null (tests look at it).
    TFormTextView* LastWindow() const;
};
