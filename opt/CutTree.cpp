#include "opt/CutTree.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Memory.h"
#include "platform/Output.h"

void InitCutNode(VoCutNode* node) {
    std::memset(static_cast<void*>(node), 0, sizeof(*node));
    node->PartIndex = -1;
    node->Level = -1;
    node->CutOrder = 1;
    node->Repeat = 1;
    node->MaxRestArea = node->MaxOffcutArea = -1;
    node->Offcut1 = node->Offcut2 = -1;
    node->Rest1Area = node->Rest2Area = -1;
    node->RestTotal = node->OffcutTotal = node->TreeUsage = -1;
}

// ---------------------------------------------------------------- node pool

static constexpr size_t kNodesPerBlock = 4096;

bool VoCutNodePool::DefaultChunked() {
#if defined(__SANITIZE_ADDRESS__)
    return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return false;
#else
    return true;
#endif
#else
    return true;
#endif
}

VoCutNodePool::VoCutNodePool(bool chunked) : chunked_(chunked) {}

VoCutNodePool::~VoCutNodePool() {
    for (size_t i = 0; i < blockCount_; i++) std::free(blocks_[i]);
    std::free(blocks_);
}

VoCutNode* VoCutNodePool::Take() {
    if (!chunked_) {
        return VoMallocArray<VoCutNode>(1);
    }
    if (free_ == nullptr) {
        if (blockCount_ == blockSize_) {
            size_t cap = blockSize_ ? blockSize_ * 2 : 16;
            blocks_ = VoReallocArray(blocks_, cap);
            blockSize_ = cap;
        }
        auto* block = VoMallocArray<VoCutNode>(kNodesPerBlock);
        blocks_[blockCount_++] = block;
        for (size_t i = kNodesPerBlock; i-- > 0;) {
            block[i].Child1 = free_;
            free_ = &block[i];
        }
    }
    VoCutNode* n = free_;
    free_ = n->Child1;
    return n;
}

VoCutNode* VoCutNodePool::New() {
    VoCutNode* n = Take();
    InitCutNode(n);
    live_++;
    made_++;
    return n;
}

VoCutNode* VoCutNodePool::Clone(const VoCutNode* src) {
    VoCutNode* n = Take();
    *n = *src;
    live_++;
    made_++;
    return n;
}

void VoCutNodePool::Delete(VoCutNode* node) {
    if (node == nullptr) return;
    live_--;
    if (!chunked_) {
        std::free(node);
        return;
    }
    node->Child1 = free_;
    free_ = node;
}

// ---------------------------------------------------------- tree operations

int FreeCutTree(VoCutNodePool& pool, VoCutNode* node) {
    if (node == nullptr) return 0;
    VoCutNode* c1 = node->Child1;
    VoCutNode* c2 = node->Child2;
    node->Child1 = node->Child2 = nullptr;
    FreeCutTree(pool, c1);
    FreeCutTree(pool, c2);
    pool.Delete(node);
    return 1;
}

int ApplyRepeat(VoCutNode* node, void (*take)(void* context, int part, int pieces), void* context) {
    if (node == nullptr) return 0;
    if (node->PartIndex >= 0) take(context, node->PartIndex, node->Repeat * node->Count);
    if (node->Child1) {
        node->Child1->Repeat = node->Repeat;
        ApplyRepeat(node->Child1, take, context);
    }
    if (node->Child2) {
        node->Child2->Repeat = node->Repeat;
        ApplyRepeat(node->Child2, take, context);
    }
    return 1;
}

int ApplyRepeat(int* remaining, VoCutNode* node) {
    return ApplyRepeat(
        node, [](void* context, int part, int pieces) { static_cast<int*>(context)[part] -= pieces; }, remaining);
}

int LargestRests(VoCutNode* node) {
    if (node == nullptr) return 0;
    if (node->MaxRestArea != -1 && node->MaxOffcutArea != -1) return 1;
    double maxOffcut = -1, maxRest = -1;
    for (const VoCutRect* r : {&node->Rest1, &node->Rest2}) {
        double a = r->XL * r->YL;
        if (r->State == 1) maxOffcut = std::max(maxOffcut, a);
        if (r->State == 2) maxRest = std::max(maxRest, a);
    }
    for (VoCutNode* c : {node->Child1, node->Child2}) {
        if (c == nullptr) continue;
        LargestRests(c);
        maxOffcut = std::max(maxOffcut, c->MaxOffcutArea);
        maxRest = std::max(maxRest, c->MaxRestArea);
    }
    node->MaxOffcutArea = maxOffcut < 0 ? 0 : maxOffcut;
    node->MaxRestArea = maxRest < 0 ? 0 : maxRest;
    return 1;
}

void ShiftCutTree(VoCutNode* node, double dx, double dy) {
    if (node == nullptr) return;
    ShiftCutTree(node->Child1, dx, dy);
    ShiftCutTree(node->Child2, dx, dy);
    node->X -= dx;
    node->Y -= dy;
}

void CutTreeBounds(const VoCutNode* node, double& minX, double& maxX, double& minY, double& maxY) {
    if (node == nullptr) return;
    CutTreeBounds(node->Child1, minX, maxX, minY, maxY);
    CutTreeBounds(node->Child2, minX, maxX, minY, maxY);
    minX = std::min(minX, node->X);
    maxX = std::max(maxX, node->X + node->BlockXL);
    minY = std::min(minY, node->Y);
    maxY = std::max(maxY, node->Y + node->BlockYL);
}

int CenterCutTree(VoCutNode* root, double width, double height) {
    if (root == nullptr) return 1;
    double minX = width + 1, maxX = 0, minY = height + 1, maxY = 0;
    CutTreeBounds(root, minX, maxX, minY, maxY);
    // The shift is kept at float precision, as the layouts were always centred.
    const float dx = static_cast<float>((maxX + minX) / 2 - width / 2);
    const float dy = static_cast<float>((maxY + minY) / 2 - height / 2);
    ShiftCutTree(root, dx, dy);
    return 1;
}

void CountLeadPieces(const VoCutNode* node, int& total) {
    if (node == nullptr) return;
    CountLeadPieces(node->Child1, total);
    CountLeadPieces(node->Child2, total);
    if (node->PartIndex <= 1) total += node->Nx * node->Ny;
}

void PrintCutTree(const VoCutNode* node, const VoPart* parts) {
    if (node == nullptr) return;
    PrintCutTree(node->Child1, parts);
    PrintCutTree(node->Child2, parts);
    double xl = 0, yl = 0;
    if (parts != nullptr && node->PartIndex >= 0) {
        xl = parts[node->PartIndex].XL;
        yl = parts[node->PartIndex].YL;
    }
    PrintFn("%.2f x %.2f [%d] = %d \n", xl, yl, node->PartIndex, node->Count);
}

void CutNodeRests(const VoCutRect& rect, double bx, double by, double saw, int order, VoCutRect* rest1,
                  VoCutRect* rest2) {
    double sx = bx > 0 ? saw : 0;
    double sy = by > 0 ? saw : 0;
    rest1->X = std::min(rect.X + bx + sx, rect.X + rect.XL);
    rest1->XL = std::max(rect.XL - bx - sx, 0.0);
    rest1->Y = rect.Y;
    rest1->YL = order == 0 ? rect.YL : by;
    rest1->State = 0;
    rest2->X = rect.X;
    rest2->XL = order == 0 ? bx : rect.XL;
    rest2->Y = std::min(rect.Y + by + sy, rect.Y + rect.YL);
    rest2->YL = std::max(rect.YL - by - sy, 0.0);
    rest2->State = 0;
}
