#include "pallet/MixedLayerPatterns.h"

#include "pallet/LayerTable.h"
#include "pallet/RectHomogen.h"

int WriteRestLayer(CurProject* layer) {
    if (layer == nullptr || layer->BasePartCount == 0 || layer->PartCount == 0 || layer->SolutionLayoutCount == 0)
        return 0;
    VoOptRectHomogen h;
    h.Project = layer;
    VoSolutionLayout scratch{};
    int kind = FindBestHomogenPattern(&h, &layer->BaseParts[0], &layer->Parts[0], &scratch);
    if (h.PartsPerLayer <= 0) return 0;
    return WriteHomogenLayer(&h, layer, kind);
}

int LayBlock(double xl, double yl, const VoPart& box, int count, std::vector<VoSolutionPart>* boxes, int* kind) {
    if (boxes != nullptr) boxes->clear();
    CurProject s;
    ClearProject(&s);
    VoPart rect{};
    rect.Count = 1;
    rect.XL = xl;
    rect.YL = yl;
    AddBasePart(&s, &rect, false);
    VoPart b = box;
    b.Count = b.RemainingCount = count;
    b.Turnable = 1;
    b.MarginXL = b.MarginYL = 0;
    AddPart(&s, &b, false);
    VoOptRectHomogen h;
    h.Project = &s;
    VoSolutionLayout scratch{};
    int k = FindBestHomogenPattern(&h, &s.BaseParts[0], &s.Parts[0], &scratch);
    int placed = 0;
    if (h.PartsPerLayer > 0 && WriteHomogenSolution(&h, &s, k) > 0 && s.SolutionLayoutCount > 0) {
        const VoSolutionLayout& l = s.SolutionLayouts[0];
        for (int i = l.PartNo; i < l.PartNo + l.PartCount && i >= 0 && static_cast<unsigned>(i) < s.SolutionPartCount;
             i++) {
            if (s.SolutionParts[i].Type != VO_SP_PART) continue;
            if (boxes != nullptr) boxes->push_back(s.SolutionParts[i]);
            placed++;
        }
    }
    if (kind != nullptr) *kind = k;
    FreeProject(&s);
    return placed;
}

int HomogenBlock(double xl, double yl, const VoPart& box, int count, double* outerXL, double* outerYL, double* innerXL,
                 double* innerYL) {
    std::vector<VoSolutionPart> boxes;
    int placed = LayBlock(xl, yl, box, count, &boxes, nullptr);
    CurProject s;
    ClearProject(&s);
    VoSolutionLayout l{};
    l.PartCount = placed;
    s.SolutionLayouts = &l;
    s.SolutionLayoutCount = s.SolutionLayoutSize = 1;
    s.SolutionParts = boxes.data();
    s.SolutionPartCount = s.SolutionPartSize = static_cast<unsigned>(boxes.size());
    ComputeLayerBounds(&s, 0);
    *outerXL = l.OuterXL;
    *outerYL = l.OuterYL;
    *innerXL = l.InnerXL;
    *innerYL = l.InnerYL;
    return placed;
}
