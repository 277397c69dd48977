// Reader of XML project files (*.xml, *.xmlopt).
#pragma once

#include "project/Project.h"

class VoImport {
  public:
    explicit VoImport(CurProject* project) : Project(project) {}
    virtual ~VoImport() = default;

  protected:
    CurProject* Project;
};

class VoXMLImport : public VoImport {
  public:
    explicit VoXMLImport(CurProject* project) : VoImport(project) {}
    ~VoXMLImport() override = default;
    // True when the file was loaded and parsed (whatever it contained).
    bool Import(const char* fileName);
};
