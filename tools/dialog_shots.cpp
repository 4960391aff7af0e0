// Developer tool: writes pictures of the markup dialogs (the style builder
// on its property page, the table wizard) into a folder.
//   kestova_dialog_shots FOLDER
// Run it with QT_QPA_PLATFORM=offscreen.
#include "wizards/cssb.h"
#include "wizards/tablemain.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <cstdio>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: kestova_dialog_shots FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    bool ok = true;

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
    return ok ? 0 : 1;
}
