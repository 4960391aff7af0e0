#pragma once
// The table wizard: a TABLE around the selection of the active document,
// built from the dialog's settings (table_core.h). Its second page, GridPan,
// holds the cell texts, typed or imported from a CSV file.
#include "markupdlg/table_core.h"
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTableWidget;
class IDialogHost;
class TUnit;

class TTableForm : public QDialog {
    Q_OBJECT
public:
    explicit TTableForm(IDialogHost *host);

    QSpinBox *WidthSpn = nullptr;
    QComboBox *WidthBox = nullptr;
    QSpinBox *HeightSpn = nullptr;
    QComboBox *HeightBox = nullptr;
    QComboBox *AlignBox = nullptr;
    QSpinBox *ColSpn = nullptr;
    QCheckBox *ColHeadChk = nullptr;
    QSpinBox *RowSpn = nullptr;
    QCheckBox *RowHeadChk = nullptr;
    QCheckBox *StrictSizeChk = nullptr;
    QCheckBox *ColsChk = nullptr;
    QCheckBox *LogicChk = nullptr;
    QRadioButton *NoCaptR = nullptr;
    QRadioButton *HighCaptR = nullptr;
    QRadioButton *LowCaptR = nullptr;
    QLineEdit *CaptionEd = nullptr;
    QSpinBox *SpacingSpn = nullptr;
    QSpinBox *PaddingSpn = nullptr;
    QCheckBox *EmptyChk = nullptr;
    QLineEdit *BgColorEd = nullptr;
    QPushButton *ColorBtn = nullptr;
    QSpinBox *BorderSpn = nullptr;
    QLineEdit *BgPicFnEd = nullptr;
    QPushButton *PicBtn = nullptr;
    QCheckBox *CSSChk = nullptr;
    QPushButton *GridBtn = nullptr;
    QCheckBox *UseDataChk = nullptr;
    QStackedWidget *Pages = nullptr;
    QWidget *GridPan = nullptr;
    QTableWidget *Grid = nullptr;
    QPushButton *LoadBtn = nullptr;
    QPushButton *OkBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    QPushButton *HelpBtn = nullptr;

    int GridCols = 0;
    int GridRows = 0;
    TUnit *EditorUnit = nullptr;
    bool InProject = false;
    QString DocFileName;

    void ComputeGridSize();
    // Inserts the table; false when the background picture step was refused.
    bool BuildTable();
    bool PrepareBackground();
    // The dialog's settings as the generator takes them.
    TTableSettings Settings() const;
    // Reads a CSV file into the grid (asks before enlarging it).
    void ImportCsv(const QString &fileName);

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool languageApplied_ = false;
    void OkClick();
    void CancelClick();
    void ShowGridPage();
    void ColorClick();
    void PicClick();
    void LoadClick();

    IDialogHost *host_;
};
