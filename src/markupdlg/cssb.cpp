// The style builder.
#include "markupdlg/cssb.h"
#include "mainwin/DialogHost.h"
#include "mainwin/srcview.h"
#include "model/znPclasses.h"
#include "platform/Codec.h"
#include "platform/FileIO.h"
#include "platform/Prompt.h"
#include "markupdlg/copy_core.h"
#include "projectdlg/formkit.h"
#include "utilities/IniLang.h"
#include "utilities/ui/LangApply.h"
#include "projectdlg/offerfile.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {
const QStringList &Elements() {
    static const QStringList list =
        QStringLiteral(
            "A ABBR ACRONYM ADDRESS APPLET AREA B BASEFONT BIG BLOCKQUOTE BODY BR BUTTON CAPTION CENTER CITE CODE COL "
            "COLGROUP DD DEL DFN DIR DIV DL DT EM FIELDSET FONT FORM FRAME FRAMESET H1 H2 H3 H4 H5 H6 HR I IFRAME IMG "
            "INPUT INS ISINDEX KBD LABEL LEGEND LI LINK MAP MENU OBJECT OL OPTGROUP OPTION P PARAM PRE Q S SAMP SELECT "
            "SMALL SPAN STRIKE STRONG STYLE SUB SUP TABLE TBODY TD TEXTAREA TFOOT TH THEAD TITLE TR TT U UL VAR")
            .split(QLatin1Char(' '));
    return list;
}

QComboBox *List(QWidget *parent, const QString &name, const QStringList &items, bool editable) {
    auto *b = Named(new QComboBox(parent), name);
    b->setEditable(editable);
    b->addItems(items);
    return b;
}

// One "tick box, number, unit" row of the property page; the number ticks
// its box whenever it moves off its start value.
struct LengthRow {
    QCheckBox *chk;
    QSpinBox *spn;
    QComboBox *unit;
};
LengthRow MakeLength(QWidget *parent, QGridLayout *grid, int row, const QString &name, const QString &caption, int max,
                     int value, const QStringList &units, int unit) {
    LengthRow r{Named(new QCheckBox(caption, parent), name + QStringLiteral("Chk")),
                Named(new QSpinBox(parent), name + QStringLiteral("Spn")),
                List(parent, name + QStringLiteral("T"), units, true)};
    r.spn->setRange(0, max);
    r.spn->setValue(value);
    r.unit->setCurrentIndex(unit);
    QObject::connect(r.spn, &QSpinBox::valueChanged, r.chk, [chk = r.chk, value](int v) {
        if (v != value) chk->setChecked(true);
    });
    grid->addWidget(r.chk, row, 0);
    grid->addWidget(r.spn, row, 1);
    grid->addWidget(r.unit, row, 2);
    return r;
}

TCssLength Length(const QCheckBox *chk, const QSpinBox *spn, const QComboBox *unit) {
    return {chk->isChecked(), spn->value(), unit->currentText()};
}

// A drop-down whose choice ticks its box (index 0 or nothing unticks it).
void TickByIndex(QComboBox *box, QCheckBox *chk) {
    QObject::connect(box, &QComboBox::currentIndexChanged, chk, [chk](int i) { chk->setChecked(i > 0); });
}
}   // namespace

