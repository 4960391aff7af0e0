// The language file: opening it from the program folder, and applying it to
// real widgets by their object names.
#include <gtest/gtest.h>
#include "TestSupport.h"
#include "ShownToolTip.h"
#include "platform/AppPaths.h"
#include "platform/Codec.h"
#include "utilities/IniLang.h"
#include "utilities/ui/LangApply.h"
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QDockWidget>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {
QString U(const char *utf8) { return QString::fromUtf8(utf8); }

template <class T> T *make(QWidget *parent, const char *name) {
    auto *w = new T(parent);
    w->setObjectName(name);
    if (parent && parent->layout()) parent->layout()->addWidget(w);
    return w;
}

// A small form with one component of each kind the language file knows.
struct TestForm {
    QWidget form;
    QPushButton *okBtn;
    QLabel *infoLbl;
    QLineEdit *nameEd;
    QMenu *fileMenu;
    QAction *new1;
    QPlainTextEdit *memo;
    QTextEdit *richMemo;
    QGroupBox *kindGrp;
    QList<QRadioButton *> radios;
    QButtonGroup *modeGroup;
    QComboBox *typeBox;
    QTreeWidget *fileTree;
    QTableWidget *grid;
    QTreeView *plainView;
    QStandardItemModel *viewModel;
    QTabWidget *pages;
    QWidget *tabSheet1;
    QDockWidget *dock;
    QDialog *childDialog;
    QPushButton *dialogOk;

    TestForm() {
        form.setObjectName("TestForm");
        form.setWindowTitle("Layout title");
        new QVBoxLayout(&form);
        auto *bar = make<QMenuBar>(&form, "MainMenu");
        fileMenu = new QMenu("&File", bar);
        fileMenu->setObjectName("FileMenu");
        bar->addMenu(fileMenu);
        new1 = new QAction("&New", &form);
        new1->setObjectName("New1");
        fileMenu->addAction(new1);
        okBtn = make<QPushButton>(&form, "OkBtn");
        okBtn->setText("OK");
        infoLbl = make<QLabel>(&form, "InfoLbl");
        infoLbl->setText("Info");
        nameEd = make<QLineEdit>(&form, "NameEd");
        nameEd->setText("typed");
        memo = make<QPlainTextEdit>(&form, "Memo1");
        memo->setPlainText("line one\nline two\nline three\n");
        richMemo = make<QTextEdit>(&form, "Memo2");
        richMemo->setPlainText("alpha\nbeta");
        kindGrp = make<QGroupBox>(&form, "KindGrp");
        kindGrp->setTitle("Kind");
        auto *grpLayout = new QVBoxLayout(kindGrp);
        for (const char *t : {"HTML", "FTP", "CGI"}) {
            auto *r = new QRadioButton(t, kindGrp);
            grpLayout->addWidget(r);
            radios << r;
        }
        auto *inner = new QGroupBox("Inner", kindGrp);   // its radio is not an item of KindGrp
        grpLayout->addWidget(inner);
        new QRadioButton("inner radio", inner);
        modeGroup = new QButtonGroup(&form);
        modeGroup->setObjectName("ModeGrp");
        for (const char *t : {"Text", "Binary"}) {
            auto *r = make<QRadioButton>(&form, "");
            r->setText(t);
            modeGroup->addButton(r);
        }
        typeBox = make<QComboBox>(&form, "TypeBox");
        typeBox->addItems({"Page", "Picture"});
        fileTree = make<QTreeWidget>(&form, "FileTree");
        fileTree->setHeaderLabels({"Name", "Size"});
        grid = make<QTableWidget>(&form, "Grid");
        grid->setColumnCount(2);
        grid->setHorizontalHeaderLabels({"Col A", "Col B"});
        plainView = make<QTreeView>(&form, "PlainView");
        viewModel = new QStandardItemModel(0, 2, plainView);
        viewModel->setHorizontalHeaderLabels({"Key", "Value"});
        plainView->setModel(viewModel);
        pages = make<QTabWidget>(&form, "Pages");
        tabSheet1 = new QWidget;
        tabSheet1->setObjectName("TabSheet1");
        pages->addTab(tabSheet1, "First page");
        dock = new QDockWidget("Dock", &form);
        dock->setObjectName("MsgDock");
        childDialog = new QDialog(&form);
        childDialog->setObjectName("ChildDlg");
        dialogOk = new QPushButton("Dialog OK", childDialog);
        dialogOk->setObjectName("OkBtn2");
    }

    // Every text the language file can touch, for comparisons.
    QStringList texts() const {
        QStringList t{form.windowTitle(),
                      okBtn->text(),
                      okBtn->toolTip(),
                      infoLbl->text(),
                      nameEd->text(),
                      nameEd->toolTip(),
                      fileMenu->title(),
                      new1->text(),
                      new1->toolTip(),
                      new1->statusTip(),
                      memo->toPlainText(),
                      richMemo->toPlainText(),
                      kindGrp->title(),
                      typeBox->itemText(0),
                      typeBox->itemText(1),
                      QString::number(typeBox->count()),
                      fileTree->headerItem()->text(0),
                      fileTree->headerItem()->text(1),
                      grid->horizontalHeaderItem(0)->text(),
                      grid->horizontalHeaderItem(1)->text(),
                      viewModel->headerData(0, Qt::Horizontal).toString(),
                      viewModel->headerData(1, Qt::Horizontal).toString(),
                      pages->tabText(0),
                      dock->windowTitle(),
                      dialogOk->text()};
        for (auto *r : radios) t << r->text();
        for (auto *b : modeGroup->buttons()) t << b->text();
        return t;
    }
};

const char *kLanguage = "[TestForm]\n"
                        "TestForm.Caption=Тестовая форма\n"
                        "TestForm.OkBtn.Caption=Да\n"
                        "TestForm.OkBtn.Hint=Закрыть окно\n"
                        "TestForm.InfoLbl.Caption=Сведения\n"
                        "TestForm.InfoLbl.Hint=\n"
                        "TestForm.NameEd.Caption=not a caption\n"
                        "TestForm.NameEd.Hint=Имя файла\n"
                        "TestForm.FileMenu.Caption=&Файл\n"
                        "TestForm.New1.Caption=&Новый\n"
                        "TestForm.New1.Hint=Новый документ\n"
                        "TestForm.Memo1.lines[0]=fsdef\n"
                        "TestForm.Memo1.lines[1]=\n"
                        "TestForm.Memo1.lines[2]=строка три\n"
                        "TestForm.Memo1.lines[3]=never added\n"
                        "TestForm.Memo2.lines[1]=бета\n"
                        "TestForm.KindGrp.Caption=Вид\n"
                        "TestForm.KindGrp.items[0]=Страницы\n"
                        "TestForm.KindGrp.items[1]=\n"
                        "TestForm.KindGrp.items[3]=beyond the items\n"
                        "TestForm.ModeGrp.items[1]=Двоичный\n"
                        "TestForm.TypeBox.items[1]=Рисунок\n"
                        "TestForm.TypeBox.items[2]=not added\n"
                        "TestForm.FileTree.Columns[0].Caption=Имя\n"
                        "TestForm.FileTree.Columns[2].Caption=no such column\n"
                        "TestForm.Grid.Columns[1].Caption=Колонка Б\n"
                        "TestForm.PlainView.Columns[0].Caption=Ключ\n"
                        "TestForm.TabSheet1.Caption=Первая\n"
                        "TestForm.MsgDock.Caption=Сообщения\n"
                        "TestForm.OkBtn2.Caption=from the wrong section\n"
                        "[ChildDlg]\n"
                        "ChildDlg.OkBtn2.Caption=Диалог OK\n";

QString languagePath(const QString &name) { return AppDir() + name; }
}   // namespace

