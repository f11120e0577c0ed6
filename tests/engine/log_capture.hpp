// Sends the log to a fresh file for the length of a test and reads back what was written.
#pragma once

#include "engine/core/log.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace hailstone::testing_support {

class LogCapture {
public:
    LogCapture() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "-" + test->name();
        std::replace(name.begin(), name.end(), '/', '_');
        path_ = std::filesystem::temp_directory_path() / ("hailstone-" + name + ".log");
        std::filesystem::remove(path_);
        Log::SetFile(path_);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    ~LogCapture() {
        Log::SetFile({});
        std::filesystem::remove(path_);
    }

    std::string Text() const {
        std::ifstream file(path_);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

private:
    std::filesystem::path path_;
};

} // namespace hailstone::testing_support