TCSSBForm::TCSSBForm(IDialogHost *host) : QDialog(HostWindow(host)), host_(host) {
    setObjectName(QStringLiteral("CSSBForm"));
    setWindowTitle(QStringLiteral("Style Builder"));
    setModal(true);
    Pages = new QStackedWidget(this);

    // Page "WhatMake"
    WhatMake = ChoicePage(this, QStringLiteral("Выберите, что будем делать"),
                          {QStringLiteral("Создать встроенную (inline) таблицу стилей"),
                           QStringLiteral("Создать таблицу стилей для документа"),
                           QStringLiteral("Подключить внешний файл CSS")},
                          WhatGroup);

    // Page "Inline": the properties
    Inline = Named(new QWidget, QStringLiteral("Inline"));
    const QStringList ems = {QStringLiteral("em"), QStringLiteral("pt"), QStringLiteral("px"), QStringLiteral("%")};
    const QStringList tracks = {QStringLiteral("em"), QStringLiteral("pt"), QStringLiteral("px")};
    auto *elemGrp = Named(new QGroupBox(QStringLiteral("Элемент"), Inline), QStringLiteral("ElemGrp"));
    TagChk = Named(new QCheckBox(QStringLiteral("С тегом"), elemGrp), QStringLiteral("TagChk"));
    TagBox = List(elemGrp, QStringLiteral("TagBox"), Elements(), true);
    TagBox->setCurrentIndex(-1);
    BlockLevel = Named(new QCheckBox(QStringLiteral("Блок"), elemGrp), QStringLiteral("BlockLevel"));
    BlockLevel->setChecked(true);
    auto *elemLay = new QHBoxLayout(elemGrp);
    elemLay->addWidget(TagChk);
    elemLay->addWidget(TagBox, 1);
    elemLay->addWidget(BlockLevel);

    TextGrp = Named(new QGroupBox(QStringLiteral("Текст"), Inline), QStringLiteral("TextGrp"));
    QGroupBox *textGrp = TextGrp;
    auto *textLay = new QGridLayout(textGrp);
    AlignChk = Named(new QCheckBox(QStringLiteral("Выравнивание"), textGrp), QStringLiteral("AlignChk"));
    AlignBox = List(textGrp, QStringLiteral("AlignBox"),
                    {QStringLiteral("По умолчанию"), QStringLiteral("Влево"), QStringLiteral("Вправо"),
                     QStringLiteral("По центру"), QStringLiteral("Равномерно")},
                    false);
    AlignBox->setCurrentIndex(-1);
    textLay->addWidget(AlignChk, 0, 0);
    textLay->addWidget(AlignBox, 0, 1, 1, 2);
    IndentChk = Named(new QCheckBox(QStringLiteral("1-я строка"), textGrp), QStringLiteral("IndentChk"));
    IndentBox = List(textGrp, QStringLiteral("IndentBox"),
                     {QStringLiteral("Без смещ."), QStringLiteral("Отступ"), QStringLiteral("Выступ")}, false);
    IndentBox->setCurrentIndex(-1);
    textLay->addWidget(IndentChk, 1, 0);
    textLay->addWidget(IndentBox, 1, 1, 1, 2);
    IndentSpn = Named(new QSpinBox(textGrp), QStringLiteral("IndentSpn"));
    IndentSpn->setRange(0, 999);
    IndentT = List(textGrp, QStringLiteral("IndentT"), ems, true);
    textLay->addWidget(IndentSpn, 2, 1);
    textLay->addWidget(IndentT, 2, 2);
    const LengthRow chars = MakeLength(textGrp, textLay, 3, QStringLiteral("CharTrack"),
                                       QStringLiteral("Трекинг меж. символами"), 999, 0, tracks, 1);
    const LengthRow words = MakeLength(textGrp, textLay, 4, QStringLiteral("WordTrack"),
                                       QStringLiteral("Трекинг меж. словами"), 999, 0, tracks, 1);
    std::tie(CharTrackChk, CharTrackSpn, CharTrackT) = std::tuple(chars.chk, chars.spn, chars.unit);
    std::tie(WordTrackChk, WordTrackSpn, WordTrackT) = std::tuple(words.chk, words.spn, words.unit);
    FontChk = Named(new QCheckBox(QStringLiteral("Гарнитура"), textGrp), QStringLiteral("FontChk"));
    QStringList families = QFontDatabase::families();
    families.sort();
    FontBox = List(textGrp, QStringLiteral("FontBox"), families, true);
    FontBox->setCurrentIndex(-1);
    FontBox->setEditText(QString());
    textLay->addWidget(FontChk, 5, 0);
    textLay->addWidget(FontBox, 5, 1, 1, 2);
    auto check = [](QWidget *p, const char *name, const QString &caption) {
        return Named(new QCheckBox(caption, p), QString::fromLatin1(name));
    };
    ItalicCheck = check(textGrp, "ItalicCheck", QStringLiteral("Наклонный"));
    BoldCheck = check(textGrp, "BoldCheck", QStringLiteral("Полужирный"));
    BlinkChk = check(textGrp, "BlinkChk", QStringLiteral("Мерцающий"));
    UndCheck = check(textGrp, "UndCheck", QStringLiteral("Подчеркнутый"));
    OverChk = check(textGrp, "OverChk", QStringLiteral("Черта сверху"));
    StrCheck = check(textGrp, "StrCheck", QStringLiteral("Зачеркнутый"));
    int cell = 0;
    for (QCheckBox *c : {ItalicCheck, BoldCheck, BlinkChk, UndCheck, OverChk, StrCheck}) {
        textLay->addWidget(c, 6 + cell / 3, cell % 3);
        ++cell;
    }

    auto *colorGrp = Named(new QGroupBox(QStringLiteral("Цвет"), Inline), QStringLiteral("ColorGrp"));
    auto *colorLay = new QGridLayout(colorGrp);
    ColorEd = Named(new QLineEdit(colorGrp), QStringLiteral("ColorEd"));
    BgColorEd = Named(new QLineEdit(colorGrp), QStringLiteral("BgColorEd"));
    ColorBtn = Named(new QPushButton(QStringLiteral("..."), colorGrp), QStringLiteral("ColorBtn"));
    BgColorBtn = Named(new QPushButton(QStringLiteral("..."), colorGrp), QStringLiteral("BgColorBtn"));
    ColorBtn->setFixedWidth(32);
    BgColorBtn->setFixedWidth(32);
    colorLay->setColumnStretch(1, 1);
    colorLay->addWidget(Named(new QLabel(QStringLiteral("Передний план"), colorGrp), QStringLiteral("ColorLbl")), 0, 0);
    colorLay->addWidget(ColorEd, 0, 1);
    colorLay->addWidget(ColorBtn, 0, 2);
    colorLay->addWidget(Named(new QLabel(QStringLiteral("Задний план (фон)"), colorGrp), QStringLiteral("BgColorLbl")),
                        1, 0);
    colorLay->addWidget(BgColorEd, 1, 1);
    colorLay->addWidget(BgColorBtn, 1, 2);

    BlockGrp = Named(new QGroupBox(QStringLiteral("Размер и положение"), Inline), QStringLiteral("BlockGrp"));
    auto *blockLay = new QGridLayout(BlockGrp);
    const QStringList pxs = {QStringLiteral("em"), QStringLiteral("pt"), QStringLiteral("px"), QStringLiteral("%")};
    const LengthRow l =
        MakeLength(BlockGrp, blockLay, 0, QStringLiteral("Left"), QStringLiteral("Отступ слева"), 9999, 1, pxs, 2);
    const LengthRow t =
        MakeLength(BlockGrp, blockLay, 1, QStringLiteral("Top"), QStringLiteral("Отступ сверху"), 9999, 1, pxs, 2);
    const LengthRow w =
        MakeLength(BlockGrp, blockLay, 2, QStringLiteral("Width"), QStringLiteral("Ширина"), 9999, 0, pxs, 2);
    const LengthRow h =
        MakeLength(BlockGrp, blockLay, 3, QStringLiteral("Height"), QStringLiteral("Высота"), 9999, 0, pxs, 2);
    std::tie(LeftChk, LeftSpn, LeftT) = std::tuple(l.chk, l.spn, l.unit);
    std::tie(TopChk, TopSpn, TopT) = std::tuple(t.chk, t.spn, t.unit);
    std::tie(WidthChk, WidthSpn, WidthT) = std::tuple(w.chk, w.spn, w.unit);
    std::tie(HeightChk, HeightSpn, HeightT) = std::tuple(h.chk, h.spn, h.unit);

    auto *otherGrp = Named(new QGroupBox(QStringLiteral("Прочее"), Inline), QStringLiteral("OtherGrp"));
    auto *otherLay = new QGridLayout(otherGrp);
    const LengthRow pl =
        MakeLength(otherGrp, otherLay, 0, QStringLiteral("PadLeft"), QStringLiteral("Левое поле"), 999, 0, ems, 0);
    const LengthRow pr =
        MakeLength(otherGrp, otherLay, 1, QStringLiteral("PadRight"), QStringLiteral("Правое поле"), 999, 0, ems, 0);
    const LengthRow pt =
        MakeLength(otherGrp, otherLay, 2, QStringLiteral("PadTop"), QStringLiteral("Верхнее поле"), 999, 0, ems, 0);
    const LengthRow pb =
        MakeLength(otherGrp, otherLay, 3, QStringLiteral("PadBtn"), QStringLiteral("Нижнее поле"), 999, 0, ems, 0);
    std::tie(PadLeftChk, PadLeftSpn, PadLeftT) = std::tuple(pl.chk, pl.spn, pl.unit);
    std::tie(PadRightChk, PadRightSpn, PadRightT) = std::tuple(pr.chk, pr.spn, pr.unit);
    std::tie(PadTopChk, PadTopSpn, PadTopT) = std::tuple(pt.chk, pt.spn, pt.unit);
    std::tie(PadBtnChk, PadBtnSpn, PadBtnT) = std::tuple(pb.chk, pb.spn, pb.unit);
    BorderChk = check(otherGrp, "BorderChk", QStringLiteral("Рамка"));
    BorderBox =
        List(otherGrp, QStringLiteral("BorderBox"),
             {QStringLiteral("Без рамки"), QStringLiteral("Обычная одинарная"), QStringLiteral("Обычная двойная"),
              QStringLiteral("Пунктирная"), QStringLiteral("Точечная"), QStringLiteral("Рельефная (вогнутая)"),
              QStringLiteral("Рельефная (выпуклая)"), QStringLiteral("Рельефная (объемная)")},
             false);
    BorderBox->setCurrentIndex(-1);
    AbsoluteChk = check(otherGrp, "AbsoluteChk", QStringLiteral("Позиционирование"));
    PositionBox = List(otherGrp, QStringLiteral("PositionBox"),
                       {QStringLiteral("Абсолютное"), QStringLiteral("Относительное"), QStringLiteral("Стандартное"),
                        QStringLiteral("Фиксированное")},
                       false);
    PositionBox->setCurrentIndex(-1);
    UnvisChk = check(otherGrp, "UnvisChk", QStringLiteral("Невидимый"));
    opacityChk = check(otherGrp, "opacityChk", QStringLiteral("Полупрозрачный"));
    otherLay->addWidget(BorderChk, 4, 0);
    otherLay->addWidget(BorderBox, 4, 1, 1, 2);
    otherLay->addWidget(AbsoluteChk, 5, 0);
    otherLay->addWidget(PositionBox, 5, 1, 1, 2);
    otherLay->addWidget(UnvisChk, 6, 0);
    otherLay->addWidget(opacityChk, 6, 1, 1, 2);

    auto *inlineLay = new QGridLayout(Inline);
    inlineLay->addWidget(elemGrp, 0, 0, 1, 2);
    inlineLay->addWidget(textGrp, 1, 0, 2, 1);
    inlineLay->addWidget(colorGrp, 1, 1);
    inlineLay->addWidget(BlockGrp, 2, 1);
    inlineLay->addWidget(otherGrp, 3, 0, 1, 2);

    // Page "DocLevel"
    DocLevel = Named(new QWidget, QStringLiteral("DocLevel"));
    auto *forGrp = Named(new QGroupBox(QStringLiteral("Стиль для: "), DocLevel), QStringLiteral("ForGrp"));
    ElChk = check(forGrp, "ElChk", QStringLiteral("Элемента"));
    ElBox = List(forGrp, QStringLiteral("ElBox"), Elements(), true);
    ClassChk = Named(new QRadioButton(QStringLiteral("Класса"), forGrp), QStringLiteral("ClassChk"));
    IDChk = Named(new QRadioButton(QStringLiteral("Селектора"), forGrp), QStringLiteral("IDChk"));
    ClassEd = Named(new QLineEdit(forGrp), QStringLiteral("ClassEd"));
    IDEd = Named(new QLineEdit(forGrp), QStringLiteral("IDEd"));
    AddBtn = Named(new QPushButton(QStringLiteral("Определить"), forGrp), QStringLiteral("AddBtn"));
    ClearBtn = Named(new QPushButton(QStringLiteral("Сброс"), forGrp), QStringLiteral("ClearBtn"));
    auto *forLay = new QGridLayout(forGrp);
    forLay->addWidget(ElChk, 0, 0);
    forLay->addWidget(ElBox, 0, 1);
    forLay->addWidget(ClassChk, 1, 0);
    forLay->addWidget(ClassEd, 1, 1);
    forLay->addWidget(IDChk, 2, 0);
    forLay->addWidget(IDEd, 2, 1);
    forLay->addWidget(AddBtn, 3, 0);
    forLay->addWidget(ClearBtn, 3, 1, Qt::AlignLeft);
    Memo1 = Named(new QPlainTextEdit(DocLevel), QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    ToStyleChk = check(DocLevel, "ToStyleChk", QStringLiteral("Вложить в контейнер STYLE"));
    auto *docLay = new QVBoxLayout(DocLevel);
    docLay->addWidget(forGrp);
    docLay->addWidget(Memo1, 1);
    docLay->addWidget(ToStyleChk);

    // Page "FromFile"
    FromFile = Named(new QWidget, QStringLiteral("FromFile"));
    CSSFileEd = Named(new QLineEdit(FromFile), QStringLiteral("CSSFileEd"));
    BrowseBtn = Named(new QPushButton(QStringLiteral("..."), FromFile), QStringLiteral("BrowseBtn"));
    ImportChk = check(FromFile, "ImportChk", QStringLiteral("Включить при помощи директивы @import"));
    CopyChk = check(FromFile, "CopyChk", QStringLiteral("Копировать файл"));
    CopyChk->setChecked(true);
    ViewSrcBtn =
        Named(new QPushButton(QStringLiteral("Просмотреть источник..."), FromFile), QStringLiteral("ViewSrcBtn"));
    auto *fileLay = new QGridLayout(FromFile);
    fileLay->addWidget(CSSFileEd, 0, 0);
    fileLay->addWidget(BrowseBtn, 0, 1);
    fileLay->addWidget(ImportChk, 1, 0, 1, 2);
    fileLay->addWidget(CopyChk, 2, 0, 1, 2);
    fileLay->addWidget(ViewSrcBtn, 3, 0, Qt::AlignLeft);
    fileLay->setRowStretch(4, 1);

    for (QWidget *p : {WhatMake, Inline, DocLevel, FromFile}) Pages->addWidget(p);
    Pages->setCurrentIndex(0);

    CancelBtn = Named(new QPushButton(QStringLiteral("&Отмена"), this), QStringLiteral("CancelBtn"));
    HelpBtn = Named(new QPushButton(QStringLiteral("&Справка"), this), QStringLiteral("HelpBtn"));
    BackBtn = Named(new QPushButton(QStringLiteral("< &Назад"), this), QStringLiteral("BackBtn"));
    NextBtn = Named(new QPushButton(QStringLiteral("&Далее >"), this), QStringLiteral("NextBtn"));
    PreviewBtn = Named(new QPushButton(QStringLiteral("&Просмотр"), this), QStringLiteral("PreviewBtn"));
    BackBtn->setEnabled(false);
    PreviewBtn->setEnabled(false);
    NextBtn->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(PreviewBtn);
    buttons->addStretch();
    for (QPushButton *b : {BackBtn, NextBtn, CancelBtn, HelpBtn}) buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Pages, 1);
    layout->addLayout(buttons);

    // Automatic ticking
    TickByIndex(AlignBox, AlignChk);
    TickByIndex(IndentBox, IndentChk);
    TickByIndex(BorderBox, BorderChk);
    connect(IndentSpn, &QSpinBox::valueChanged, IndentChk, [this](int v) {
        if (v != 0) IndentChk->setChecked(true);
    });
    connect(PositionBox, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i != 2) AbsoluteChk->setChecked(true);
    });
    connect(FontBox, &QComboBox::editTextChanged, this, [this](const QString &text) {
        if (!text.isEmpty()) FontChk->setChecked(true);
    });
    connect(BlockLevel, &QCheckBox::toggled, this, [this](bool on) {
        for (QWidget *w :
             {static_cast<QWidget *>(BlockGrp), static_cast<QWidget *>(AlignChk), static_cast<QWidget *>(IndentChk)})
            w->setEnabled(on);
    });
    for (const auto &pair : {std::pair{ColorBtn, ColorEd}, std::pair{BgColorBtn, BgColorEd}})
        connect(pair.first, &QPushButton::clicked, this, [edit = pair.second] {
            QColor color(edit->text().startsWith(QLatin1Char('#')) ? edit->text() : QLatin1Char('#') + edit->text());
            if (!color.isValid()) color = Qt::black;
            if (Prompt().ChooseColor(color)) edit->setText(color.name().toUpper());
        });

    connect(NextBtn, &QPushButton::clicked, this, &TCSSBForm::NextClick);
    connect(BackBtn, &QPushButton::clicked, this, &TCSSBForm::BackClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    ConnectHelp(HelpBtn, [] { return 45; });
    connect(PreviewBtn, &QPushButton::clicked, this, &TCSSBForm::PreviewClick);
    connect(AddBtn, &QPushButton::clicked, this, &TCSSBForm::DefineClick);
    connect(ClearBtn, &QPushButton::clicked, this, &TCSSBForm::DefineClick);
    connect(BrowseBtn, &QPushButton::clicked, this, &TCSSBForm::BrowseClick);
    connect(ViewSrcBtn, &QPushButton::clicked, this,
            [this] { ShowFileInSourceViewer(parentWidget(), CSSFileEd->text()); });
}