TEST(IniLang, OpenLanguageFileReadsTheProgramFolderReadOnly) {
    QFile::remove(languagePath("Missing.loc"));
    EXPECT_EQ(OpenLanguageFile("Missing.loc"), nullptr);

    // Written by the old program: Windows-1251.
    const QByteArray bytes = EncodeCp1251(U("[MainForm]\r\nMainForm.Caption=Главное окно\r\n"));
    ASSERT_TRUE(WriteBytes(languagePath("Russian.loc"), bytes));
    {
        std::unique_ptr<IniFile> lang = OpenLanguageFile("Russian.loc");
        ASSERT_NE(lang, nullptr);
        EXPECT_TRUE(lang->IsReadOnly());
        EXPECT_EQ(lang->ReadString("MainForm", "MainForm.Caption", ""), U("Главное окно"));
        lang->WriteString("MainForm", "MainForm.Caption", "changed in memory");
        lang->Flush();
    }
    EXPECT_EQ(ReadBytes(languagePath("Russian.loc")), bytes);   // never written

    ASSERT_TRUE(WriteBytes(languagePath("utf8.loc"), U("[F]\nF.Caption=Окно\n").toUtf8()));
    LangIni = OpenLanguageFile("utf8.loc");
    ASSERT_TRUE(LangIni);
    EXPECT_EQ(LangIni->ReadString("F", "F.Caption", ""), U("Окно"));
    LangIni.reset();
}

