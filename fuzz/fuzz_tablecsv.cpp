// CSV text into the table wizard's grid (markupdlg/table_core) and the table
// built from it: every row ends up as wide as the grid, no line past the row
// limit is taken, and the markup holds one TR per row.
#include "FuzzSupport.h"
#include "platform/Codec.h"
#include "markupdlg/table_core.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::Begin();
    const QString text = DecodeDocument(fuzz::Bytes(data, size));
    const QStringList lines = text.split(QLatin1Char('\n'));
    const int limit = size > 0 ? data[0] % 8 : 3;
    const bool widen = size > 1 && (data[1] & 1);
    QList<QStringList> grid;
    int cols = 3;
    ImportCsvLines(lines, grid, limit, cols, widen);
    FUZZ_CHECK(grid.size() <= limit);
    FUZZ_CHECK(widen || cols == 3);
    for (const QStringList &row : grid) FUZZ_CHECK(row.size() == cols);

    TTableSettings s;
    s.UseData = true;
    s.Data = grid;
    s.RowHead = widen;
    s.Logic = true;
    const QString table = BuildTableOpen(s);
    FUZZ_CHECK(table.count(QStringLiteral("<TR>")) == grid.size());
    return 0;
}
