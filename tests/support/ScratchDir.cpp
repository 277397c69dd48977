#include "ScratchDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

ScratchDir::ScratchDir(const std::string& prefix) {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; attempt++) {
        fs::path dir = base / ("pellom-" + prefix + "-" + std::to_string(random() % 1000000000));
        if (fs::create_directory(dir, ec) && !ec) {
            fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
            dir_ = dir.string();
            return;
        }
    }
}

ScratchDir::~ScratchDir() {
    if (std::getenv("PELLOM_KEEP_SCRATCH") == nullptr) Remove();
}

std::string ScratchDir::Write(const std::string& name, const std::string& bytes) const {
    std::string path = Path(name);
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    out.close();
    return out ? path : std::string();
}

std::string ScratchDir::Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

bool ScratchDir::Exists(const std::string& name) const {
    std::error_code ec;
    return fs::exists(fs::symlink_status(Path(name), ec));
}

bool ScratchDir::MakeDir(const std::string& name) const {
    std::error_code ec;
    return fs::create_directory(Path(name), ec) && !ec;
}

bool ScratchDir::Remove() {
    if (dir_.empty()) return true;
    std::error_code ec;
    // Tests take rights away to provoke failures; give them back first.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto it = fs::recursive_directory_iterator(dir_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_directory(ec) && !it->is_symlink(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    ec.clear();
    fs::remove_all(dir_, ec);
    if (ec) return false;
    dir_.clear();
    return true;
}
