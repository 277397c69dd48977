// Writer of the XML solution file.
#pragma once

#include <cstdio>

#include "project/Project.h"

class VoXMLExport {
  public:
    // The stream is owned from here on and closed by the destructor.
    VoXMLExport(CurProject* project, FILE* file) : Project(project), File(file) {}
    virtual ~VoXMLExport();
    VoXMLExport(const VoXMLExport&) = delete;
    VoXMLExport& operator=(const VoXMLExport&) = delete;
    // Writes the whole file; summaryOnly leaves out the layout data.
    void Export(bool summaryOnly);
    // Hands the stream back unclosed; the caller closes it.
    FILE* Release() {
        FILE* f = File;
        File = nullptr;
        return f;
    }

  private:
    CurProject* Project;
    FILE* File;
};
