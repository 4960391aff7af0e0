#include "utilities/FtpJob.h"
#include "utilities/sysprocs.h"
#include "platform/IniFile.h"
#include "platform/Prompt.h"
#include <QFileInfo>

QString FtpJobFilePath(const QString &ftpClientPath) {
    return QFileInfo(ftpClientPath).absolutePath() + QLatin1Char('/') + QLatin1String(kFtpJobFileName);
}

bool WriteFtpClientIni(const TFtpJobInfo &job, const QString &jobFileName) {
    bool ok = false;
    {
        IniFile ini(jobFileName);
        // The passwords: a new file is its owner's alone, from the start.
        ini.KeepPrivate();
        const QString app = QStringLiteral("APPLICATION"), main = QStringLiteral("MAIN"),
                      proxy = QStringLiteral("PROXY");
        ini.WriteString(app, QStringLiteral("name"), QStringLiteral("Kestova"));
        ini.WriteString(app, QStringLiteral("vendor"), QStringLiteral("QOR"));
        ini.WriteInteger(app, QStringLiteral("major_ver"), 3);
        ini.WriteInteger(app, QStringLiteral("minor_ver"), 1);
        ini.WriteString(main, QStringLiteral("alias"),
                        job.projectAlias + QStringLiteral(" (") + job.rootAlias + QLatin1Char(')'));
        ini.WriteString(main, QStringLiteral("URL"), job.server);
        ini.WriteString(main, QStringLiteral("login"), job.user);
        ini.WriteString(main, QStringLiteral("assword"), job.password);
        ini.WriteInteger(main, QStringLiteral("port"), job.port);
        ini.WriteString(main, QStringLiteral("directory"), job.folder);
        ini.WriteBool(main, QStringLiteral("binarymode"), job.binary);
        ini.WriteBool(main, QStringLiteral("savepass"), job.savePassword);
        ini.WriteBool(proxy, QStringLiteral("useproxy"), job.useProxy);
        ini.WriteBool(proxy, QStringLiteral("usesocks"), job.proxyLogin);
        ini.WriteBool(proxy, QStringLiteral("savepass"), job.saveProxyPassword);
        ini.WriteInteger(proxy, QStringLiteral("type"), job.socksKind);
        ini.WriteString(proxy, QStringLiteral("alias"), QStringLiteral("untitled"));
        ini.WriteString(proxy, QStringLiteral("URL"), job.proxyHost);
        ini.WriteString(proxy, QStringLiteral("login"), job.proxyUser);
        ini.WriteString(proxy, QStringLiteral("assword"), job.proxyPassword);
        ini.WriteInteger(proxy, QStringLiteral("port"), job.proxyPort);
        ok = ini.Flush();
    }
    if (!ok) ShowError(QStringLiteral("System error"));
    return ok;
}

bool RunFtpClient(const QString &ftpClientPath, const TFtpJobInfo &job) {
    if (ftpClientPath.isEmpty()) return false;
    const QString jobFile = FtpJobFilePath(ftpClientPath);
    if (!WriteFtpClientIni(job, jobFile)) return false;
    return RunProgram(ftpClientPath, jobFile);
}
