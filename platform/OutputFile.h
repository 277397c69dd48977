// Output files written under a temporary name in their own folder and
// renamed over their real name only once complete, so that a failed write
// (a full disk) leaves neither a cut file nor a stray temporary one, and an
// older complete file survives. Every failure is printed and counted.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

class VoOutputFile {
  public:
    VoOutputFile() = default;
    // Removes the temporary file when the output was not committed.
    ~VoOutputFile();
    VoOutputFile(const VoOutputFile&) = delete;
    VoOutputFile& operator=(const VoOutputFile&) = delete;

    // Creates the temporary file beside path; what names the output in
    // messages ("the PDF document"). False, with the failure reported,
    // when it cannot be created.
    bool Open(const char* path, const char* what);
    // The open temporary file, nullptr when none.
    FILE* File() const { return File_; }
    bool IsOpen() const { return File_ != nullptr; }
    // Writes size bytes; false once any write failed.
    bool Write(const void* data, size_t size);
    // Closes the file and, when every write reached the disk, renames it
    // over the real name. Otherwise the temporary file is removed and the
    // failure reported. True when the output is in place.
    bool Commit();
    // Drops the output: the temporary file is removed, nothing reported.
    void Discard();

  private:
    FILE* File_ = nullptr;
    std::string Path_;
    std::string TempPath_;
    std::string What_;
    bool Failed_ = false;
};

// The whole of data as the output at path, as above.
bool WriteOutputFile(const char* path, const char* what, const void* data, size_t size);

// Prints "Could not write <what> <path>" and counts the failure.
void ReportOutputFailure(const char* what, const char* path);
// Counts a failure already reported in its own words (a name too long).
void NoteOutputFailure();
// Outputs that failed since the process started.
unsigned OutputFailureCount();
// Forgets the outputs recorded so far (at the start of one project's run).
void ClearWrittenOutputs();
// True when an output of this path was committed since the last clear.
bool OutputWasWritten(const char* path);
