/*
 * Creates named labels and buttons, lines buttons up on the right of a row, and opens the
 * program's help. The row layout is returned without a parent until a caller adds it to its own
 * layout.
 */
#include "wizards/formkit.h"
#include "platform/AppPaths.h"
#include "platform/Launch.h"
#include <QHBoxLayout>
#include <QLabel>

QLabel *BuddyLabel(QWidget *parent, const char *name, const QString &text, QWidget *buddy) {
    auto *l = Named(new QLabel(text, parent), QString::fromLatin1(name));
    l->setBuddy(buddy);
    return l;
}

QPushButton *FormButton(QWidget *parent, const char *name, const QString &caption) {
    auto *b = Named(new QPushButton(caption, parent), QString::fromLatin1(name));
    // Only a caption of exactly "..." gets the fixed 32-pixel width; every other button sizes
    // itself.
    if (caption == QLatin1String("...")) b->setFixedWidth(32);
    return b;
}

QHBoxLayout *ButtonRow(std::initializer_list<QPushButton *> buttons) {
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton *b : buttons) row->addWidget(b);
    return row;
}

// Help is looked up in the "help/" folder under the program directory, at the given context
// number.
void ShowWizardHelp(int context) { ShowHelpContext(AppDir() + QStringLiteral("help/"), context); }
