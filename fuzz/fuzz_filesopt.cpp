// The file-type table "init/ft.ini" (model/FilesOpt): a table read from a
// file, written again and read back is the same table.
#include "FuzzSupport.h"
#include "model/FilesOpt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::Begin();
    const QString path = fuzz::WriteScratchFile(QStringLiteral("ft.ini"), fuzz::Bytes(data, size));
    TFilesOpt table;
    const bool loaded = table.Load(path);
    FUZZ_CHECK(table.Count() <= TFilesOpt::MaxTypes);
    for (int i = -1; i <= table.Count(); ++i) {
        table.GetExtList(i);
        table.GetDefExt(i);
        if (const TFileType *type = table.Type(i)) {
            FUZZ_CHECK(table.IndexOfName(type->Name) <= i);
            for (const TFileExt &e : type->Exts.Items)   // (a look-up drops one leading ".")
                if (!e.Ext.startsWith(u'.')) FUZZ_CHECK(table.GetExtId(e.Ext) <= i);
        }
    }
    table.GetAllMimeList();
    if (!loaded) return 0;

    AssocChanged = false;
    FUZZ_CHECK(table.Save(path));
    TFilesOpt again;
    FUZZ_CHECK(again.Load(path));
    FUZZ_CHECK(again == table);
    return 0;
}
