#include "app/RunProject.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/Globals.h"
#include "opt/OptDispatch.h"
#include "pallet/PalletLoading.h"
#include "platform/Memory.h"
#include "platform/Output.h"
#include "platform/OutputFile.h"
#include "platform/Platform.h"
#include "project/StatusText.h"
#include "project/Utils.h"
#include "project/XmlExport.h"
#include "render/RenderOutputs.h"

static bool Positive(double v) { return std::isfinite(v) && v > 0; }

int ValidateProject(CurProject* project) {
    if (project == nullptr) return 0;
    project->Status = VO_OPT_ERROR;
    if (project->PartCount == 0) {
        project->Status = VO_OPT_NO_PARTS;
        return 0;
    }
    if (project->BasePartCount == 0) {
        project->Status = VO_OPT_NO_BASEPARTS;
        return 0;
    }
    int type = project->OptType;
    // Circle cutting and the homogeneous loaders use only the first entries.
    bool firstOnly = IsCircleCutting(type) || type == VO_OPT_HOMOGEN_RECT || type == VO_OPT_HOMOGEN_RECT_EXACT ||
                     type == VO_OPT_3D_FAST || type == VO_OPT_3D_EXACT;
    unsigned baseCount = firstOnly ? 1 : project->BasePartCount;
    unsigned partCount = firstOnly ? 1 : project->PartCount;
    for (unsigned i = 0; i < baseCount; i++) {
        const VoPart& b = project->BaseParts[i];
        if (!Positive(b.XL)) {
            project->Status = VO_OPT_BASEPART_LENGTH;
            return 0;
        }
        if (type != VO_OPT_BAR && !Positive(b.YL)) {
            project->Status = VO_OPT_BASEPART_WIDTH;
            return 0;
        }
    }
    for (unsigned i = 0; i < partCount; i++) {
        const VoPart& p = project->Parts[i];
        if (!Positive(p.XL)) {
            project->Status = VO_OPT_PART_LENGTH;
            return 0;
        }
        // Discs carry only their diameter.
        if (!IsCircleCutting(type) && type != VO_OPT_BAR && !Positive(p.YL)) {
            project->Status = VO_OPT_PART_WIDTH;
            return 0;
        }
    }
    project->Status = VO_OPT_OK;
    return 1;
}

static int Dispatch(CurProject* project) {
    int type = project->OptType;
    if (project->PartCount != 0 && IsCircleCutting(type)) {
        VO_VERBOSE("Opt type: circle\n");
        return RunCircleOptimizer(project);
    }
    if (project->OptMode == VO_MODE_PALLET) {
        for (double increment : project->Settings.PalletIncrement) {
            if (increment != 0) {
                PrintFn("PAL OPT: NO increment type supported so far \n");
                return 1;
            }
        }
        return OptimizePallets(project);
    }
    if (BestCutMode || type == VO_OPT_BEST || type == VO_OPT_BAR) return RunBestCut(project);
    if (type == VO_OPT_BUB) {
        PrintFn("optimization type: bub \n");
        return RunBranchAndBoundOptimizer(project);
    }
    if (type == VO_OPT_STRIPE) {
        int result = RunStripeOptimizer(project);
        PrintFn("Option: stripe algo\n");
        return result;
    }
    return 1;
}

void LimitTimeLimit(VoSettings* settings) {
    if (settings == nullptr) return;
    double& limit = settings->TimeLimit;
    if (std::isnan(limit)) {
        limit = 0;
    } else if (limit > VO_MAX_TIME_LIMIT) {
        PrintFn("TimeLimit %g s is more than %g s: %g s used\n", limit, VO_MAX_TIME_LIMIT, VO_MAX_TIME_LIMIT);
        limit = VO_MAX_TIME_LIMIT;
    }
}

