// The project record: one cutting or packing order with its stock, parts,
// settings and solution. A plain fixed-layout record; an all-zero record is
// a valid empty project.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>

constexpr int VO_TEXT_LEN = 250;    // text fields of records
constexpr int VO_CONTACT_LEN = 50;  // customer contact fields
constexpr int VO_UNLIMITED_COUNT = 2147483647;
// Data rows of one section (or entries of one list) a reader takes; a
// project with more is refused, before it could exhaust memory or time.
constexpr int VO_MAX_SECTION_ROWS = 100000;

// Status codes kept in CurProject::Status.
enum VoOptStatus {
    VO_OPT_OK = 0,
    VO_OPT_ERROR = 1,
    VO_OPT_NO_PARTS = 2,
    VO_OPT_NO_BASEPARTS = 3,
    VO_OPT_NO_PROJECT = 4,
    VO_OPT_ABORTED = 5,
    VO_OPT_BASEPART_LENGTH = 7,
    VO_OPT_PART_LENGTH = 8,
    VO_OPT_BASEPART_WIDTH = 9,
    VO_OPT_PART_WIDTH = 10,
    VO_OPT_NO_SOLUTION = 11,
};

// Algorithm codes (CurProject::OptType). 2 and 4 are read by the guillotine
// cutter only (the pallet loader hands them to it).
enum {
    VO_OPT_BUB_USAGE_ONLY = 2,         // subtrees compared by their usage alone
    VO_OPT_BUB_NO_OVERPRODUCTION = 4,  // unlimited overproduction switched off
    VO_OPT_NONE = 5,
    VO_OPT_CIRCLE = 6,
    VO_OPT_STRIPE = 7,
    VO_OPT_BUB = 8,
    VO_OPT_HOMOGEN_RECT = 9,
    VO_OPT_HOMOGEN_RECT_EXACT = 10,
    VO_OPT_NO_MERGE = 11,
    VO_OPT_BEST = 12,
    VO_OPT_BAR = 13,
    VO_OPT_3D_FAST = 14,
    VO_OPT_3D_EXACT = 15,
    VO_OPT_CIRCLE2 = 16,
    VO_OPT_2D_MIXED_DISABLE_HOMOGEN = 17,
};

// Circle cutting: both algorithm codes cut discs, wherever a rule names one.
inline bool IsCircleCutting(int optType) { return optType == VO_OPT_CIRCLE || optType == VO_OPT_CIRCLE2; }

// Modes (CurProject::OptMode).
enum { VO_MODE_CUT = 1, VO_MODE_PALLET = 2 };

// Part kinds (VoPart::Kind).
enum { VO_KIND_PART = 3, VO_KIND_BASEPART = 4, VO_KIND_DISC = 5 };

// Solution part types (VoSolutionPart::Type).
enum { VO_SP_OFFCUT = 1, VO_SP_REST = 2, VO_SP_PART = 3, VO_SP_DISC = 5 };

struct VoCustomer {
    int No;
    char FirstName[VO_TEXT_LEN];
    char LastName[VO_TEXT_LEN];
    char ID[VO_CONTACT_LEN];
    char Phone[VO_CONTACT_LEN];
    char Fax[VO_CONTACT_LEN];
    char Street[VO_CONTACT_LEN];
    char Zip[VO_CONTACT_LEN];
    char State[VO_CONTACT_LEN];
    char Email[VO_CONTACT_LEN];
    char Phone1[VO_CONTACT_LEN];
    char MobilePhone[VO_CONTACT_LEN];
    char Comment[VO_TEXT_LEN];
    char Info[VO_TEXT_LEN];
};

struct VoSawLimits {
    double SawMaxCutXL;
    double SawMaxCutYL;
    double SawMinCutXL;
    double SawMinCutYL;
    double SawWidth;
};

struct VoSettings {
    double TimeLimit;  // seconds
    double BasePartMarginXL;
    double BasePartMarginYL;
    double PartMarginXL;
    double PartMarginYL;
    double MaxStripeXL;
    double MaxStripeYL;
    int UseOverproduction;        // first byte used as yes/no
    int FirstCutDirectionAngle;   // 1: 0 degrees, otherwise 90 degrees
    int UnlimitedOverproduction;  // first byte used as yes/no
    double MaxOverproductionPercent;
    VoSawLimits SawLimits;
    int IsVerticalPanelSaw;  // first byte used as yes/no
    int MaxCutDepth;
    unsigned char MarginsGiven;     // any margin was read
    unsigned char RestRangesGiven;  // RestRangeYL or RestRangeXL positive
    double RestRangeYL;
    double RestRangeXL;
    double FilterMinLayoutUsage;
    double FilterMinVolumeUsage;
    int FillMode;
    int AutoMode;  // first byte used as yes/no
    int MaxLoops;
    double PalletIncrement[6];  // pallet loading runs only while all are 0
    double RotationStepAngle;
    int Multiple;
    int MinPanel;
    int MaxPanel;
};

