#!/bin/bash
# Regenerates the workbook fixtures of tests/fixtures with real spreadsheet
# programs (LibreOffice for BIFF8, Gnumeric for BIFF8 and BIFF5). Not part
# of the build: the generated files are checked in.
#   apt-get install --no-install-recommends libreoffice-calc-nogui gnumeric
set -e
out="$(cd "$(dirname "$0")/.." && pwd)/tests/fixtures"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

# A project laid out like a text project file.
cat > order.csv <<'CSV'
ProjectName,Küche 2
SawWidth,4
TimeLimit,2
Language,en

Panels
No,Count,Material,XL,YL,ZL
1,5,Birch,2800,2070,19

Parts
No,Count,Material,Turnable,XL,YL,ZL,Information
1,4,Birch,Y,720,560,19,Side
2,6,Birch,Y,564,560,19,Shelf
3,2,Birch,N,1200,400.5,19,Tür €
CSV
soffice --headless --infilter="CSV:44,34,76,1" --convert-to 'xls:MS Excel 97' order.csv >/dev/null
cp order.xls "$out/xls_order.xls"
ssconvert --export-type=Gnumeric_Excel:excel_biff7 order.csv order5.xls >/dev/null 2>&1
cp order5.xls "$out/xls_order_biff5.xls"

# Formula results and built-in number formats.
cat > formats.csv <<'CSV'
Text,"=CONCATENATE(""a"",""b"")"
Num,=2*3
Bool,=1=1
Err,=1/0
Pct,25%
Date,2023-03-15
Time,6:00 PM
Money,"$1,234.50"
CSV
ssconvert --export-type=Gnumeric_Excel:excel_biff8 formats.csv formats8.xls >/dev/null 2>&1
ssconvert --export-type=Gnumeric_Excel:excel_biff7 formats.csv formats5.xls >/dev/null 2>&1
cp formats8.xls "$out/xls_formats_biff8.xls"
cp formats5.xls "$out/xls_formats_biff5.xls"

# A shared string of 10003 characters (stored across CONTINUE records),
# Latin-1 and other characters, and a second worksheet.
python3 - <<'PY'
long = "".join(chr(ord("a") + i % 26) for i in range(10000)) + "END"
def cell(t):
    return f'<table:table-cell office:value-type="string"><text:p>{t}</text:p></table:table-cell>'
ns = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
      'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
      'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"')
doc = (f'<?xml version="1.0" encoding="UTF-8"?>\n<office:document {ns} office:version="1.2" '
       'office:mimetype="application/vnd.oasis.opendocument.spreadsheet"><office:body><office:spreadsheet>'
       '<table:table table:name="Order"><table:table-row>'
       + cell("Umlaut äöü €") + cell(long) + cell("Ω") +
       '</table:table-row></table:table><table:table table:name="Second"><table:table-row>'
       + cell("second sheet") + '</table:table-row></table:table></office:spreadsheet></office:body></office:document>')
open("longtext.fods", "w", encoding="utf-8").write(doc)
PY
soffice --headless --convert-to 'xls:MS Excel 97' longtext.fods >/dev/null
cp longtext.xls "$out/xls_longtext.xls"
ls -l "$out"/xls_*.xls