int RunProject(CurProject* project) {
    if (project == nullptr) return 0;
    // What this run writes is what the mail step may send.
    ClearWrittenOutputs();
    if (CmdOptMode != 0) {
        VO_VERBOSE("Option: cmdline overwrite !\n");
        project->OptMode = CmdOptMode;
        project->OptType = CmdOptType;
    }
    if (project->OptMode < 1) project->OptMode = VO_MODE_CUT;
    // Pallet sections take the fast homogeneous layers by default.
    if (project->OptType < 1)
        project->OptType = project->OptMode == VO_MODE_PALLET ? VO_OPT_HOMOGEN_RECT : VO_OPT_STRIPE;

    LimitTimeLimit(&project->Settings);
    if (!ValidateProject(project)) {
        VoSetMemoryStep("writing the outputs", project->FileName);
        PrintFn("Invalid input data in project: status=%d\n", project->Status);
        const std::string why = RefusalLine(project);
        if (!why.empty()) PrintFn("%s\n", why.c_str());
        WriteSolution(project);
        return 0;
    }

    if (LabelIndex >= 0) {
        bool written = WriteSolution(project) == 1;
        PrintFn("print label for %d: file=%s\n", LabelIndex, OutputName);
        if (!OutputName[0]) {
            PrintFn("The project has no file name: no labels written\n");
            return 0;
        }
        return WriteLabelsOnly(project, OutputName, LabelIndex, UseStartViewer) && written ? 1 : 0;
    }

    project->SolutionLayoutCount = 0;
    project->SolutionCutCount = 0;
    project->SolutionPalletCount = 0;
    project->VolumeUsage = project->PalletVolume = project->UsedVolume = 0;
    project->TotalWeight = project->TotalNettoWeight = 0;

    VoSetMemoryStep("optimizing", project->FileName);
    int result = Dispatch(project);
    VoSetMemoryStep("writing the outputs", project->FileName);
    if (result == 0) {
        VO_VERBOSE("Opt done.\n");
        return WriteSolution(project);
    }
    PrintFn("Optimization failed: Error=%d \n", result);
    // A run that left no solution must not be shown as a success; a cancel
    // keeps what the optimizer recorded.
    if (project->Status == VO_OPT_OK && project->SolutionLayoutCount == 0 && project->SolutionPalletCount == 0)
        project->Status = result;
    WriteSolution(project);
    return 0;
}

int UndoMargins(CurProject* project) {
    if (project == nullptr) return 0;
    // The amounts recorded when each entry was stored: positive grew it,
    // negative (trimmed cutting stock) shrank it. Cleared once undone so a
    // second call changes nothing.
    auto undo = [](VoPart* entries, unsigned count) {
        for (unsigned i = 0; entries != nullptr && i < count; i++) {
            VoPart& e = entries[i];
            e.XL = LengthWithoutMargins(e);
            e.YL = WidthWithoutMargins(e);
            e.AppliedMarginXL = e.AppliedMarginYL = 0;
        }
    };
    undo(project->BaseParts, project->BasePartCount);
    undo(project->Parts, project->PartCount);
    return 1;
}

bool ReplaceExtension(char* name, size_t size, const char* ext) {
    if (name == nullptr || ext == nullptr) return false;
    size_t len = std::strlen(name);
    const char* dot = ExtensionDot(name);
    size_t keep = dot ? static_cast<size_t>(dot - name) : len;
    if (keep + std::strlen(ext) + 1 > size) return false;
    std::strcpy(name + keep, ext);
    return true;
}

static bool HasExtension(const char* name, const char* ext) {
    const char* dot = ExtensionDot(name);
    return dot != nullptr && PlatformCaseCompare(dot, ext) == 0;
}

bool XmlSolutionName(const char* outputName, char* out, size_t size) {
    if (outputName == nullptr || out == nullptr || size == 0) return false;
    std::string name = outputName;
    std::string ext = ".xml";
    if (HasExtension(outputName, ".xml")) {
        name.resize(static_cast<size_t>(ExtensionDot(outputName) - outputName));
        ext = "-solution.xml";
    }
    if (name.size() >= size) return false;
    std::strcpy(out, name.c_str());
    return ReplaceExtension(out, size, ext.c_str());
}

