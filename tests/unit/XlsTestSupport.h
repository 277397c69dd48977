// Scratch directories for the workbook import tests: files written there,
// and a private temporary directory that must be empty again at the end
// (every temporary stream file removed).
#pragma once

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "XlsTestWriter.h"

class XlsScratch : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/pellom-xls-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        tmp_ = dir_ + "/tmp";
        ASSERT_EQ(mkdir(tmp_.c_str(), 0700), 0);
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
        RemoveTree(dir_);
    }
    std::string Path(const std::string& name) const { return dir_ + "/" + name; }
    std::string Write(const std::string& name, const Bytes& bytes) {
        std::string p = Path(name);
        FILE* f = std::fopen(p.c_str(), "wb");
        EXPECT_NE(f, nullptr);
        if (f) {
            if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        return p;
    }
    std::string Read(const std::string& path) const {
        std::string s;
        FILE* f = std::fopen(path.c_str(), "rb");
        if (!f) return s;
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0) s.append(buf, n);
        std::fclose(f);
        return s;
    }
    int TempFiles() const { return CountEntries(tmp_); }

  private:
    static int CountEntries(const std::string& d) {
        DIR* dir = opendir(d.c_str());
        if (!dir) return 0;
        int n = 0;
        while (dirent* e = readdir(dir))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") n++;
        closedir(dir);
        return n;
    }
    static void RemoveTree(const std::string& d) {
        DIR* dir = opendir(d.c_str());
        if (!dir) return;
        while (dirent* e = readdir(dir)) {
            std::string name = e->d_name;
            if (name == "." || name == "..") continue;
            std::string p = d + "/" + name;
            if (unlink(p.c_str()) != 0) RemoveTree(p);
        }
        closedir(dir);
        rmdir(d.c_str());
    }
    std::string dir_, tmp_, oldTmp_;
    bool hadTmp_ = false;
};