void TCSSBForm::showEvent(QShowEvent *event) {
    // The window title in the language file's words, as every dialog's.
    if (LangIni) ApplyLanguage({this}, LangIni.get());
    if (CloseWhenBuilt) {
        Pages->setCurrentWidget(Inline);
        NextBtn->setText(QStringLiteral("&Готово"));
        BackBtn->setEnabled(false);
    } else {
        const bool projectItem = host_ && host_->DocumentItem();
        CopyChk->setVisible(!projectItem);
        ViewSrcBtn->setVisible(!projectItem);
    }
    QDialog::showEvent(event);
}

void TCSSBForm::SetElement(const QString &tag, bool block) {
    TagBox->setEditText(tag);
    BlockLevel->setChecked(block);
    TagChk->setEnabled(false);
    TagBox->setEnabled(false);
    BlockLevel->setEnabled(false);
}

TCssDeclInput TCSSBForm::DeclInput() const {
    TCssDeclInput in;
    in.BlockLevel = BlockLevel->isChecked();
    in.Left = Length(LeftChk, LeftSpn, LeftT);
    in.Top = Length(TopChk, TopSpn, TopT);
    in.Width = Length(WidthChk, WidthSpn, WidthT);
    in.Height = Length(HeightChk, HeightSpn, HeightT);
    in.Absolute = AbsoluteChk->isChecked();
    in.Position = PositionBox->currentIndex();
    in.AlignOn = AlignChk->isChecked() && AlignChk->isEnabled();
    in.Align = AlignBox->currentIndex();
    in.IndentOn = IndentChk->isChecked() && IndentChk->isEnabled();
    in.IndentKind = IndentBox->currentIndex();
    in.Indent = {true, IndentSpn->value(), IndentT->currentText()};
    in.CharTrack = Length(CharTrackChk, CharTrackSpn, CharTrackT);
    in.WordTrack = Length(WordTrackChk, WordTrackSpn, WordTrackT);
    in.Invisible = UnvisChk->isChecked();
    in.HalfOpaque = opacityChk->isChecked();
    in.PadLeft = Length(PadLeftChk, PadLeftSpn, PadLeftT);
    in.PadRight = Length(PadRightChk, PadRightSpn, PadRightT);
    in.PadTop = Length(PadTopChk, PadTopSpn, PadTopT);
    in.PadBottom = Length(PadBtnChk, PadBtnSpn, PadBtnT);
    in.BorderOn = BorderChk->isChecked();
    in.Border = BorderBox->currentIndex();
    in.BgColor = BgColorEd->text();
    in.Color = ColorEd->text();
    in.FontOn = FontChk->isChecked();
    in.Font = FontBox->currentText();
    in.Italic = ItalicCheck->isChecked();
    in.Bold = BoldCheck->isChecked();
    in.Strike = StrCheck->isChecked();
    in.Underline = UndCheck->isChecked();
    in.Overline = OverChk->isChecked();
    in.Blink = BlinkChk->isChecked();
    return in;
}

