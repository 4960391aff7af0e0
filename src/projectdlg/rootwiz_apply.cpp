// What the root dialog does to the project when its last page is confirmed:
// creating a root or applying the dialog to the edited one, the page
// defaults with their style sheet and background picture.
#include "platform/DateTime.h"
#include "platform/FileIO.h"
#include "platform/Prompt.h"
#include "utilities/qorStr.h"
#include "projectdlg/DialogParts.h"
#include "projectdlg/rootwiz.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

namespace {
QString CreateError(const QString &alias) {
    return QStringLiteral("Внутренняя ошибка при попытке создания корня \"") + alias + QStringLiteral("\"");
}
}   // namespace

// ------------------------------------------------------------- the root

bool TNewRootForm::CreateRoot() {
    const QString alias = DefRootNameEd->text();
    try {
        auto root = std::make_unique<TProjectRoot>();
        root->RootAlias = alias;
        root->RootType = std::max(0, DefRootTypeBox->currentIndex());
        root->RootID = project_->Num_Roots() - 1;
        root->Uploaded = UploadChk->isChecked();
        root->RootURL = WWWEd->text();
        root->FullPath = root->RootURL != project_->ProjUrl;
        root->RootDir = RootDirNameEd->text();
        root->FTPInfo = FTPInfo;
        TProjectRoot *added = root.get();
        if (!project_->AddRoot(root, false)) {
            ShowError(CreateError(alias));
            return false;
        }
        QDir().mkpath(added->FullFolder);   // a folder that cannot be made shows when files go there
        TDecoration deco = added->Decoration;
        BuildRootDecoration(deco, added->RootID);
        project_->EditRoot(*added, {.Decoration = deco});
        ResultRoot = added;
        return true;
    } catch (const std::exception &) {
        ShowError(CreateError(alias));
        return false;
    }
}

bool TNewRootForm::ApplyToRoot() {
    if (!Root->Uploaded && UploadChk->isChecked()) {
        const MsgResult answer =
            Prompt().Message(QStringLiteral("Изменить \"Загружаемый\" атрибут для всех файлов корня?"), QString(),
                             MsgIcon::Question, MsgButtons::YesNoCancel);
        if (answer == MsgResult::Cancel) return false;
        if (answer == MsgResult::Yes) SetAllPublished();
    }
    TRootEdit edit = ReadRootFields();
    if (loaded_) DropUntouchedRootFields(edit, loaded_->Root);
    const int itemsBefore = Root->NumUnits();
    const bool wasUploaded = Root->Uploaded;
    TDecoration deco = Root->Decoration;
    BuildRootDecoration(deco, Root->RootID);
    edit.Decoration = deco;
    // The whole change at once: the root is announced changed once, or not
    // at all when nothing differs.
    project_->EditRoot(*Root, edit);
    // A style sheet or picture the page defaults added to the root takes
    // its new site flag.
    if (Root->Uploaded != wasUploaded)
        for (int i = itemsBefore; i < Root->NumUnits(); ++i)
            project_->EditUnit(*Root->Units[size_t(i)], {.Published = Root->Uploaded});
    ResultRoot = Root;
    return true;
}

TRootEdit TNewRootForm::ReadRootFields() const {
    TRootEdit edit{.RootAlias = DefRootNameEd->text(),
                   .Uploaded = UploadChk->isChecked(),
                   .RootURL = WWWEd->text(),
                   .FullPath = WWWEd->text() != project_->ProjUrl,
                   .FTPInfo = FTPInfo};
    if (DefRootTypeBox->currentIndex() >= 0) edit.RootType = DefRootTypeBox->currentIndex();
    return edit;
}

void TNewRootForm::SetAllPublished() {
    if (!Root) return;
    for (const auto &unit : Root->Units) project_->EditUnit(*unit, {.Published = true});
}

// ------------------------------------------------------------- page defaults

void TNewRootForm::BuildRootDecoration(TDecoration &deco, int R) {
    TProjectRoot *root = project_->GetRoot(R);
    if (!root) return;
    const TDecoration stored = deco;
    ReadPageDefaults(deco);
    // The style sheet is looked at again when its name or the ticks that
    // ask for it changed (always for a new root); otherwise the root keeps
    // the sheet it names, even one the edit cannot show.
    const bool sheetTouched = !loaded_ || deco.StyleFile != loaded_->Decoration.StyleFile ||
                              deco.UseCSS != loaded_->Decoration.UseCSS ||
                              CSSinFileChk->isChecked() != loaded_->CSSinFile;
    if (loaded_) KeepUntouchedPageDefaults(deco, loaded_->Decoration, stored);
    if (sheetTouched) {
        AttachStyleSheet(deco, *root);
    } else {
        deco.StyleFile = stored.StyleFile;
        deco.CSSFileID = stored.CSSFileID;
    }
    AttachBackground(R);
}

