#pragma once
// Running the click program of a map object: the control-language interpreter installs itself at
// start-up; until then a click runs nothing and says so.

#include <string>

class IClickProgramService {
public:
    virtual ~IClickProgramService() = default;
    // Loads the program file and runs it once; true when it held a program that was run.
    virtual bool RunClickProgramFile(const std::string& path) = 0;
};

// Installs the service (null puts the stand-in back). The service must outlive its use.
void SetClickProgramService(IClickProgramService* service);
// The installed service, or the stand-in that runs nothing and answers false.
IClickProgramService& ClickProgramService();
