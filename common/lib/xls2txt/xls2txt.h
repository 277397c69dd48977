// Converts the first worksheet of an Excel 97 workbook (BIFF5 or BIFF8)
// into a text project file beside it: the text after the path's last "." is
// replaced by the extension. The file's first line holds "XLSImportFile", a
// tab and the workbook path, then 512 lines of 48 tab-separated cells.
#pragma once

// 0 when the conversion ran; 1 on failure (no output file is left behind,
// and an existing one is kept).
int xls2txt(const char* workbookPath, const char* extension);