TEST(LangApply, AppliesEveryKindOfTextByName) {
    TestForm f;
    auto lang = IniFile::FromText(U(kLanguage));
    ApplyLanguage({&f.form}, lang.get());

    EXPECT_EQ(f.form.windowTitle(), U("Тестовая форма"));
    EXPECT_EQ(f.okBtn->text(), U("Да"));
    EXPECT_EQ(f.okBtn->toolTip(), U("Закрыть окно"));
    EXPECT_EQ(f.infoLbl->text(), U("Сведения"));
    EXPECT_EQ(f.infoLbl->toolTip(), "");   // empty hint: layout kept
    EXPECT_EQ(f.nameEd->text(), "typed");   // an edit has no caption
    EXPECT_EQ(f.nameEd->toolTip(), U("Имя файла"));
    EXPECT_EQ(f.fileMenu->title(), U("&Файл"));
    EXPECT_EQ(f.fileMenu->menuAction()->text(), U("&Файл"));
    EXPECT_EQ(f.new1->text(), U("&Новый"));
    EXPECT_EQ(f.new1->toolTip(), U("Новый документ"));
    EXPECT_EQ(f.new1->statusTip(), U("Новый документ"));
    // fsdef keeps line 0, an empty value empties line 1, no line is added.
    EXPECT_EQ(f.memo->toPlainText(), U("line one\n\nстрока три\n"));
    EXPECT_EQ(f.richMemo->toPlainText(), U("alpha\nбета"));
    EXPECT_EQ(f.kindGrp->title(), U("Вид"));
    EXPECT_EQ(f.radios[0]->text(), U("Страницы"));
    EXPECT_EQ(f.radios[1]->text(), "FTP");
    EXPECT_EQ(f.radios[2]->text(), "CGI");
    EXPECT_EQ(f.kindGrp->findChildren<QRadioButton *>().size(), 4);   // nothing added
    EXPECT_EQ(f.kindGrp->findChild<QGroupBox *>()->findChild<QRadioButton *>()->text(), "inner radio");
    EXPECT_EQ(f.modeGroup->buttons()[0]->text(), "Text");
    EXPECT_EQ(f.modeGroup->buttons()[1]->text(), U("Двоичный"));
    EXPECT_EQ(f.typeBox->count(), 2);
    EXPECT_EQ(f.typeBox->itemText(0), "Page");
    EXPECT_EQ(f.typeBox->itemText(1), U("Рисунок"));
    EXPECT_EQ(f.fileTree->columnCount(), 2);
    EXPECT_EQ(f.fileTree->headerItem()->text(0), U("Имя"));
    EXPECT_EQ(f.fileTree->headerItem()->text(1), "Size");
    EXPECT_EQ(f.grid->horizontalHeaderItem(0)->text(), "Col A");
    EXPECT_EQ(f.grid->horizontalHeaderItem(1)->text(), U("Колонка Б"));
    EXPECT_EQ(f.viewModel->headerData(0, Qt::Horizontal).toString(), U("Ключ"));
    EXPECT_EQ(f.pages->tabText(0), U("Первая"));
    EXPECT_EQ(f.dock->windowTitle(), U("Сообщения"));
    // A dialog parented to the form is a form of its own.
    EXPECT_EQ(f.dialogOk->text(), "Dialog OK");
    ApplyLanguage({f.childDialog}, lang.get());
    EXPECT_EQ(f.dialogOk->text(), U("Диалог OK"));
}

