// How much one drawing shows piece by piece. A layout drawing or a pallet
// picture of more pieces than this draws them as blocks, with a caption
// saying so: a drawing of a million pieces could be neither made nor read.
#pragma once

#include "render/VoCanvas.h"

constexpr long VO_MAX_DRAWN_PARTS = 20000;

// True when the layout (or the layer below it, when given) holds more
// pieces than are drawn one by one.
bool LayoutTooLargeToDraw(const VoSolutionLayout* layout, const VoSolutionLayout* layerBelow);
// The layout drawing of such a layout: the base part as usual, its pieces
// as the outlines of their blocks (runs of pieces of one size that fill
// their bounding rectangle) without per-piece texts, the cuts left out,
// and a caption giving the piece count. 1, or 0 without project or layout.
int DrawLayoutAsBlocks(VoCanvas* canvas, VoSolutionLayout* layout, VoSolutionLayout* layerBelow);
