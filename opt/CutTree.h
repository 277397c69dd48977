// Cut trees of the guillotine cutter: one cutting layout of a base part as a
// binary tree. Every node places a block of Nx x Ny equal pieces in the
// lower-left corner of its free rectangle; two cuts separate the block and
// leave a rest to the right (Rest1) and one above (Rest2), each filled by a
// child subtree or kept as an offcut or usable rest.
//
// Area figures of a node are percentages of the base part being cut.
#pragma once

#include <cstddef>

#include "project/Project.h"

// A rectangle by value. State: 0 no piece (filled by a child, or not a
// piece), 1 offcut, 2 usable rest (the solution part types).
struct VoCutRect {
    double X;
    double Y;
    double XL;
    double YL;
    int State;
};

// One tree node. The node keeps only the position of its part type in the
// cutter's work part list (PartIndex); the part data the layout writer needs
// comes from the copy of that list the cutter keeps with the chosen tree.
struct VoCutNode {
    VoCutNode* Parent;  // node whose rest this one fills; none for a root
    VoCutNode* Child1;  // owned: fills the rest right of the block
    VoCutNode* Child2;  // owned: fills the rest above the block
    double X;           // corner of the block (= corner of Rect)
    double Y;
    VoCutRect Rest1;       // right of the block; kept only when no child fills it
    VoCutRect Rest2;       // above the block
    VoCutRect Rect;        // the free rectangle this node fills
    double MaxRestArea;    // largest usable rest of the subtree (area); -1 until computed
    double MaxOffcutArea;  // largest offcut of the subtree (area); -1 until computed
    double BlockXL;
    double BlockYL;
    double Offcut1;  // offcut percent of rest 1 (own area, 0, or the child's total)
    double Offcut2;
    double Rest1Area;  // usable-rest percent of rest 1
    double Rest2Area;
    double LeadArea;     // area of the pieces of work parts 0 and 1 in the subtree
    double RestTotal;    // usable-rest percent of the subtree
    double OffcutTotal;  // offcut percent of the subtree
    double TreeUsage;    // placed-part percent of the subtree
    double BlockUsage;   // BlockXL x BlockYL in percent
    int PartIndex;       // position in the cutter's work parts; -1 before it is set
    int Count;           // Nx x Ny
    int Nx;
    int Ny;
    int Repeat;            // a child never repeats more often than its parent
    int LeadCount0;        // pieces of work part 0 in the subtree
    int LeadCount1;        // pieces of work part 1 in the subtree
    int CutOrder;          // 0 vertical cut first, 1 horizontal first
    int Level;             // cut level of the node's rests
    unsigned char Turned;  // piece length along y
};

// Gives a node the state of a new one: all zero except PartIndex and Level
// -1, CutOrder 1, Repeat 1, and -1 (not computed) in the area caches and in
// the rest and total figures.
void InitCutNode(VoCutNode* node);

// Node storage of the search, which makes and drops very many nodes: nodes
// come from large blocks and go back to a free list. Under AddressSanitizer
// every node is a heap block of its own instead, so the leak checker and the
// use-after-free checks see each one.
class VoCutNodePool {
  public:
    explicit VoCutNodePool(bool chunked = DefaultChunked());
    ~VoCutNodePool();
    VoCutNodePool(const VoCutNodePool&) = delete;
    VoCutNodePool& operator=(const VoCutNodePool&) = delete;

    VoCutNode* New();                        // a node in its initial state
    VoCutNode* Clone(const VoCutNode* src);  // a whole copy of the record
    void Delete(VoCutNode* node);            // one node, not its children

    long Live() const { return live_; }  // nodes handed out and not given back
    long Made() const { return made_; }  // nodes handed out in all

    static bool DefaultChunked();

  private:
    VoCutNode* Take();
    bool chunked_;
    VoCutNode* free_ = nullptr;  // free list linked through Child1
    VoCutNode** blocks_ = nullptr;
    size_t blockCount_ = 0;
    size_t blockSize_ = 0;
    long live_ = 0;
    long made_ = 0;
};

// Frees a node and its subtree, children first; 1, or 0 for no node.
int FreeCutTree(VoCutNodePool& pool, VoCutNode* node);

// Takes the pieces of a chosen subtree from the remaining counts (indexed by
// PartIndex): the node's Repeat x Count, then each child inherits the node's
// Repeat and the same is done for it. 1, or 0 for no node.
int ApplyRepeat(int* remaining, VoCutNode* node);
// The same walk, handing each node's pieces to take(context, PartIndex,
// pieces) instead of subtracting them from an array.
int ApplyRepeat(VoCutNode* node, void (*take)(void* context, int part, int pieces), void* context);

// Fills the caches MaxRestArea and MaxOffcutArea of a subtree from the kept
// rests (State 2 and 1); a value still unknown at the end becomes 0.
// 1, or 0 for no node.
int LargestRests(VoCutNode* node);

// Subtracts dx and dy from the block corner of every node of a subtree.
void ShiftCutTree(VoCutNode* node, double dx, double dy);

// Extends the bounds by the block of every node of a subtree.
void CutTreeBounds(const VoCutNode* node, double& minX, double& maxX, double& minY, double& maxY);

// Moves a tree so that the box its blocks use is centred in width x height.
// Always 1.
int CenterCutTree(VoCutNode* root, double width, double height);

// Adds Nx x Ny of every node of the subtree whose part is one of the two lead
// part types (PartIndex 0 or 1) to total.
void CountLeadPieces(const VoCutNode* node, int& total);

// Prints every node of the subtree on standard output, children first:
// "%.2f x %.2f [%d] = %d \n" with the stored sizes of the node's part (parts
// indexed by PartIndex, whatever Turned), PartIndex and Count.
void PrintCutTree(const VoCutNode* node, const VoPart* parts);

// The two rests of a node's block in its rectangle for one cut order
// (0 vertical first, 1 horizontal first); saw is the saw width.
void CutNodeRests(const VoCutRect& rect, double bx, double by, double saw, int order, VoCutRect* rest1,
                  VoCutRect* rest2);