TEST(LangApply, ApplyingTwiceGivesTheSameTexts) {
    TestForm f;
    auto lang = IniFile::FromText(U(kLanguage));
    ApplyLanguage({&f.form}, lang.get());
    const QStringList once = f.texts();
    ApplyLanguage({&f.form}, lang.get());
    EXPECT_EQ(f.texts(), once);
}

TEST(LangApply, NothingToApplyChangesNothing) {
    TestForm f;
    const QStringList before = f.texts();
    auto emptySection = IniFile::FromText("[TestForm]\n[Other]\nTestForm.OkBtn.Caption=x\n");
    ApplyLanguage({&f.form}, emptySection.get());
    EXPECT_EQ(f.texts(), before);
    // Empty values everywhere keep the layout, lines included only when "fsdef".
    auto empties = IniFile::FromText("[TestForm]\nTestForm.Caption=\nTestForm.OkBtn.Caption=\n"
                                     "TestForm.TypeBox.items[0]=\nTestForm.FileTree.Columns[0].Caption=\n");
    ApplyLanguage({&f.form}, empties.get());
    EXPECT_EQ(f.texts(), before);
    ApplyLanguage({nullptr, &f.form}, nullptr);
    EXPECT_EQ(f.texts(), before);
    auto lang = IniFile::FromText(U(kLanguage));
    ApplyLanguage({nullptr, &f.form, nullptr}, lang.get());   // null entries are skipped
    EXPECT_EQ(f.okBtn->text(), U("Да"));
}

TEST(LangApply, MemoLinesAreNeverAdded) {
    QWidget form;
    form.setObjectName("F");
    auto *empty = make<QPlainTextEdit>(&form, "Empty");
    auto *oneLine = make<QPlainTextEdit>(&form, "One");
    oneLine->setPlainText("single");
    auto lang = IniFile::FromText("[F]\nF.Empty.lines[0]=added?\nF.One.lines[0]=\nF.One.lines[1]=second\n");
    ApplyLanguage({&form}, lang.get());
    EXPECT_EQ(empty->toPlainText(), "");
    EXPECT_EQ(oneLine->toPlainText(), "");
}

// A hint is plain text: one that names a tag shows the tag on its tool tip
// (Qt would take it for markup), and the status line, which shows every
// text as it is, gets it unchanged.
TEST(LangApply, HintsThatNameTagsShowThemAsWritten) {
    QWidget form;
    form.setObjectName("F");
    auto *button = make<QPushButton>(&form, "Btn");
    auto *action = new QAction("act", &form);
    action->setObjectName("Act");
    auto *plain = make<QPushButton>(&form, "Plain");
    auto lang = IniFile::FromText(U("[F]\nF.Btn.Hint=Заключить выделение в <DIV>\nF.Act.Hint=<HR> и &nbsp;\n"
                                    "F.Plain.Hint=Закрыть окно\n"));
    ApplyLanguage({&form}, lang.get());
    EXPECT_EQ(testsupport::ShownToolTip(button->toolTip()), U("Заключить выделение в <DIV>"));
    EXPECT_EQ(testsupport::ShownToolTip(action->toolTip()), U("<HR> и &nbsp;"));
    EXPECT_EQ(action->statusTip(), U("<HR> и &nbsp;"));
    EXPECT_EQ(plain->toolTip(), U("Закрыть окно"));
    // Applied again, the same texts.
    ApplyLanguage({&form}, lang.get());
    EXPECT_EQ(testsupport::ShownToolTip(button->toolTip()), U("Заключить выделение в <DIV>"));
}

