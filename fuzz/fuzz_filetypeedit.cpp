// The file-type page of the preferences (mainwin/pref_core): an extension
// and a content type typed by the user either are refused, leaving the table
// as it was, or go into the table so that "init/ft.ini" reads back the same
// table with the same number of types.
#include "FuzzSupport.h"
#include "mainwin/pref_core.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::Begin();
    // The text typed: the extension up to the first NUL byte, then the content type.
    const QByteArray bytes = fuzz::Bytes(data, size);
    const qsizetype cut = bytes.indexOf('\0');
    const QString ext = QString::fromUtf8(cut < 0 ? bytes : bytes.left(cut));
    const QString mime = cut < 0 ? QString() : QString::fromUtf8(bytes.mid(cut + 1));

    TFileTypesEdit edit;
    edit.Work.Types = {TFileType{QStringLiteral("HTML"), {}}, TFileType{QStringLiteral("Text"), {}}};
    edit.Work.Types[0].Exts.Add(QStringLiteral("htm"), {true, false, false, QStringLiteral("text/html")});
    edit.Work.Types[1].Exts.Add(QStringLiteral("txt"), {true, false, false, QStringLiteral("text/plain")});
    edit.SelectType(0);
    const TFilesOpt before = edit.Work;
    const int j = edit.AddPlaceholder();
    QString error;
    const bool taken = edit.Modify(j, ext, {true, true, true, mime}, &error);
    FUZZ_CHECK(taken == error.isEmpty());
    FUZZ_CHECK(taken == FileTypeTextError(CleanExtension(ext), mime.trimmed()).isEmpty());
    if (!taken) {
        FUZZ_CHECK(edit.Work == before);
        return 0;
    }
    FUZZ_CHECK(edit.Work.Type(0)->Exts.Count() == 2);
    FUZZ_CHECK(edit.Work.GetDefExt(0) == CleanExtension(ext));
    TFilesOpt again;
    FUZZ_CHECK(again.LoadFromText(edit.Work.ToText()));
    FUZZ_CHECK(again == edit.Work);
    return 0;
}
