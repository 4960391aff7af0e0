// Developer tool: writes pictures of the markup dialogs (the style builder
// on its property page, the table wizard, the insert-image dialog showing a
// picture of PICTURES, by default tests/data/images) into a folder; with
// KESTOVA_SHOTS_LANGUAGE set the dialogs show the program's language file
// (Russian.loc of the program folder), as the running program shows them.
//   kestova_dialog_shots FOLDER [PICTURES]
// Run it with QT_QPA_PLATFORM=offscreen.
#include "shelltree/ShellTree.h"
#include "utilities/IniLang.h"
#include "markupdlg/cssb.h"
#include "markupdlg/insertimg.h"
#include "markupdlg/tablemain.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <cstdio>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: kestova_dialog_shots FOLDER [PICTURES]\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    bool ok = true;
    if (qEnvironmentVariableIsSet("KESTOVA_SHOTS_LANGUAGE")) LangIni = OpenLanguageFile(QStringLiteral("Russian.loc"));

    TCSSBForm builder(nullptr);
    builder.show();
    builder.NextBtn->click();   // the property page
    builder.TagChk->setChecked(true);
    builder.TagBox->setEditText(QStringLiteral("DIV"));
    builder.AlignBox->setCurrentIndex(3);
    builder.ColorEd->setText(QStringLiteral("#000080"));
    builder.BoldCheck->setChecked(true);
    builder.WidthSpn->setValue(50);
    app.processEvents();
    ok = builder.grab().save(folder + QStringLiteral("style-builder.png")) && ok;

    TTableForm table(nullptr);
    table.show();
    table.ColSpn->setValue(3);
    table.RowSpn->setValue(4);
    table.RowHeadChk->setChecked(true);
    table.WidthSpn->setValue(100);
    table.WidthBox->setCurrentIndex(1);
    table.BgColorEd->setText(QStringLiteral("#FFEEDD"));
    app.processEvents();
    ok = table.grab().save(folder + QStringLiteral("table-wizard.png")) && ok;

    const QString pictures = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(KESTOVA_SOURCE_DIR "/tests/data/images");
    TInsertImgForm image(nullptr);
    image.InProject = true;   // the project's place group shows (empty without a project)
    image.show();
    image.ShellTree1->SetPath(pictures);
    image.ShowFolder(pictures);
    const QList<QListWidgetItem *> found = image.FileListBox->findItems(QStringLiteral("anim.gif"), Qt::MatchExactly);
    if (!found.isEmpty()) {
        image.FileListBox->setCurrentItem(found.first());
        image.SelectFile(QDir(pictures).filePath(found.first()->text()));
    }
    image.AlignBox->setCurrentIndex(1);
    app.processEvents();
    ok = image.grab().save(folder + QStringLiteral("insert-image.png")) && ok;
    return ok ? 0 : 1;
}
