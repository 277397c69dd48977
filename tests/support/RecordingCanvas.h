// A drawing surface for the tests that logs every primitive it is given,
// with a fixed text metric: 5 units per character, 8 units high. Pallet
// pictures are fitted into a square of PalletBox units.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "render/PalletPictures.h"
#include "render/VoCanvas.h"

class RecordingCanvas : public VoCanvas {
  public:
    std::vector<std::string> Calls;
    double CharWidth = 5;
    double TextHeight = 8;
    double PalletBox = 200;

    // One DrawBox3D call as it came, with the colour's entry (-1: none).
    struct Box3D {
        double Scale, X, Y, Z, XL, YL, ZL;
        int Color;
    };
    std::vector<Box3D> Boxes;

    void Log(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        char line[512];
        va_list args;
        va_start(args, format);
        std::vsnprintf(line, sizeof(line), format, args);
        va_end(args);
        Calls.push_back(line);
    }
    int ColorIndex(const VoColor* c) const { return c == nullptr ? -1 : static_cast<int>(c - Colors); }

    int FillRect(double x, double y, double w, double h, const VoColor* c) override {
        Log("FillRect %g %g %g %g c%d", x, y, w, h, ColorIndex(c));
        return 1;
    }
    int DrawRect(double x, double y, double w, double h, const VoColor* c) override {
        Log("DrawRect %g %g %g %g c%d", x, y, w, h, ColorIndex(c));
        return 1;
    }
    int DrawDashedRect(double x, double y, double w, double h, const VoColor* c) override {
        Log("DrawDashedRect %g %g %g %g c%d", x, y, w, h, ColorIndex(c));
        return 1;
    }
    int DrawCircle(double x, double y, double d, const VoColor* c) override {
        Log("DrawCircle %g %g %g c%d", x, y, d, ColorIndex(c));
        return 1;
    }
    int DrawDashedCircle(double x, double y, double d, const VoColor* c) override {
        Log("DrawDashedCircle %g %g %g c%d", x, y, d, ColorIndex(c));
        return 1;
    }
    int DrawText(double x, double y, const char* t, const VoColor* c, const VoFont*) override {
        Log("DrawText %g %g '%s' c%d", x, y, t, ColorIndex(c));
        return 1;
    }
    int DrawTextUp(double x, double y, const char* t, const VoColor* c, const VoFont*) override {
        Log("DrawTextUp %g %g '%s' c%d", x, y, t, ColorIndex(c));
        return 1;
    }
    int PrintText(const char* t, const VoColor*, const VoFont*) override {
        Log("PrintText '%s'", t);
        return 1;
    }
    int GetTextSize(const char* t, double* w, double* h, int, const VoFont*) override {
        if (t == nullptr) return 0;
        if (w) *w = CharWidth * static_cast<double>(std::strlen(t));
        if (h) *h = TextHeight;
        return 1;
    }
    int AddTextCell(const char* t, bool bold) override {
        Log("Cell '%s'%s", t, bold ? " bold" : "");
        return 1;
    }
    int AddLabelTextCell(const char* l, const char* t, bool bold) override {
        Log("Cell '%s'%s", l, bold ? " bold" : "");
        Log("Cell '%s'", t);
        return 1;
    }
    int AddLabelValueCell(const char* l, double v, bool bold) override {
        Log("Cell '%s'%s", l, bold ? " bold" : "");
        Log("Cell '%g'", v);
        return 1;
    }
    int AddValueCell(double v, bool) override {
        Log("Cell '%g'", v);
        return 1;
    }
    int AddIntCell(int v, bool) override {
        Log("Cell '%d'", v);
        return 1;
    }
    int AddEmptyCell(bool a, bool b) override {
        Log("EmptyCell %d %d", a, b);
        return 1;
    }
    int TableBeginEnd(bool begin, bool newRow) override {
        Log(begin ? "TableBegin %d" : "TableEnd %d", newRow);
        return 1;
    }
    int NewRow(bool a, bool b) override {
        if (a || b) Log("NewRow");
        return 1;
    }
    int PrintHeading(const char* t, int level) override {
        Log("Heading%d '%s'", level, t);
        return 1;
    }

    int SetPalletScale(const VoPart* pallet) override {
        Log("SetPalletScale %g %g %g", pallet ? pallet->XL : 0, pallet ? pallet->YL : 0,
            pallet ? pallet->MaxHeight : 0);
        DrawWidth = DrawHeight = 0;
        return FitPalletPicture(pallet, PalletBox, PalletBox, &Scale, &DrawWidth, &DrawHeight) ? 1 : 0;
    }
    int BeginPalletImage() override {
        Log("BeginPalletImage");
        CursorX = CursorY = 0;
        return 1;
    }
    int EndPalletImage() override {
        Log("EndPalletImage");
        return 1;
    }
    int DrawBox3D(double k, double x, double y, double z, double xl, double yl, double zl, const VoColor* c) override {
        Log("Box3D %g %g %g %g %g %g c%d", x, y, z, xl, yl, zl, ColorIndex(c));
        Boxes.push_back({k, x, y, z, xl, yl, zl, ColorIndex(c)});
        return 1;
    }

    // Calls that begin with the prefix, in order.
    std::vector<std::string> Matching(const char* prefix) const {
        std::vector<std::string> out;
        for (const auto& c : Calls)
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }
};