TEST(LangApply, SetStrPropByNameSetsKnownTextsOnly) {
    QWidget form;
    auto *edit = make<QLineEdit>(&form, "Ed");
    auto *button = make<QPushButton>(&form, "Btn");
    button->setText("old");
    auto *action = new QAction("act", &form);

    SetStrPropByName(button, "Caption", "new");
    EXPECT_EQ(button->text(), "new");
    SetStrPropByName(button, "caption", "");   // empty: nothing
    EXPECT_EQ(button->text(), "new");
    SetStrPropByName(button, "HINT", "tip");   // any case
    EXPECT_EQ(button->toolTip(), "tip");
    SetStrPropByName(action, "Hint", "status");
    EXPECT_EQ(action->statusTip(), "status");
    SetStrPropByName(&form, "Caption", "window");
    EXPECT_EQ(form.windowTitle(), "window");

    // No caption on an edit, and no property is invented.
    edit->setText("keep");
    SetStrPropByName(edit, "Caption", "x");
    SetStrPropByName(edit, "NoSuchProperty", "x");
    EXPECT_EQ(edit->text(), "keep");
    EXPECT_TRUE(edit->dynamicPropertyNames().isEmpty());
    EXPECT_FALSE(edit->property("NoSuchProperty").isValid());
    // Other string properties by their names.
    SetStrPropByName(edit, "placeholderText", "type here");
    EXPECT_EQ(edit->placeholderText(), "type here");
    SetStrPropByName(edit, "maxLength", "3");   // not a string property
    EXPECT_EQ(edit->maxLength(), 32767);
    SetStrPropByName(nullptr, "Caption", "x");   // no component: nothing
}

