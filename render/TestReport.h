// The rows and the end of the built-in tests' HTML report, the one-page
// device status documents and the upload of a project's output files.
#pragma once

#include <cstdio>
#include <ctime>

#include "project/Project.h"
#include "render/VoPDFCanvas.h"

// Rows written so far; the row colour alternates by it (even "#F9F9F9",
// odd "#EDF3FE").
extern int TestResultRowCount;

// The usage of a solution in percent, rounded half up to two decimals;
// 0 when the solution has no base part area (never NaN).
double TestUsagePercent(const CurProject* project);
// The name of an algorithm in the report ("Stripe", "BUB", "OneLayout",
// "AllCut", "1D"); empty for any other code.
const char* TestAlgorithmName(int optType);

// One report row: algorithm, usage against the expected usage, offcut and
// message. Nothing without a report file.
void PrintTestResultRow(FILE* report, const CurProject* project, double expected, const char* message);
// The result cell: "<td>OK" or "<td>FAILED".
void PrintTestResultCell(FILE* report, bool passed);
// Ends the report with the creation time and the seconds since start, and
// closes the file.
void PrintTestReportFooter(FILE* report, time_t start);

// The device status documents: one page each, written under the test root
// ("version.pdf", "reset.pdf", "dreskopt-box.pdf") through a new file that
// replaces the name, so a planted link or file there is never followed.
// The path goes to the surface's OutputPath. 1 when written; 0, with a
// message, when not.
int PrintVersionPage(VoPDFCanvas* canvas);
int PrintResetPage(VoPDFCanvas* canvas);
int PrintBoxPage(VoPDFCanvas* canvas);

// The environment variable that names the upload host.
constexpr const char* VO_UPLOAD_HOST_VAR = "PELLOM_UPLOAD_HOST";
// Starts the upload of the output files of a project (its file name cut at
// the extension) with the ftp client, in the background. 1 when started; 0
// when there is no host, the host or a name is refused, the file name has
// no extension or the upload script could not be written or started.
int UploadSolution(const CurProject* project);
