#include "platform/OutputFile.h"

#include <set>

#include "platform/Output.h"
#include "platform/Platform.h"

namespace {

unsigned failureCount = 0;
std::set<std::string>& WrittenOutputs() {
    static std::set<std::string> written;
    return written;
}

}  // namespace

void ReportOutputFailure(const char* what, const char* path) {
    failureCount++;
    PrintFn("Could not write %s %s\n", what ? what : "the output", path ? path : "");
}

void NoteOutputFailure() { failureCount++; }

unsigned OutputFailureCount() { return failureCount; }

void ClearWrittenOutputs() { WrittenOutputs().clear(); }

bool OutputWasWritten(const char* path) { return path != nullptr && WrittenOutputs().count(path) != 0; }

VoOutputFile::~VoOutputFile() { Discard(); }

bool VoOutputFile::Open(const char* path, const char* what) {
    Discard();
    What_ = what ? what : "the output";
    Path_ = path ? path : "";
    Failed_ = false;
    if (Path_.empty() || PlatformIsDirectory(Path_.c_str())) {
        ReportOutputFailure(What_.c_str(), Path_.c_str());
        return false;
    }
    std::string temp(Path_.size() + 16, '\0');
    File_ = PlatformCreateFileBeside(Path_.c_str(), temp.data(), temp.size());
    if (File_ == nullptr) {
        ReportOutputFailure(What_.c_str(), Path_.c_str());
        return false;
    }
    TempPath_ = temp.c_str();
    return true;
}

bool VoOutputFile::Write(const void* data, size_t size) {
    if (File_ == nullptr) return false;
    if (size > 0 && std::fwrite(data, 1, size, File_) != size) Failed_ = true;
    return !Failed_;
}

bool VoOutputFile::Commit() {
    if (File_ == nullptr) return false;
    // A full disk shows only here: buffered writes report it on flush.
    bool ok = !Failed_ && std::fflush(File_) == 0 && !std::ferror(File_);
    if (std::fclose(File_) != 0) ok = false;
    File_ = nullptr;
    if (ok && std::rename(TempPath_.c_str(), Path_.c_str()) != 0) ok = false;
    if (!ok) {
        std::remove(TempPath_.c_str());
        TempPath_.clear();
        ReportOutputFailure(What_.c_str(), Path_.c_str());
        return false;
    }
    TempPath_.clear();
    WrittenOutputs().insert(Path_);
    return true;
}

void VoOutputFile::Discard() {
    if (File_ != nullptr) {
        std::fclose(File_);
        File_ = nullptr;
    }
    if (!TempPath_.empty()) {
        std::remove(TempPath_.c_str());
        TempPath_.clear();
    }
}

bool WriteOutputFile(const char* path, const char* what, const void* data, size_t size) {
    VoOutputFile out;
    if (!out.Open(path, what)) return false;
    out.Write(data, size);
    return out.Commit();
}