// A memo-line value holding a line break replaces one line only (up to the
// break), so the line count stays and applying again changes nothing.
TEST(LangApply, MemoLineValueWithALineBreakStaysOneLine) {
    // A CR already ends the INI line, so its value is read up to it; the
    // other breaks stay in the value and are cut when it is applied.
    const struct {
        const char *name;
        QString value;
        QString stored;
    } cases[] = {
        {"CR", U("первая\rвторая"), U("первая")},
        {"trailing CR", U("первая\r"), U("первая")},
        {"line separator", U("первая") + QChar(QChar::LineSeparator) + U("вторая"),
         U("первая") + QChar(QChar::LineSeparator) + U("вторая")},
        {"paragraph separator", U("первая") + QChar(QChar::ParagraphSeparator) + U("вторая"),
         U("первая") + QChar(QChar::ParagraphSeparator) + U("вторая")},
        {"frame mark", U("первая") + QChar(0xFDD0) + U("вторая"), U("первая") + QChar(0xFDD0) + U("вторая")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget form;
        form.setObjectName("F");
        new QVBoxLayout(&form);
        auto *plain = make<QPlainTextEdit>(&form, "Plain");
        plain->setPlainText("a\nb\nc");
        auto *rich = make<QTextEdit>(&form, "Rich");
        rich->setPlainText("a\nb\nc");
        auto lang = IniFile::FromText("[F]\nF.Plain.lines[0]=" + c.value + "\nF.Rich.lines[1]=" + c.value + "\n");
        ASSERT_EQ(lang->ReadString("F", "F.Plain.lines[0]", ""), c.stored);

        ApplyLanguage({&form}, lang.get());
        EXPECT_EQ(plain->toPlainText(), U("первая\nb\nc"));
        EXPECT_EQ(rich->toPlainText(), U("a\nпервая\nc"));
        ApplyLanguage({&form}, lang.get());
        EXPECT_EQ(plain->toPlainText(), U("первая\nb\nc"));
        EXPECT_EQ(rich->toPlainText(), U("a\nпервая\nc"));
    }
}

// The language file's lines end at CR LF, CR or LF, whichever the file uses.
TEST(IniLang, LanguageFileLinesEndAtCrLfCrOrLf) {
    ASSERT_TRUE(
        WriteBytes(languagePath("ends.loc"),
                   U("[F]\rF.M.lines[0]=one\rF.M.lines[1]=two\r\nF.M.lines[2]=three\nF.Caption=Окно\r").toUtf8()));
    std::unique_ptr<IniFile> lang = OpenLanguageFile("ends.loc");
    ASSERT_NE(lang, nullptr);
    EXPECT_EQ(lang->ReadString("F", "F.M.lines[0]", "fsdef"), "one");
    EXPECT_EQ(lang->ReadString("F", "F.M.lines[1]", "fsdef"), "two");
    EXPECT_EQ(lang->ReadString("F", "F.M.lines[2]", "fsdef"), "three");
    EXPECT_EQ(lang->ReadString("F", "F.Caption", ""), U("Окно"));

    QWidget form;
    form.setObjectName("F");
    auto *memo = make<QPlainTextEdit>(&form, "M");
    memo->setPlainText("1\n2\n3\n4");
    ApplyLanguage({&form}, lang.get());
    ApplyLanguage({&form}, lang.get());
    EXPECT_EQ(memo->toPlainText(), "one\ntwo\nthree\n4");
    EXPECT_EQ(form.windowTitle(), U("Окно"));
}

TEST(LangApply, ToolBarCaptionIsItsTitle) {
    QWidget form;
    form.setObjectName("F");
    auto *bar = new QToolBar("File", &form);
    bar->setObjectName("FileTB");
    auto lang = IniFile::FromText(U("[F]\nF.FileTB.Caption=Файл\n"));
    ApplyLanguage({&form}, lang.get());
    EXPECT_EQ(bar->windowTitle(), U("Файл"));
}

// A text that is no caption comes from its own section; without the file,
// an entry or a value, the code's text stays.
TEST(IniLang, LangTextReadsItsSectionOrKeepsTheCodesText) {
    LangIni.reset();
    EXPECT_EQ(LangText("Texts", "OpenFile", "Open file"), "Open file");
    LangIni = IniFile::FromText(U("[Texts]\nTexts.OpenFile=Открыть файл\nTexts.Empty=\n"
                                  "[Other]\nTexts.OpenProject=Открыть проект\n"));
    EXPECT_EQ(LangText("Texts", "OpenFile", "Open file"), U("Открыть файл"));
    EXPECT_EQ(LangText("Texts", "Empty", "Empty"), "Empty");
    // The key names its own section: an entry in another section is not it.
    EXPECT_EQ(LangText("Texts", "OpenProject", "Open project"), "Open project");
    LangIni.reset();
}

// A list of values that the file renames: choosing by value or by the shown
// name selects the item, whichever runs first, and reading gives the value
// back; a typed text that names no item stays as typed.
TEST(LangApply, ValueBoxesShowTheFilesNamesAndKeepTheirValues) {
    auto lang = IniFile::FromText(U("[F]\nF.Box.items[1]=Русский\n"));
    for (bool applyFirst : {false, true}) {
        SCOPED_TRACE(applyFirst);
        QWidget form;
        form.setObjectName("F");
        auto *box = make<QComboBox>(&form, "Box");
        box->setEditable(true);
        AddValueItems(box, {"English", "Russian"});
        if (applyFirst) ApplyLanguage({&form}, lang.get());
        SetBoxValue(box, "Russian");
        if (!applyFirst) ApplyLanguage({&form}, lang.get());
        EXPECT_EQ(box->currentText(), U("Русский"));
        EXPECT_EQ(BoxValue(box), "Russian");
        // The shown name chooses the item too, as does the value in another case.
        SetBoxValue(box, "english");
        EXPECT_EQ(box->currentText(), "English");
        SetBoxValue(box, U("Русский"));
        EXPECT_EQ(box->currentIndex(), 1);
        EXPECT_EQ(BoxValue(box), "Russian");
        SetBoxValue(box, "Esperanto");
        EXPECT_EQ(box->currentText(), "Esperanto");
        EXPECT_EQ(BoxValue(box), "Esperanto");
        box->setEditText(U("русский"));
        EXPECT_EQ(BoxValue(box), "Russian");
    }
}
