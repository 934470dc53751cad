#pragma once
// Opening the journal browser from the alarm windows on the records of one object, one event kind and one
// value. The browser's window installs the service; until then opening does nothing and says so.
#include <string>

class QWidget;

// What the browser lists: the journal file, its title and status text, and the record filter.
struct TJournalBrowserRequest {
    std::string FileName;
    std::string Title;
    std::string Status;
    std::string ObjectName;
    int Kind = 0;
    int Value = 0;
};

class IJournalBrowserService {
public:
    virtual ~IJournalBrowserService() = default;
    // Runs the browser modally over the owner.
    virtual void ShowObjectRecords(QWidget* owner, const TJournalBrowserRequest& request) = 0;
};

// Installs the service (null puts the stand-in back). The service must outlive its use.
void SetJournalBrowserService(IJournalBrowserService* service);
IJournalBrowserService& JournalBrowserService();
