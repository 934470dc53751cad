#pragma once
// The test plug-ins, built from tests/plugin_sample/sample_plugin.c, copied into a temporary program
// folder's "plugins" folder.
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

class PluginTest : public ::testing::Test {
protected:
    // The folder that holds the built test plug-ins.
    static std::string BuiltPluginFolder() {
#ifdef PLUGIN_SAMPLE_DIR
        return PLUGIN_SAMPLE_DIR;
#else
        const char* folder = std::getenv("PLUGIN_SAMPLE_DIR");
        return folder ? folder : "";
#endif
    }

    void SetUp() override {
        ASSERT_FALSE(BuiltPluginFolder().empty()) << "the test plug-ins' folder is not known";
        std::filesystem::create_directories(Folder.File("plugins"));
    }

    // Copies the built variant ("sample", "sample_no_tool", ...) into the plugins folder under the name given
    // (default: its own name); returns the copy's path.
    std::string Install(std::string_view variant, std::string name = "") {
        const std::filesystem::path from =
            std::filesystem::path(BuiltPluginFolder()) / ("test_plugin_" + std::string(variant) + ".spi");
        if (name.empty())
            name = from.filename().string();
        const std::string to = Folder.File("plugins/" + name);
        std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
        return to;
    }

    std::string PluginFolder() const {
        return Folder.File("plugins");
    }

    TempFolder Folder;
};
