// What a mixed pallet run reports about its stability repair, read from its
// messages, and the pairs of layers a solution leaves unstable.
#pragma once

#include <cstdio>
#include <map>
#include <string>

#include "project/Project.h"

struct MixedRunLog {
    int StabErrors = 0;  // unstable pairs the walk met
    int Exchanges = 0;   // pairs repaired by an exchange or merge of layers
    int Relays = 0;      // upper layers laid out again
    int NewLayers = 0;   // relays that left boxes over for a new layer
    int Placed = 0;      // new layers a pallet took
    int NewPallets = 0;  // new pallets for boxes no pallet with room took
    // Box height -> boxes the repair took out and could not load.
    std::map<double, long> Dropped;
    long DroppedBoxes() const;
};

// Reads the messages of one run (standard output and PrintFn in the order
// printed, see PrintToStdout).
MixedRunLog ReadMixedRunLog(const std::string& text);

// The messages of the pallet type a best-pallet search kept: the section of
// the last type reported "=> new best"; the whole text when the run tried
// one type.
std::string WinningRunLog(const std::string& text);

// Captures standard output (the descriptor, so that printf of any library
// is kept) into a temporary file until Stop, which answers the text.
class StdoutCapture {
  public:
    StdoutCapture();
    ~StdoutCapture();
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;
    std::string Stop();

  private:
    int saved_ = -1;
    std::FILE* file_ = nullptr;
    char path_[1024] = {};
};

// A PrintFn that writes to standard output, so that a captured run keeps
// both channels in their order.
int PrintToStdout(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Neighbouring layer entries of a pallet whose upper outer rectangle does
// not fit the lower inner one (after centring: the upper layer overhangs).
int UnstablePairs(const CurProject* project);
