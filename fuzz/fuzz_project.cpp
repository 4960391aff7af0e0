// The project file (model/ProjectLoad, model/ProjectFile): any file loaded
// as a project and shown in a tree; a loaded project that saves loads again
// to the same file text.
#include "FuzzHost.h"
#include "model/ProjectEnv.h"
#include "model/znPclasses.h"
#include "platform/Codec.h"
#include "platform/DateTime.h"
#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::Begin();
    static fuzz::Host host;
    host.Reset();
    SetProjectHost(&host);
    SetClock([] { return TDateTime(40000.5); });

    const QByteArray bytes = fuzz::Bytes(data, size);
    // An old project file is converted where it says its site lies: that is
    // fuzz_oldproject's work, on a site folder of its own.
    QString text = DecodeOwnFile(bytes);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    if (text.startsWith(QStringLiteral("@ZRD")) && !text.startsWith(QStringLiteral("@ZRD2"))) return 0;
    // Every question is answered Yes (the scripted prompt's first button,
    // whichever is the default): a file of another maker or version, or one
    // whose project or root folders lie outside the scratch folder, is read
    // as far as it goes.

    const QString path = fuzz::WriteScratchFile(QStringLiteral("fuzz.zrd"), bytes);
    TProject project(QStringLiteral("Fuzz"), QString(), path, QString(), false);
    if (!project.LoadFromFile(path)) return 0;
    project.IsSaved();
    project.CountAllUnits();

    const QString saved = fuzz::ScratchDir() + QStringLiteral("files/saved.zrd");
    QFile::remove(saved);
    // Every project that loads can be saved again.
    FUZZ_CHECK(project.SaveToFile(saved));
    host.Reset();
    TProject again(QStringLiteral("Fuzz"), QString(), saved, QString(), false);
    FUZZ_CHECK(again.LoadFromFile(saved));
    FUZZ_CHECK(again.BuildFileText(QString()) == project.BuildFileText(QString()));
    return 0;
}