QString TCSSBForm::BuildDeclarations() const { return ::BuildDeclarations(DeclInput()); }

void TCSSBForm::NextClick() {
    if (Pages->currentWidget() == WhatMake) {
        Pages->setCurrentIndex(WhatGroup->checkedId() + 1);
        DocLevelMode = Pages->currentWidget() == DocLevel;
        SetWizardStep(NextBtn, BackBtn, PreviewBtn, QStringLiteral("Готово!"), true);
        return;
    }
    Finish();
}

void TCSSBForm::BackClick() {
    Pages->setCurrentWidget(WhatMake);
    SetWizardStep(NextBtn, BackBtn, PreviewBtn, QStringLiteral("&Далее >"), false);
}

void TCSSBForm::DefineClick() {
    if (!ElChk->isChecked() && !ClassChk->isChecked() && !IDChk->isChecked() &&
        AskYesNo(QStringLiteral("Не указано ни элемента, ни класса, ни селектора.\nПрдолжить?")) != MsgResult::Yes)
        return;
    TagChk->setEnabled(false);
    TagBox->setEnabled(false);
    Pages->setCurrentWidget(Inline);
    NextBtn->setText(QStringLiteral("&Далее >"));
    BackBtn->setEnabled(false);
    PreviewBtn->setEnabled(true);
    DocLevelMode = true;
}