struct VoLabelSettings {
    char LabelName[56];
    double LabelMarginX;
    double LabelMarginY;
    double LabelLength;
    double LabelWidth;
    int LabelCountX;
    int LabelCountY;
    double LabelReserved;  // no reader fills it
    double LabelPageLength;
    double LabelPageWidth;
};

struct VoEdge {
    double Thickness;
    char Name[VO_TEXT_LEN];
};

// One record shape for parts, base parts (panels, bars, pallets) and boxes.
struct VoPart {
    int SortIndex;   // insertion: count before insertion minus one; run frame: sorted position
    int SortIndex2;  // sorted position; solution records refer to entries by it
    int ID;
    int No;
    int Prio;
    int Count;  // base parts below 1 are stored as VO_UNLIMITED_COUNT
    unsigned char Turnable;
    unsigned char TurnableY;
    unsigned char TurnableX;
    double XL;        // length; a disc keeps its diameter here
    double YL;        // width
    double ZL;        // thickness or height
    double MarginXL;  // margin per side
    double MarginYL;
    double MaxHeight;  // pallets: load height
    double Weight;
    double NettoWeight;
    double SheetHeight;  // pallets: intermediate sheet between layers
    int Kind;            // VO_KIND_*
    char Material[VO_TEXT_LEN];
    char Comment[VO_TEXT_LEN];
    char Info[VO_TEXT_LEN];
    char Belag_A[VO_TEXT_LEN];
    char Belag_I[VO_TEXT_LEN];
    VoEdge Kante_L;
    VoEdge Kante_R;
    VoEdge Kante_V;
    VoEdge Kante_H;
    char Auftrag[VO_TEXT_LEN];
    int RemainingCount;  // pieces still to place
    int Required;        // pieces produced, or base parts/pallets used

    // Working fields (zero on input).
    double AppliedMarginXL;   // margin amount per side actually added (or, for
    double AppliedMarginYL;   // cutting base parts, trimmed) when the entry was added
    int OrigIndex;            // equal-part compression (see opt/Compress)
    int SavedCount;           // compressed part's Count before merging
    unsigned char Turned;     // toggled by the optimizers' turn helper
    int Work[4];              // scratch for optimizers
    unsigned char ZeroWidth;  // guillotine cutter: came with YL 0 (a bar), searched as YL 1
    double MarginFreeXL;      // size before the applied margins: undoing them gives it back
    double MarginFreeYL;      // exactly, where subtracting them again may round
    double X;                 // block pattern code: position of the rectangle to
    double Y;                 // fill, or of the part being placed
};

struct VoSolutionPart {
    double X;
    double Y;
    double Z;   // height position of a box on its pallet; 0 in cutting
    double XL;  // size as placed
    double YL;
    double ZL;  // thickness of a placed piece, height of a box; 0 for rests and offcuts
    unsigned char Turned;
    int PartIndex;  // entry in Parts; -1 for rests and offcuts
    int LayoutNo;   // entry in SolutionLayouts
    int Type;       // VO_SP_*
};

struct VoSolutionLayout {
    int No;
    int BasePartNo;   // entry in BaseParts
    int LayoutCount;  // how often the layout is cut
    int PartNo;       // first entry in SolutionParts
    int PartCount;
    int CutNo;  // first entry in SolutionCuts
    int CutCount;
    double LayerHeight;
    double Usage;  // percent
    double BasePartArea;
    double PartArea;
    double RestArea;
    double OffCutArea;
    double CutLength;
    double HorCutLength;
    double VertCutLength;
    // Block-pattern and pallet layer fields.
    int PatternKind;
    double PatternBalance;
    double BlockXL;
    double BlockYL;
    double BlockArea;
    double InnerXL;
    double InnerYL;
    double OuterXL;
    double OuterYL;
    int HomogenLayer;
};

struct VoSolutionCut {
    double X;
    double Y;
    double Length;
    int Horizontal;  // 0: the cut runs at 90 degrees (written as Angle 90)
    int LayoutNo;
    int Work;
};

struct VoSolutionPallet {
    int No;
    int BasePartNo;
    int Count;
    int LayoutNo;     // first layer in SolutionLayouts
    int LayoutCount;  // number of layers
    double VolumePartArea;
    double VolumeUsage;  // percent
    double Weight;
    double NettoWeight;
    double LoadHeight;
};

struct CurProject {
    int Leading;  // cleared by FreeProject
    int No;
    int ElapsedTime;  // start time, then elapsed seconds (run frame)
    // Solution totals.
    double Usage;  // percent
    double BasePartArea;
    double PartArea;
    double OffCutArea;
    double RestArea;
    double HorCutLength;
    double VertCutLength;
    double CutLength;
    // Further totals (pallet loading).
    double VolumeUsage;
    double PalletVolume;
    double UsedVolume;
    double TotalWeight;
    double TotalNettoWeight;

