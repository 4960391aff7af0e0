#include "markupdlg/insertimg_core.h"
#include "utilities/qorStr.h"
#include <cmath>

QSize PreviewSize(int width, int height, int boxWidth, int boxHeight) {
    if (width <= 0 || height <= 0 || (width <= boxWidth && height <= boxHeight)) return {width, height};
    const double r = std::min(double(boxWidth) / width, double(boxHeight) / height);
    return {int(std::nearbyint(width * r)), int(std::nearbyint(height * r))};
}

QString ImgTag(const TImgTagInput &in) {
    static const char *const aligns[] = {"", "Left", "Right", "Middle", "Top", "Bottom"};
    const QString dq = QStringLiteral("\"");
    QString t = QStringLiteral("<IMG SRC=") + dq + in.Src + dq;
    if (in.Width > 0 && in.Height > 0)
        t += QStringLiteral(" HEIGHT=") + dq + QString::number(in.Height) + dq + QStringLiteral(" WIDTH=") + dq +
             QString::number(in.Width) + dq;
    t += QStringLiteral(" ALT=") + dq + in.Alt + dq + QStringLiteral(" BORDER=") + dq + QString::number(in.Border) + dq;
    if (in.Align > 0 && in.Align < 6) t += QStringLiteral(" ALIGN=") + dq + QString::fromLatin1(aligns[in.Align]) + dq;
    return t + QLatin1Char('>');
}

QString ProjectPicturePath(const QString &rootFolder, const QString &dir, const QString &subDir, const QString &name) {
    QString path = AddSlash(rootFolder);
    if (!dir.isEmpty()) path += AddSlash(dir);
    if (!subDir.isEmpty()) path += AddSlash(subDir);
    return path + name;
}