void TCSSBForm::Finish() {
    const bool hasDocument = host_ && host_->HasDocument();
    if (Pages->currentWidget() == Inline) {
        const QString decl = BuildDeclarations();
        if (decl.isEmpty()) {
            ShowMessage(QStringLiteral("Неверно введены параметры!"));
            return;
        }
        StyleText = decl;
        if (CloseWhenBuilt) {
            accept();
        } else if (DocLevelMode) {
            const QString rule = CssRule(ElChk->isChecked() ? ElBox->currentText() : QString(),
                                         ClassChk->isChecked() ? ClassEd->text() : QString(),
                                         IDChk->isChecked() ? IDEd->text() : QString(), decl);
            Memo1->appendPlainText(rule);
            Pages->setCurrentWidget(DocLevel);
            TagChk->setEnabled(true);
            TagBox->setEnabled(true);
            NextBtn->setText(QStringLiteral("Готово!"));
            BackBtn->setEnabled(true);
            PreviewBtn->setEnabled(false);
        } else {
            const QString tag = TagBox->currentText();
            if (TagChk->isChecked() && !tag.isEmpty()) {
                // A block element comes whole (its end tag included) before the
                // selection; only a lone start tag may be closed as empty.
                const QString open =
                    QLatin1Char('<') + tag + QStringLiteral(" STYLE=\"") + decl + QStringLiteral("\">");
                if (BlockLevel->isChecked() && host_)
                    host_->InsertTag(open + QStringLiteral("</") + tag + QLatin1Char('>'), QString(), 2, 0, true);
                else if (host_) host_->InsertTag(open, QString(), 0, 0, true);
            } else if (hasDocument) {
                host_->ReplaceSelection(decl);
            }
            accept();
        }
        return;
    }
    if (Pages->currentWidget() == DocLevel) {
        const QString rules = Memo1->toPlainText();
        if (ToStyleChk->isChecked() && host_)
            host_->InsertTag(QStringLiteral("<STYLE TYPE=\"text/css\"><!--\n") + rules + QLatin1Char('\n'),
                             QStringLiteral("--></STYLE>"), 2, 0, true);
        else if (hasDocument) host_->ReplaceSelection(rules);
        accept();
        return;
    }
    if (Pages->currentWidget() == FromFile) {
        // After an error the document stays as it was and the page stays
        // open, so the user can mend the file name or cancel.
        const QString link = BuildExternalLink(CopyChk->isChecked());
        if (link.isEmpty()) return;
        if (hasDocument) host_->ReplaceSelection(link);
        accept();
    }
}

