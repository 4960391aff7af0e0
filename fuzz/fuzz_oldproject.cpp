// The old project file (model/prj25emu): any file read as an old project;
// one that reads is converted into a project file and loaded. The site
// folder is the scratch folder's and no page is recoded, so the conversion
// writes nowhere else.
#include "FuzzHost.h"
#include "model/prj25emu.h"
#include "model/znPclasses.h"
#include "platform/DateTime.h"
#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::Begin();
    static fuzz::Host host;
    host.Reset();
    SetProjectHost(&host);
    SetClock([] { return TDateTime(40000.5); });

    const QString path = fuzz::WriteScratchFile(QStringLiteral("old.zrd"), fuzz::Bytes(data, size));
    TOldProject old;
    if (!old.LoadFromFile(path)) return 0;
    FUZZ_CHECK(old.ItemCount() >= 0);
    old.SiteFolder = fuzz::ScratchDir() + QStringLiteral("files/site/");
    old.PageCode = 1251;
    QDir(old.SiteFolder).removeRecursively();
    if (!old.SaveAsProject(path)) return 0;
    TProject project(QStringLiteral("Fuzz"), QString(), path, QString(), false);
    project.LoadFromFile(path);
    return 0;
}
