// Texts of the status codes, in the current language.
#include "project/StatusText.h"

#include <cstdio>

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
