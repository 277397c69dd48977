// A private scratch directory for one test: made fresh under the system temp
// directory (TMPDIR or /tmp), removed with everything in it at the end.
#pragma once

#include <string>

class ScratchDir {
  public:
    // Makes <temp>/pellom-<prefix>-<random>; Made() says whether that worked.
    explicit ScratchDir(const std::string& prefix = "test");
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    bool Made() const { return !dir_.empty(); }
    // The directory itself, and a name joined to it with '/'.
    const std::string& Path() const { return dir_; }
    std::string Path(const std::string& name) const { return dir_ + "/" + name; }

    // Writes a file of the given bytes under the directory; its path, or an
    // empty text when the file could not be written.
    std::string Write(const std::string& name, const std::string& bytes) const;
    // The whole content of a file (empty when it cannot be read).
    static std::string Read(const std::string& path);
    // True when something (file, directory or link, even a dangling one)
    // has this name under the directory.
    bool Exists(const std::string& name) const;
    // Makes a subdirectory; true when it was made.
    bool MakeDir(const std::string& name) const;

    // Removes the directory and everything in it, unwritable directories
    // included; true when it is gone. The destructor does it too, unless
    // PELLOM_KEEP_SCRATCH is set (to look at what a test wrote).
    bool Remove();

  private:
    std::string dir_;
};
