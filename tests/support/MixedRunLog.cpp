#include "MixedRunLog.h"

#include <unistd.h>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "platform/Platform.h"

long MixedRunLog::DroppedBoxes() const {
    long n = 0;
    for (const auto& [height, boxes] : Dropped) n += boxes;
    return n;
}

namespace {

bool Starts(const std::string& line, const char* prefix) { return line.rfind(prefix, 0) == 0; }

}  // namespace

MixedRunLog ReadMixedRunLog(const std::string& text) {
    MixedRunLog log;
    std::istringstream in(text);
    std::string line;
    // The new layer waiting for its answer: boxes and height.
    long pendingBoxes = 0;
    double pendingHeight = 0;
    auto settle = [&] {
        if (pendingBoxes > 0) log.Dropped[pendingHeight] += pendingBoxes;
        pendingBoxes = 0;
    };
    while (std::getline(in, line)) {
        if (Starts(line, "=> stab error")) {
            log.StabErrors++;
        } else if (Starts(line, " found layer ")) {
            log.Exchanges++;
        } else if (Starts(line, "homogenous layout found")) {
            settle();
            log.Relays++;
        } else if (Starts(line, "create new layer with ")) {
            settle();
            log.NewLayers++;
            long boxes = 0;
            double height = 0;
            if (std::sscanf(line.c_str(), "create new layer with %ld parts: height=%lf", &boxes, &height) == 2) {
                pendingBoxes = boxes;
                pendingHeight = height;
            }
        } else if (Starts(line, "found pallet ") && line.find("with space") != std::string::npos) {
            log.Placed++;
            pendingBoxes = 0;
        } else if (Starts(line, "new pallet [")) {
            // Boxes on new pallets are loaded; what stays over is named below.
            log.NewPallets++;
            pendingBoxes = 0;
        } else if (line.find(" are missing: ") != std::string::npos &&
                   line.find(" boxes of box type ") != std::string::npos) {
            long boxes = 0;
            if (std::sscanf(line.c_str(), "%ld boxes", &boxes) == 1 && boxes > 0) log.Dropped[pendingHeight] += boxes;
            pendingBoxes = 0;
        } else if (Starts(line, "P") && line.find("BoundRect") != std::string::npos) {
            settle();  // the next pair of the walk
        }
    }
    settle();
    return log;
}

std::string WinningRunLog(const std::string& text) {
    std::vector<std::string> sections(1);
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (Starts(line, "[") && line.find("MaxHeight") != std::string::npos) sections.emplace_back();
        sections.back() += line + "\n";
    }
    if (sections.size() == 1) return text;
    for (size_t i = sections.size(); i-- > 1;)
        if (sections[i].find("=> new best") != std::string::npos) return sections[i];
    return "";
}

StdoutCapture::StdoutCapture() {
    std::fflush(stdout);
    file_ = PlatformCreateTempFile("pellom-stdout", path_, sizeof(path_));
    if (file_ == nullptr) return;
    saved_ = dup(1);
    if (saved_ < 0 || dup2(fileno(file_), 1) < 0) {
        if (saved_ >= 0) close(saved_);
        saved_ = -1;
    }
}

StdoutCapture::~StdoutCapture() { Stop(); }

std::string StdoutCapture::Stop() {
    std::string text;
    if (file_ == nullptr) return text;
    std::fflush(stdout);
    if (saved_ >= 0) {
        dup2(saved_, 1);
        close(saved_);
        saved_ = -1;
    }
    std::rewind(file_);
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), file_)) > 0) text.append(buffer, n);
    std::fclose(file_);
    file_ = nullptr;
    PlatformRemoveFile(path_);
    return text;
}

int PrintToStdout(const char* format, ...) {
    va_list args;
    va_start(args, format);
    int n = std::vprintf(format, args);
    va_end(args);
    return n;
}

int UnstablePairs(const CurProject* project) {
    int n = 0;
    if (project == nullptr || project->SolutionLayouts == nullptr) return 0;
    for (unsigned q = 0; q < project->SolutionPalletCount; q++) {
        const VoSolutionPallet& p = project->SolutionPallets[q];
        for (int l = p.LayoutNo + 1; l < p.LayoutNo + p.LayoutCount; l++) {
            if (l < 1 || static_cast<unsigned>(l) >= project->SolutionLayoutCount) break;
            const VoSolutionLayout &lo = project->SolutionLayouts[l - 1], &up = project->SolutionLayouts[l];
            const double tol = 1e-6;
            if (up.OuterXL > lo.InnerXL + tol || up.OuterYL > lo.InnerYL + tol) n++;
        }
    }
    return n;
}