bool SettleOutputName(CurProject* project) {
    OutputName[0] = 0;
    // Without a file name there is nothing to name the outputs after; the
    // output directory alone would give names like "out/.xml".
    if (project == nullptr || !project->FileName[0]) return false;
    if (project->OutputDir[0]) {
        char* dir = project->OutputDir;
        size_t n = std::strlen(dir);
        while (n > 0 && (dir[n - 1] == '/' || dir[n - 1] == '\\')) dir[--n] = 0;
        const char* base = project->FileName + (LastPathSeparator(project->FileName) + 1);
        char joined[VO_TEXT_LEN];
        if (!PlatformIsDirectory(dir)) {
            PrintFn("Output directory %s does not exist: the outputs go next to the project %s\n", dir,
                    project->FileName);
        } else if (!JoinPath(joined, sizeof(joined), dir, base)) {
            PrintFn("Output path too long: %s%c%s: using current dir. \n", dir, VO_PATH_SEP, base);
        } else if (FILE* f = PlatformIsDirectory(joined) ? nullptr : std::fopen(joined, "r")) {
            std::fclose(f);
            VO_COPY(OutputName, joined);
        } else {
            PrintFn("File not found %s: using current dir. \n", joined);
        }
    }
    if (!OutputName[0]) VO_COPY(OutputName, project->FileName);
    return OutputName[0] != 0;
}

static bool WriteXmlSolution(CurProject* project) {
    char name[VO_TEXT_LEN];
    if (!XmlSolutionName(OutputName, name, sizeof(name))) {
        PrintFn("Output name too long for the XML solution file: %s\n", OutputName);
        NoteOutputFailure();
        return false;
    }
    // The shared name takes the new extension, except for an XML input,
    // whose other outputs keep its own name.
    if (!HasExtension(OutputName, ".xml")) VO_COPY(OutputName, name);
    VoOutputFile out;
    if (!out.Open(name, "the XML solution file")) return false;
    VoXMLExport exporter(project, out.File());
    exporter.Export(XmlSummaryOnly);
    exporter.Release();  // closed by the commit
    if (!out.Commit()) return false;
    VO_VERBOSE("Writing xml solution file: %s \n", name);
    return true;
}

int WriteSolution(CurProject* project) {
    if (project == nullptr) return 0;
    UndoMargins(project);
    bool named = SettleOutputName(project);
    if (!named) {
        if (UseXml || UsePdf || UseHtml || UseHtmlPreview) {
            PrintFn("The project has no file name: no output written\n");
            NoteOutputFailure();
            return 0;
        }
        return 1;
    }
    bool written = true;
    if (UseXml && !WriteXmlSolution(project)) written = false;
    if (UsePdf) {
        if (!ReplaceExtension(OutputName, sizeof(OutputName), ".pdf")) {
            PrintFn("Output name too long for the PDF document: %s\n", OutputName);
            NoteOutputFailure();
            written = false;
        } else if (!WritePdfOutputs(project, OutputName, UseStartViewer)) {
            written = false;
        }
    }
    if (UseHtml || UseHtmlPreview) {
        bool preview = UseHtmlPreview;
        if (UseHtml) {
            UseHtmlPreview = false;
            if (!WriteHtml(project)) written = false;
            UseHtmlPreview = preview;
        }
        if (preview && !WriteHtml(project)) written = false;
    }
    return written ? 1 : 0;
}

int WriteHtml(CurProject* project) {
    if (project == nullptr) return 0;
    bool preview = UseHtmlPreview;
    if (!ReplaceExtension(OutputName, sizeof(OutputName), preview ? ".pre" : ".html")) {
        PrintFn("Output name too long for the HTML page: %s\n", OutputName);
        NoteOutputFailure();
        return 0;
    }
    // The old page and its pictures go first, from the page's own directory;
    // other files whose names merely begin like the page stay.
    int sep = LastPathSeparator(OutputName);
    std::string dir = sep < 0 ? std::string(".") : sep == 0 ? std::string("/") : std::string(OutputName, sep);
    DeleteHtmlOutputs(dir.c_str(), OutputName + (sep + 1));
    VO_VERBOSE("HTML Export: %s \n", OutputName);
    if (!WriteHtmlOutput(project, OutputName, preview)) return 0;
    if (!preview && UseStartViewer) StartLocalViewer(OutputName);
    return 1;
}
