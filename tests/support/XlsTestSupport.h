// Scratch directories for the workbook import tests: files written there,
// and a private temporary directory that must be empty again at the end
// (every temporary stream file removed).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

#include "ScratchDir.h"
#include "XlsTestWriter.h"

class XlsScratch : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.Made());
        tmp_ = scratch_.Path("tmp");
        ASSERT_TRUE(scratch_.MakeDir("tmp"));
        const char* old = getenv("TMPDIR");
        hadTmp_ = old != nullptr;
        if (old) oldTmp_ = old;
        setenv("TMPDIR", tmp_.c_str(), 1);
    }
    void TearDown() override {
        EXPECT_EQ(TempFiles(), 0) << "temporary files left behind";
        if (hadTmp_)
            setenv("TMPDIR", oldTmp_.c_str(), 1);
        else
            unsetenv("TMPDIR");
    }
    std::string Path(const std::string& name) const { return scratch_.Path(name); }
    std::string Write(const std::string& name, const Bytes& bytes) {
        std::string p = scratch_.Write(name, std::string(bytes.begin(), bytes.end()));
        EXPECT_NE(p, "") << name;
        return Path(name);
    }
    std::string Read(const std::string& path) const { return ScratchDir::Read(path); }
    // The names in the scratch directory.
    std::set<std::string> Names() const {
        std::set<std::string> names;
        std::error_code ec;
        for (auto it = std::filesystem::directory_iterator(scratch_.Path(), ec);
             !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
            names.insert(it->path().filename().string());
        return names;
    }
    int TempFiles() const {
        std::error_code ec;
        int n = 0;
        for (auto it = std::filesystem::directory_iterator(tmp_, ec);
             !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
            n++;
        return n;
    }

  private:
    ScratchDir scratch_{"xls"};
    std::string tmp_, oldTmp_;
    bool hadTmp_ = false;
};
