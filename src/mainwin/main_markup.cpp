// The Insert menu: the markup dialogs, each shown while its launcher is set.
#include "mainwin/main.h"
#include "utilities/ui/PlainToolTip.h"
#include <QAction>
#include <QMenu>
#include <QMenuBar>

void TMainForm::BuildMarkupCommands() {
    Insert1 = menuBar()->addMenu(tr("&Insert"));
    Insert1->setObjectName(QStringLiteral("Insert1"));
    menuBar()->insertMenu(Help1->menuAction(), Insert1);
    struct Item {
        const char *name;
        QString text, hint;
        TDialogCommand command;
        QString argument;   // "*": the selected text
    };
    const Item items[] = {
        {"InsLink1", tr("&Link..."), tr("Insert a link"), TDialogCommand::LinkMaster, QStringLiteral("*")},
        {"InsImage1", tr("&Image..."), tr("Insert a picture"), TDialogCommand::ImageMaster, QString()},
        {"InsTable1", tr("&Table..."), tr("Insert a table around the selection"), TDialogCommand::TableMaster,
         QString()},
        {"InsObject1", tr("&Object..."), tr("Insert an OBJECT element"), TDialogCommand::ObjectMaster,
         QStringLiteral("OBJECT")},
        {"InsEmbed1", tr("&Embedded object..."), tr("Insert an EMBED element"), TDialogCommand::ObjectMaster,
         QStringLiteral("EMBED")},
        {"InsApplet1", tr("&Applet..."), tr("Insert an APPLET element"), TDialogCommand::ObjectMaster,
         QStringLiteral("APPLET")},
        {"InsPara1", tr("&Paragraph..."), tr("Wrap the selection in a paragraph"), TDialogCommand::BlockMaster,
         QStringLiteral("P")},
        {"InsDiv1", tr("&Division..."), tr("Wrap the selection in a DIV block"), TDialogCommand::BlockMaster,
         QStringLiteral("DIV")},
        {"InsHead1", tr("&Heading..."), tr("Wrap the selection in a heading"), TDialogCommand::BlockMaster,
         QStringLiteral("H")},
        {"InsFont1", tr("&Font..."), tr("Wrap the selection in a font or a styled span"), TDialogCommand::FontMaster,
         QString()},
        {"InsCSS1", tr("&Style..."), tr("Build a style for the document"), TDialogCommand::CSSMaster, QString()},
        {"InsScript1", tr("&JavaScript..."), tr("Insert JavaScript"), TDialogCommand::JSMaster, QString()},
    };
    for (const Item &item : items) {
        auto *action = new QAction(item.text, this);
        action->setObjectName(QString::fromLatin1(item.name));
        action->setToolTip(PlainToolTip(item.hint));
        Insert1->addAction(action);
        BindLauncherAction(item.command, action);
        connect(action, &QAction::triggered, this, [this, command = item.command, argument = item.argument] {
            if (!ActiveEditor()) return;
            Launch(command, argument == QLatin1String("*") ? GetSelectedText() : argument);
        });
    }
}
