#pragma once
// The style builder: CSS for the active document as an inline STYLE (with
// or without its element), as a document-level sheet of rules, or as a
// reference to a style sheet file. Embedded (CloseWhenBuilt) it only builds
// a declaration list for the dialog that opened it.
#include "markupdlg/cssb_core.h"
#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class IDialogHost;

class TCSSBForm : public QDialog {
    Q_OBJECT
public:
    explicit TCSSBForm(IDialogHost *host);

    // Pages
    QStackedWidget *Pages = nullptr;
    QWidget *WhatMake = nullptr, *Inline = nullptr, *DocLevel = nullptr, *FromFile = nullptr;
    QButtonGroup *WhatGroup = nullptr;
    // Property page
    QCheckBox *TagChk = nullptr;
    QComboBox *TagBox = nullptr;
    QCheckBox *BlockLevel = nullptr;
    QCheckBox *AlignChk = nullptr;
    QComboBox *AlignBox = nullptr;
    QCheckBox *IndentChk = nullptr;
    QComboBox *IndentBox = nullptr;
    QSpinBox *IndentSpn = nullptr;
    QComboBox *IndentT = nullptr;
    QCheckBox *CharTrackChk = nullptr, *WordTrackChk = nullptr;
    QSpinBox *CharTrackSpn = nullptr, *WordTrackSpn = nullptr;
    QComboBox *CharTrackT = nullptr, *WordTrackT = nullptr;
    QCheckBox *FontChk = nullptr;
    QComboBox *FontBox = nullptr;
    QCheckBox *ItalicCheck = nullptr, *BoldCheck = nullptr, *BlinkChk = nullptr, *UndCheck = nullptr,
              *OverChk = nullptr, *StrCheck = nullptr;
    QLineEdit *ColorEd = nullptr, *BgColorEd = nullptr;
    QPushButton *ColorBtn = nullptr, *BgColorBtn = nullptr;
    QGroupBox *BlockGrp = nullptr;
    QGroupBox *TextGrp = nullptr;   // alignment, indent, spacing, face and style of the text
    QCheckBox *LeftChk = nullptr, *TopChk = nullptr, *WidthChk = nullptr, *HeightChk = nullptr;
    QSpinBox *LeftSpn = nullptr, *TopSpn = nullptr, *WidthSpn = nullptr, *HeightSpn = nullptr;
    QComboBox *LeftT = nullptr, *TopT = nullptr, *WidthT = nullptr, *HeightT = nullptr;
    QCheckBox *PadLeftChk = nullptr, *PadRightChk = nullptr, *PadTopChk = nullptr, *PadBtnChk = nullptr;
    QSpinBox *PadLeftSpn = nullptr, *PadRightSpn = nullptr, *PadTopSpn = nullptr, *PadBtnSpn = nullptr;
    QComboBox *PadLeftT = nullptr, *PadRightT = nullptr, *PadTopT = nullptr, *PadBtnT = nullptr;
    QCheckBox *BorderChk = nullptr;
    QComboBox *BorderBox = nullptr;
    QCheckBox *AbsoluteChk = nullptr;
    QComboBox *PositionBox = nullptr;
    QCheckBox *UnvisChk = nullptr, *opacityChk = nullptr;
    // Document-level page
    QCheckBox *ElChk = nullptr;
    QComboBox *ElBox = nullptr;
    QRadioButton *ClassChk = nullptr, *IDChk = nullptr;
    QLineEdit *ClassEd = nullptr, *IDEd = nullptr;
    QPushButton *AddBtn = nullptr, *ClearBtn = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QCheckBox *ToStyleChk = nullptr;
    // File page
    QLineEdit *CSSFileEd = nullptr;
    QPushButton *BrowseBtn = nullptr;
    QCheckBox *ImportChk = nullptr, *CopyChk = nullptr;
    QPushButton *ViewSrcBtn = nullptr;
    // Buttons
    QPushButton *CancelBtn = nullptr, *HelpBtn = nullptr, *BackBtn = nullptr, *NextBtn = nullptr, *PreviewBtn = nullptr;

    bool DocLevelMode = false;
    QString StyleText;
    bool CloseWhenBuilt = false;

    // Presets the element for an embedding dialog: the element box holds tag,
    // BlockLevel is set, and the element controls are disabled.
    void SetElement(const QString &tag, bool block);
    TCssDeclInput DeclInput() const;
    QString BuildDeclarations() const;
    // The reference to the file page's file; empty after an error or a
    // declined overwrite (the user was told).
    QString BuildExternalLink(bool doCopy);

    void NextClick();
    void BackClick();
    void DefineClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Finish();
    void PreviewClick();
    void BrowseClick();

    IDialogHost *host_;
};
