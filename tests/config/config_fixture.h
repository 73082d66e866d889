// A unit test of the configuration inside this test program: the plug-in's
// host table filled from a stand-in host, a log in a fresh working directory
// and the INI path pointing beside it.
#pragma once

#include "sim/host/stand_in_host.h"
#include "tests/common/work_dir.h"

#include "host/host_api.h"
#include "support/log_file.h"
#include "support/plugin_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

class ConfigUnitTest : public ::testing::Test {
protected:
    testing_support::WorkDir dir;
    standin::StandInHost host;

    void SetUp() override {
        std::memcpy(&g_HostApiTable, &host.table(), sizeof g_HostApiTable);
        SetIniPath(dir.iniPath());
        g_pLog = new CLogFile(dir.logPath().c_str(), "test");
    }

    void TearDown() override {
        delete g_pLog;
        g_pLog = nullptr;
        std::memset(&g_HostApiTable, 0, sizeof g_HostApiTable);
        SetIniPath("");
    }

    static void SetIniPath(const std::string& path) {
        ASSERT_LT(path.size(), sizeof g_szIniPath);
        std::memset(g_szIniPath, 0, sizeof g_szIniPath);
        std::memcpy(g_szIniPath, path.data(), path.size());
    }

    // The lines written after the log's three-line header.
    std::vector<std::string> LoggedLines() const {
        std::vector<std::string> lines = testing_support::LogLines(dir.ReadLog());
        lines.erase(lines.begin(), lines.begin() + std::min<std::size_t>(lines.size(), 3));
        return lines;
    }
};
