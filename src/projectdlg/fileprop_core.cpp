#include "projectdlg/fileprop_core.h"
#include "projectdlg/addfile_core.h"
#include "utilities/zltprocs.h"
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

bool StoredDateDiffers(TDateTime stored, TDateTime disk) {
    constexpr TDateTime margin = 0.0001;
    return stored + margin < disk || stored - margin > disk;
}

TDateFix DateFixFor(bool fileExists, TDateTime stored, TDateTime diskDate) {
    if (!fileExists || !StoredDateDiffers(stored, diskDate)) return TDateFix::None;
    return stored < diskDate ? TDateFix::StoreDiskDate : TDateFix::SetFileDate;
}

bool SetFileModifiedTime(const QString &fileName, TDateTime value) {
    if (!QFileInfo(fileName).isFile()) return false;
    const qint64 ms = DateTimeToQt(value).toMSecsSinceEpoch();
    timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;   // the access time stays
    times[1].tv_sec = time_t(ms / 1000);
    times[1].tv_nsec = long(ms % 1000) * 1000000L;
    if (times[1].tv_nsec < 0) {
        times[1].tv_sec -= 1;
        times[1].tv_nsec += 1000000000L;
    }
    return utimensat(AT_FDCWD, QFile::encodeName(fileName).constData(), times, 0) == 0;
}

bool ItemFileDate(const QString &fileName, TDateTime &value) {
    if (!QFileInfo(fileName).isFile()) return false;
    return FileDateTime(fileName, value);
}

QString ItemSizeText(qint64 bytes) { return QStringLiteral("Size: ") + SizeBytesText(bytes); }

QString FullSizeText(qint64 bytes) { return QStringLiteral("Full size: ") + SizeBytesText(bytes); }

QString Time28Text(qint64 bytes) {
    return QStringLiteral("Time of loading (28k): ") + FormatDownloadTime(double(bytes), 3000, 300);
}

QString Time56Text(qint64 bytes) {
    return QStringLiteral("Time of loading (56k): ") + FormatDownloadTime(double(bytes), 5000, 300);
}

QString ModifiedText(const TDateTime *value) {
    return QStringLiteral("Modified: ") + (value ? DateTimeToText(*value) : QString());
}