QString TCSSBForm::BuildExternalLink(bool doCopy) {
    const QString path = CSSFileEd->text();
    QString reference = path;
    if (!CopyChk->isHidden()) {
        if (!QFileInfo(path).isFile()) {
            ShowError(QStringLiteral("Файл ") + path + QStringLiteral(" не найден!"));
            return QString();
        }
        const QString doc = host_ ? host_->DocumentFileName() : QString();
        // An unsaved document has no folder to copy to: it links the file itself.
        const bool copy = CopyChk->isChecked() && !doc.isEmpty();
        if (doCopy && copy) {
            QString target;
            if (!CopyUsable(CopyBesideDocument(
                    path, doc, target, QStringLiteral("Файл с таким именем уже существует. Перезаписать его?"))))
                return QString();
        }
        reference = copy ? QFileInfo(path).fileName() : LocalFileURL(path);
    }
    return CssFileReference(reference, ImportChk->isChecked());
}

void TCSSBForm::PreviewClick() {
    QString text;
    if (Pages->currentWidget() == Inline) text = BuildDeclarations();
    else if (Pages->currentWidget() == FromFile) text = BuildExternalLink(false);
    ShowInSourceViewer(parentWidget(), QStringLiteral("Источник - CSS Builder"), text);
}

void TCSSBForm::BrowseClick() {
    FileDialogOptions o;
    o.title = QStringLiteral("Выберите файл с таблицей стилей");
    o.filter = QStringLiteral("Файлы CSS|*.css|Все файлы|*.*");
    const QStringList files = Prompt().OpenFiles(o);
    if (files.isEmpty()) return;
    CSSFileEd->setText(files.first());
    CSSFileEd->setText(ChosenFileText(host_, this, files.first()));
}
