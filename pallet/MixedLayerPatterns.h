// The homogeneous block patterns of mixed loading: the layer of a box
// type's remaining boxes, the re-lay of a layer on a smaller area and the
// layer of a search step.
#pragma once

#include <vector>

#include "project/Project.h"

// Lays the layer project's first box type (its Count boxes) on the first
// pallet type and appends the layer as a further layout; its boxes name the
// layer project's box type. Answers the boxes written.
int WriteRestLayer(CurProject* layer);

// The best block pattern of count boxes (count 0: as many as fit) of box on
// an area of xl x yl from the corner (0, 0): its boxes (Type 3, part index
// 0), the pattern kind in *kind when given. Answers the boxes.
int LayBlock(double xl, double yl, const VoPart& box, int count, std::vector<VoSolutionPart>* boxes, int* kind);

// The same pattern's figures: answers the boxes of the layer, and gives the
// extent of its boxes (outer) and the area they carry without a gap (inner).
int HomogenBlock(double xl, double yl, const VoPart& box, int count, double* outerXL, double* outerYL, double* innerXL,
                 double* innerYL);