    int OptType;
    int OptMode;
    int UsedOptType;
    char FileName[VO_TEXT_LEN];
    char ProjectID[VO_TEXT_LEN];
    char ProjectName[VO_TEXT_LEN];
    char Info[VO_TEXT_LEN];
    char Comment[VO_TEXT_LEN];
    char OutputDir[VO_TEXT_LEN];
    int Status;
    VoCustomer Customer;
    VoSettings Settings;

    VoPart* BaseParts;
    unsigned BasePartCount;
    unsigned BasePartSize;
    VoPart* Parts;
    unsigned PartCount;
    unsigned PartSize;
    VoSolutionPart* SolutionParts;
    unsigned SolutionPartCount;
    unsigned SolutionPartSize;
    VoSolutionLayout* SolutionLayouts;
    unsigned SolutionLayoutCount;
    unsigned SolutionLayoutSize;
    VoSolutionCut* SolutionCuts;
    unsigned SolutionCutCount;
    unsigned SolutionCutSize;
    VoSolutionPallet* SolutionPallets;
    unsigned SolutionPalletCount;
    unsigned SolutionPalletSize;

    int MissingPartCount;
    double MissingPartArea;
    VoLabelSettings LabelSettings;
    int Paper;  // paper format 0 to 3
    VoPart* OrigParts;
    unsigned OrigPartCount;
    unsigned OrigPartSize;
};

// Makes room for `needed` more entries after count (1 for one append):
// grows a project array when it is missing, empty or when count + needed
// reaches the capacity (for one entry: the count has reached capacity - 1),
// to count + step entries (20 unless given), at least count + needed + 1,
// or half again the old capacity when that is more, the new entries zeroed.
// Out of memory ends the process.
void* VoGrowArray(void* array, unsigned count, unsigned* capacity, size_t elemSize, unsigned needed = 1,
                  unsigned step = 20);

#define VO_DYNAMIC_ARRAY_CHECK_SIZE(array, count, capacity, type, needed)                              \
    do {                                                                                               \
        (array) = static_cast<type*>(                                                                  \
            VoGrowArray((array), (count), &(capacity), sizeof(type), static_cast<unsigned>(needed))); \
    } while (0)

// Same rule for one more entry with another growth step (circle cutting and
// pattern code use 50).
#define VO_DYNAMIC_ARRAY_CHECK_SIZE_STEP(array, count, capacity, type, step)                               \
    do {                                                                                                   \
        (array) = static_cast<type*>(VoGrowArray((array), (count), &(capacity), sizeof(type), 1, (step))); \
    } while (0)

// Clears a record to zero bytes (a valid empty project).
inline void ClearProject(CurProject* p) { std::memset(static_cast<void*>(p), 0, sizeof(*p)); }

bool AddPart(CurProject* project, const VoPart* part, bool applyMargins);
bool AddBasePart(CurProject* project, const VoPart* part, bool applyMargins);
int FreeProject(CurProject* project);

// An entry's length and width without the margins added (or, for cutting
// stock, trimmed) when it was stored: exactly its own size while it still has
// the size the margins gave it.
double LengthWithoutMargins(const VoPart& entry);
double WidthWithoutMargins(const VoPart& entry);
int CopyProject(CurProject* target, const CurProject* source, bool keepSolution, bool keepOrigParts);
int CopySolution(CurProject* target, const CurProject* source, bool skipParts);

// Append one record to the solution arrays (grown as needed) and answer the
// stored copy; it stays valid until the next append to the same array. The
// record may be an entry of that array itself.
VoSolutionPart* AppendSolutionPart(CurProject* project, const VoSolutionPart& part);
VoSolutionCut* AppendSolutionCut(CurProject* project, const VoSolutionCut& cut);
VoSolutionLayout* AppendSolutionLayout(CurProject* project, const VoSolutionLayout& layout);
VoSolutionPallet* AppendSolutionPallet(CurProject* project, const VoSolutionPallet& pallet);

// The number a person sees for entry index of a part or base part list: its
// No (the order line the readers give it), or index + 1 for an entry built
// without one.
int EntryNumber(const VoPart* entries, unsigned count, unsigned index);
// The index of the part whose number (as EntryNumber shows it) is number, or
// -1 when there is none.
int FindPartByNumber(const CurProject* project, int number);

// Helpers behind the macros of built-in test cases and the test-case source
// writer: append one base part or part with the given figures.
void AddBasePartValues(CurProject* project, int count, double xl, double yl, double zl, const char* material);
void AddPartValues(CurProject* project, int count, double xl, double yl, double zl, int turnFlags,
                   const char* material);

// Bounded copy into a fixed text field: always NUL-terminated, cut to the field.
void CopyText(char* dst, size_t dstSize, const char* src);
#define VO_COPY(field, src) CopyText((field), sizeof(field), (src))

#define ADD_BASEPART(count, xl, yl, zl, material) AddBasePartValues(&CurProject, (count), (xl), (yl), (zl), (material))
#define ADD_PART(count, xl, yl, zl, turnable, material) \
    AddPartValues(&CurProject, (count), (xl), (yl), (zl), (turnable), (material))
