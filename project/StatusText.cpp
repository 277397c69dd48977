// Texts of the status codes, in the current language.
#include "project/StatusText.h"

#include <cstdio>

#include "project/RunState.h"
#include "project/Texts.h"

bool GetStatusText(const CurProject* project, char* buffer) {
    if (!project || !buffer || project->Status == 0) return false;
    const int status = project->Status;
    // "#%d: %s" for one word, "#%d: %s %s =0" for an item and what is missing.
    VoTextId text = VoTxtCount, item = VoTxtCount;
    switch (status) {
        case VO_OPT_ERROR:
            text = VoTxtCommonError;
            break;
        case VO_OPT_NO_PARTS:
            item = VoTxtParts, text = VoTxtQuantity;
            break;
        case VO_OPT_NO_BASEPARTS:
            item = VoTxtPanels, text = VoTxtQuantity;
            break;
        case VO_OPT_NO_PROJECT:
            text = VoTxtNoProject;
            break;
        case VO_OPT_ABORTED:
            text = VoTxtOptimzationAborted;
            break;
        case VO_OPT_BASEPART_LENGTH:
            item = VoTxtPanels, text = VoTxtLength;
            break;
        case VO_OPT_PART_LENGTH:
            item = VoTxtParts, text = VoTxtLength;
            break;
        case VO_OPT_BASEPART_WIDTH:
            item = VoTxtPanels, text = VoTxtWidth;
            break;
        case VO_OPT_PART_WIDTH:
            item = VoTxtParts, text = VoTxtWidth;
            break;
        case VO_OPT_NO_SOLUTION:
            text = VoTxtNoSolutionFound;
            break;
        default:
            return true;  // no text for other codes; the buffer stays as it was
    }
    if (item == VoTxtCount) {
        std::snprintf(buffer, VO_TEXT_LEN, "#%d: %s", status, LocalPlainText(text));
    } else {
        std::snprintf(buffer, VO_TEXT_LEN, "#%d: %s %s =0", status, LocalPlainText(item), LocalPlainText(text));
    }
    return true;
}

// The first entry whose length (or width) is not positive: the one the
// validation stopped at, since it tests the entries in order.
static int FirstNotPositive(const VoPart* entries, unsigned count, bool width) {
    for (unsigned i = 0; entries != nullptr && i < count; ++i)
        if (!((width ? entries[i].YL : entries[i].XL) > 0)) return EntryNumber(entries, count, i);
    return 0;
}

std::string RefusalLine(const CurProject* project) {
    char text[VO_TEXT_LEN] = "";
    if (!GetStatusText(project, text)) return std::string();
    std::string line = std::string(project->FileName) + ": " + text;
    std::string where;
    // The reader's notes only for the file they were made on.
    const VoReaderFaults none;
    const VoReaderFaults& faults = ReaderFaults.File == project->FileName ? ReaderFaults : none;
    int number = 0;
    VoTextId item = VoTxtParts;
    switch (project->Status) {
        case VO_OPT_NO_PARTS:
            where = !faults.Parts.empty() ? faults.Parts : faults.LoneWord;
            break;
        case VO_OPT_NO_BASEPARTS:
            where = !faults.Stock.empty() ? faults.Stock : faults.LoneWord;
            break;
        case VO_OPT_BASEPART_LENGTH:
        case VO_OPT_BASEPART_WIDTH:
            item = VoTxtPanels;
            number =
                FirstNotPositive(project->BaseParts, project->BasePartCount, project->Status == VO_OPT_BASEPART_WIDTH);
            break;
        case VO_OPT_PART_LENGTH:
        case VO_OPT_PART_WIDTH:
            number = FirstNotPositive(project->Parts, project->PartCount, project->Status == VO_OPT_PART_WIDTH);
            break;
        default:
            break;
    }
    if (number > 0) where = std::string(LocalPlainText(item)) + " #" + std::to_string(number);
    if (!where.empty()) line += " (" + where + ")";
    return line;
}
