// Converts the first worksheet of an Excel 97 workbook into a text project
// file beside it, with the given extension.
#pragma once

// 0 when the conversion ran; 1 on failure (no output file is left behind).
int xls2txt(const char* workbookPath, const char* extension);