void TNewRootForm::ReadPageDefaults(TDecoration &deco) const {
    // A name is stored only while its box is ticked: unticking a box (or
    // emptying its edit) clears it.
    deco.HeadIns = InsertFileName(ToHeadChk->isChecked(), ToHeadFnEd->text());
    deco.BodyIns = InsertFileName(ToBodyChk->isChecked(), ToBodyFnEd->text());
    deco.UseCSS = UseCSSChk->isChecked();
    deco.StyleFile = CSSfilenameEd->text();
    deco.DefBGPosX = std::max(0, BgHorizPosBox->currentIndex());
    deco.DefBGPosY = std::max(0, BgVertPosBox->currentIndex());
    deco.DefBGRepeat = std::max(0, BgRepeatBox->currentIndex());
    deco.TextStyle = TextColorEd->text();
    deco.DefFontName = FontNameBox->currentText();
    deco.DefFontSize = FontSzSpn->value();
    deco.DefFontSzType = FontSzBox->currentText();
    deco.BGColor = BgColorEd->text();
    deco.BGImage = BgPicFnEd->text();
    deco.LinkStyle = LinkColorEd->text();
    deco.ALinkStyle = ALinkColorEd->text();
    deco.VLinkStyle = VLinkColorEd->text();
    deco.HLinkStyle = HLinkColorEd->text();
    deco.DefLinkUnderline = UndLinkChk->isChecked();
    deco.DefHLinkRev = UndHLinkChk->isChecked();
    deco.DefBgNoScroll = BgFixChk->isChecked();
    // The texts are stored as typed, whatever their boxes say.
    deco.Keywords = KeyEd->text();
    deco.Description = DescrEd->text();

    if (LangBox->currentText() == RussianLanguageName) deco.CodePage = 1251;
    deco.CodePageName = CharsetNameBox->currentText();
    deco.CodePage = CharsetNameToCode(deco.CodePageName);
    deco.AddCharset = !AddCharsetChk->isChecked() ? 0 : CharsetOnCreateR->isChecked() ? 1 : 2;
    deco.ConvertOnFtp = ConvertOnFtpChk->isChecked();
}

void TNewRootForm::AttachStyleSheet(TDecoration &deco, TProjectRoot &root) {
    const bool writeRules = UseCSSChk->isChecked() && CSSinFileChk->isChecked();
    const TStyleSheetPlan plan = PlanStyleSheet(*project_, root, Root != nullptr, deco.StyleFile, writeRules);
    switch (plan.kind) {
    case TStyleSheetPlan::Keep: return;
    case TStyleSheetPlan::OwnItem:
        deco.CSSFileID = plan.unit->UnitIndex;
        deco.StyleFile = plan.unit->FilePath;
        return;
    case TStyleSheetPlan::ForeignItem:
        deco.CSSFileID = -2;
        deco.StyleFile = plan.path;
        return;
    case TStyleSheetPlan::AddExisting: {
        const QString added = AddFile({Root, plan.path, StyleSheetFileType, true});
        const int holder = added.isEmpty() ? -1 : project_->IndexOfRootByPath(added);
        if (holder < 0) return;   // not added: the text stays as typed
        const TUnit *unit = project_->FindUnitByPath(holder, added);
        CSSfilenameEd->setText(added);
        deco.StyleFile = added;
        // An index counts in the root's own items; another root's is -2.
        deco.CSSFileID = holder == root.RootID ? unit->UnitIndex : -2;
        return;
    }
    case TStyleSheetPlan::WriteNew:
        if (const TUnit *unit = WriteStyleSheet(root, plan.target)) {
            deco.CSSFileID = unit->UnitIndex;
            deco.StyleFile = unit->FilePath;
        }
        return;
    }
}

TUnit *TNewRootForm::WriteStyleSheet(TProjectRoot &root, const QString &target) {
    // The limit first: no file is written for an item that cannot be added.
    if (project_->CountAllUnits() >= MaxProjectUnits) {
        ShowError(TooManyUnitsMessage());
        return nullptr;
    }
    const QFileInfo info(target);
    bool write = true;
    if (info.exists() && !info.isDir()) {
        // Another file of that name: replaced only when the user says so;
        // otherwise it becomes the root's style sheet as it is.
        write = Prompt().Message(QStringLiteral("Перезаписать существующий файл ") + target + QStringLiteral("?"),
                                 QString(), MsgIcon::Warning, MsgButtons::YesNo) == MsgResult::Yes;
    }
    if (write) {
        // The sheet holds style rules, never a tag linking another sheet.
        const QString rules = BuildStyleRules(DecorValues(), true);
        const WriteFailureLog writes;
        if (!WriteWholeFile(target, StyleSheetFileBytes(rules))) {
            ShowError(SaveErrorMessage(target, writes.Of(target)));
            return nullptr;
        }
    }
    auto unit = std::make_unique<TUnit>();
    unit->Name = info.fileName();
    unit->UnitType.TypeIndex = StyleSheetFileType;
    unit->RootIndex = root.RootID;
    unit->UnitIndex = root.NumUnits();
    unit->Opened = false;
    unit->FilePath = target;
    unit->ModifiedTime = Now();
    TUnit *added = unit.get();
    return AddItem(unit, root) ? added : nullptr;
}

bool TNewRootForm::AddItem(std::unique_ptr<TUnit> &unit, TProjectRoot &root) {
    try {
        if (!project_->AddUnit(unit, &root)) return false;
    } catch (const ETooManyUnits &) {
        return false;   // the model has shown the limit
    }
    return true;
}

void TNewRootForm::AttachBackground(int R) {
    if (ExportCSSChk->isChecked()) return;
    QString picture = BgPicFnEd->text();
    if (picture.isEmpty()) return;
    int holder = project_->IndexOfRootByPath(picture);
    if (holder < 0) {
        if (!QFileInfo(picture).isFile()) return;
        picture = AddFile({project_->GetRoot(R), picture, PictureFileType, false});
        holder = picture.isEmpty() ? -1 : project_->IndexOfRootByPath(picture);
        if (holder < 0) return;
    }
    const TUnit *item = project_->FindUnitByPath(holder, picture);
    // A page in root R's own folder.
    TUnit page;
    page.RootIndex = R;
    BgPicFnEd->setText(AddURLSlash(project_->MakeRelativeLink(item, &page)) + item->Name);
}

QString TNewRootForm::AddFile(const TAddFileRequest &request) {
    if (!AddFileHook) return QString();
    return AddFileHook(this, request);
}
