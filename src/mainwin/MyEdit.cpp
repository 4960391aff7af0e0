#include "mainwin/MyEdit.h"
#include "platform/CharsetDecl.h"
#include "platform/FileIO.h"

#include "platform/Prompt.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciprinter.h>
#include <QAccessibleWidget>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QKeyEvent>
#include <QMarginsF>
#include <algorithm>

namespace {

// QScintilla's accessible object counts every character from the start of
// the text to the caret whenever the caret moves or the view updates, which
// makes a large document slow to work in near its end. Qt makes one for
// every editor that is shown, used or not: while no assistive technology is
// active an editor gets a plain one instead.
QAccessibleInterface *plainAccessible(const QString &className, QObject *object) {
    if (className == QLatin1String("TMyEdit") && object && object->isWidgetType() && !QAccessible::isActive())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::EditableText);
    return nullptr;
}

}   // namespace

TMyEdit::TMyEdit(QWidget *parent, const EditorLook &look) : QsciScintilla(parent), look_(look) {
    static const bool plainAccessibleInstalled = (QAccessible::installFactory(plainAccessible), true);
    Q_UNUSED(plainAccessibleInstalled);
    setUtf8(true);
    setEolMode(EolUnix);
    setIndentationsUseTabs(false);   // TAB key and indents insert spaces
    setIndentationWidth(0);   // indent by the tab width
    SendScintilla(SCI_SETPASTECONVERTENDINGS, 1);
    // Change notifications for text only: highlighting a large file would
    // otherwise send one for every block it styles.
    SendScintilla(SCI_SETMODEVENTMASK, static_cast<unsigned long>(SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT |
                                                                  SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE));
    SendScintilla(SCI_SETSCROLLWIDTH, 1);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1);
    // Only text that is shown is highlighted: the lines in view as they are
    // painted and, when they lie far beyond what is styled, the text up to
    // them in idle time. Styling everything in idle time instead would lex a
    // large page whole after opening it and again after every edit near its
    // top.
    SendScintilla(SCI_SETIDLESTYLING, static_cast<unsigned long>(SC_IDLESTYLING_TOVISIBLE));
    applyLook();
    TimeStamp = Now();

    connect(this, &QsciScintilla::textChanged, this, [this] { TimeStamp = Now(); });
    connect(this, &QsciScintilla::cursorPositionChanged, this, [this](int, int) { checkStatus(); });
    connect(this, &QsciScintilla::modificationChanged, this, [this](bool) { checkStatus(); });
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int) { checkStatus(); });
    checkStatus();
}

TMyEdit::~TMyEdit() {
    // The lexer has no parent: detach it, then free it.
    setLexer(nullptr);
    delete lexer_;
}

// ---------------------------------------------------------------------------
// Text

QByteArrayView TMyEdit::documentView() const {
    const long len = SendScintilla(SCI_GETLENGTH);
    const auto *p = reinterpret_cast<const char *>(SendScintilla(SCI_GETCHARACTERPOINTER));
    return QByteArrayView(p, qsizetype(len));
}

void TMyEdit::loadDocument(const DocumentDecoder &decoder) {
    // The text goes in without change notifications: for each piece
    // QScintilla would copy it and make text of it for accessibility, which
    // for a large file costs more time and memory than the load itself.
    const long mask = SendScintilla(SCI_GETMODEVENTMASK);
    SendScintilla(SCI_SETMODEVENTMASK, 0UL);
    SendScintilla(SCI_SETUNDOCOLLECTION, 0UL);
    SendScintilla(SCI_CLEARALL);
    SendScintilla(SCI_ALLOCATE, static_cast<unsigned long>(decoder.Utf8Size() + 1));
    decoder.Decode([this](const char *p, qsizetype n) { SendScintilla(SCI_APPENDTEXT, uintptr_t(n), p); });
    SendScintilla(SCI_SETMODEVENTMASK, static_cast<unsigned long>(mask));
    SendScintilla(SCI_SETUNDOCOLLECTION, 1UL);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETSAVEPOINT);
    SendScintilla(SCI_GOTOPOS, 0UL);
    emit textChanged();
    emit linesChanged();
}

QString TMyEdit::DocumentText() const { return DecodeUtf8(documentView()); }

void TMyEdit::SetDocumentText(const QString &text) {
    const QByteArray utf8 = text.toUtf8();
    SendScintilla(SCI_SETTARGETRANGE, 0UL, SendScintilla(SCI_GETLENGTH));
    SendScintilla(SCI_REPLACETARGET, uintptr_t(utf8.size()), utf8.constData());
    SendScintilla(SCI_GOTOPOS, 0);
    checkStatus();
}

// ---------------------------------------------------------------------------
// Load and save

TMyEdit::DiskState TMyEdit::diskState(const QString &fileName, const QByteArray &bytes) {
    const QFileInfo info(fileName);
    if (!info.isFile()) return {};
    return {fileName, info.size(), info.lastModified().toMSecsSinceEpoch(), qHash(QByteArrayView(bytes), 0)};
}

bool TMyEdit::stillAsLastLoadedOrSaved(const QString &fileName) const {
    if (disk_.path.isEmpty() || disk_.path != fileName) return false;
    const QFileInfo info(fileName);
    if (!info.isFile() || info.size() != disk_.size || info.lastModified().toMSecsSinceEpoch() != disk_.modified)
        return false;
    QByteArray bytes;
    return ReadWholeFile(fileName, bytes) && diskState(fileName, bytes) == disk_;
}

bool TMyEdit::LoadFromFile(const QString &fileName) {
    QByteArray bytes;
    if (!ReadWholeFile(fileName, bytes)) {
        ShowError(QStringLiteral("Ошибка при загрузке файла ") + fileName);
        return false;
    }
    disk_ = diskState(fileName, bytes);
    {
        const DocumentDecoder decoder(bytes);
        loadDocument(decoder);
        format_ = decoder.Format();
    }
    fileName_ = fileName;
    TimeStamp = Now();
    // A reload: the backup follows the file as it now is.
    if (backupOf_ == fileName && !writeBackup(bytes)) DeleteBackup();
    checkStatus();
    return true;
}

bool TMyEdit::SaveToFile(bool keepState) {
    if (fileName_.isEmpty()) return false;
    // A page begun in a blank tab has no file to keep the encoding of: one
    // whose head declares UTF-8 is written in UTF-8, as the browser will
    // read it (and as the file then opens again).
    if (disk_.path.isEmpty() && format_.encoding == DocEncoding::Cp1251 && DeclaresUtf8(documentView()))
        format_.encoding = DocEncoding::Utf8;
    const EncodedDocument out = EncodeDocumentUtf8(documentView(), format_, fileType_ == 0);
    if (!out.ok) {
        ShowError(UnencodableMessage(fileName_, out.bad));
        return false;
    }
    // A file that already holds these bytes is left as it is, date and all.
    {
        const WriteFailureLog log;
        if (!WriteDocumentFile(fileName_, out.bytes)) {
            ShowError(SaveErrorMessage(fileName_, log.Of(fileName_)));
            return false;
        }
    }
    disk_ = diskState(fileName_, out.bytes);
    if (!keepState) {
        setModified(false);
        // "No" on close must bring back this save, not an older state. A
        // backup that cannot follow is dropped rather than left stale.
        if (backupOf_ == fileName_ && !writeBackup(out.bytes)) DeleteBackup();
    }
    TimeStamp = Now();
    checkStatus();
    return true;
}

// ---------------------------------------------------------------------------
// Backup copy

bool TMyEdit::writeBackup(const QByteArray &bytes) {
    return !backupOf_.isEmpty() && WriteNarrowCopyOf(backupOf_, DocumentBackupName(backupOf_), bytes);
}

bool TMyEdit::MakeBackup() {
    if (fileName_.isEmpty() || !MakeNarrowCopyOf(fileName_, DocumentBackupName(fileName_))) return false;
    backupOf_ = fileName_;
    return true;
}

void TMyEdit::TakeFileName(const QString &fileName) {
    if (fileName == fileName_) return;
    if (!backupOf_.isEmpty() && backupOf_ == fileName_) {
        const QString from = DocumentBackupName(backupOf_), to = DocumentBackupName(fileName);
        if (!IsSameFile(from, to)) {
            QFile::remove(to);
            QFile::rename(from, to);
        }
        backupOf_ = fileName;
    }
    if (disk_.path == fileName_) disk_.path = fileName;
    fileName_ = fileName;
}

bool TMyEdit::RestoreBackup() {
    QByteArray bytes;
    if (backupOf_.isEmpty() || !ReadWholeFile(DocumentBackupName(backupOf_), bytes)) return false;
    if (!stillAsLastLoadedOrSaved(backupOf_)) {
        // Another program's changes are not overwritten.
        ShowMessage(QStringLiteral("Файл ") + backupOf_ +
                    QStringLiteral(" изменен другой программой; резервная копия не восстановлена."));
        return false;
    }
    // The file that still holds the backup's bytes (the usual "No": nothing
    // was written since) is left as it is.
    if (!WriteDocumentFile(backupOf_, bytes)) return false;
    disk_ = diskState(backupOf_, bytes);
    return true;
}

bool TMyEdit::DeleteBackup() {
    if (backupOf_.isEmpty()) return false;
    const bool removed = QFile::remove(DocumentBackupName(backupOf_));
    backupOf_.clear();
    return removed;
}

// ---------------------------------------------------------------------------
// Look

void TMyEdit::applyLook() {
    if (lexer_) {
        StyleLexer(*lexer_, fileType_, look_);
        setLexer(lexer_);
        // No fold margin is shown: spare the lexers the fold levels.
        SendScintilla(SCI_SETPROPERTY, "fold", "0");
        SendScintilla(SCI_SETPROPERTY, "fold.html", "0");
    } else {
        // Without a lexer QScintilla leaves styling to the container, which
        // never styles: idle styling would then run for as long as the
        // program does. The null lexer marks all text plain; it takes the
        // style bytes to be plain already, so those a lexer before it left
        // are cleared.
        setLexer(nullptr);
        SendScintilla(SCI_SETLEXER, static_cast<unsigned long>(SCLEX_NULL));
        SendScintilla(SCI_STARTSTYLING, 0UL, 0L);
        SendScintilla(SCI_SETSTYLING, static_cast<unsigned long>(SendScintilla(SCI_GETLENGTH)), 0L);
    }
    ApplyEditorLook(*this, look_);
}

void TMyEdit::recolor(int start, int) {
    // QScintilla styles the whole text here (when a lexer is attached, for
    // one), which for a large file is most of a second spent on lines nobody
    // may look at. Styling restarts at start instead and goes on as the text
    // is shown.
    start = std::max(0, start);
    if (start < SendScintilla(SCI_GETENDSTYLED)) SendScintilla(SCI_STARTSTYLING, static_cast<unsigned long>(start), 0L);
    viewport()->update();
}

void TMyEdit::SetFileType(int fileType) {
    QsciLexer *old = lexer_;
    lexer_ = CreateLexer(fileType, nullptr);
    fileType_ = fileType;
    applyLook();
    delete old;
}

void TMyEdit::SetLook(const EditorLook &look) {
    look_ = look;
    applyLook();
}

// ---------------------------------------------------------------------------
// Caret and editing commands

// Positions are counted in characters; Scintilla's own counting keeps this
// fast on very long lines.
int TMyEdit::CaretX() const {
    const long pos = SendScintilla(SCI_GETCURRENTPOS);
    const long start = SendScintilla(SCI_POSITIONFROMLINE, SendScintilla(SCI_LINEFROMPOSITION, pos));
    return int(SendScintilla(SCI_COUNTCHARACTERS, static_cast<unsigned long>(start), pos)) + 1;
}

int TMyEdit::CaretY() const { return int(SendScintilla(SCI_LINEFROMPOSITION, SendScintilla(SCI_GETCURRENTPOS))) + 1; }

void TMyEdit::SetCaretXY(int x, int y) {
    long line = y > 0 ? y - 1 : CaretY() - 1;
    const long column = x > 0 ? x - 1 : CaretX() - 1;
    line = std::clamp(line, 0L, std::max(0L, SendScintilla(SCI_GETLINECOUNT) - 1));
    const long start = SendScintilla(SCI_POSITIONFROMLINE, line);
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, line);
    long pos = start;
    if (column > 0) {
        // Beyond the text of the line the caret stops at its end.
        pos = SendScintilla(SCI_POSITIONRELATIVE, static_cast<unsigned long>(start), column);
        if (pos <= start || pos > end) pos = end;
    }
    SendScintilla(SCI_GOTOPOS, static_cast<unsigned long>(pos));
    checkStatus();
}

void TMyEdit::GotoLine(int line) { SetCaretXY(1, std::max(1, line)); }

void TMyEdit::MoveCaretBy(int dx, int dy) { SetCaretXY(std::max(1, CaretX() + dx), std::max(1, CaretY() + dy)); }

namespace {
// The lines a block command works on: the lines of the selection (one that
// ends at the start of a line leaves that line out), or the caret's line.
void blockLines(const QsciScintilla &e, int *from, int *to) {
    const long selStart = e.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    const long selEnd = e.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
    long first = e.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, selStart);
    long last = e.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, selEnd);
    if (last > first && e.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, last) == selEnd) --last;
    *from = int(first);
    *to = int(last);
}
}   // namespace

void TMyEdit::BlockIndent() {
    int from = 0, to = 0;
    blockLines(*this, &from, &to);
    beginUndoAction();
    for (int l = from; l <= to; ++l) indent(l);
    endUndoAction();
}

void TMyEdit::BlockUnindent() {
    int from = 0, to = 0;
    blockLines(*this, &from, &to);
    beginUndoAction();
    for (int l = from; l <= to; ++l) unindent(l);
    endUndoAction();
}

bool TMyEdit::PrintDocument(QsciPrinter &printer) {
    // A plain copy of the text: printed without highlighting, black on white.
    QsciScintilla plain;
    plain.setUtf8(true);
    plain.setEolMode(EolUnix);
    plain.setFont(look_.Font());
    plain.setColor(Qt::black);
    plain.setPaper(Qt::white);
    plain.setTabWidth(look_.tabWidth > 0 ? look_.tabWidth : 4);
    const QByteArrayView text = documentView();
    plain.SendScintilla(SCI_APPENDTEXT, uintptr_t(text.size()), text.data());

    printer.setDocName(fileName_);
    printer.setWrapMode(QsciScintilla::WrapWord);
    printer.setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
    return printer.printRange(&plain) != 0;
}

// ---------------------------------------------------------------------------
// Input

QByteArray TMyEdit::fromMimeData(const QMimeData *source, bool &rectangular) const {
    return IndentTabsToSpaces(QsciScintilla::fromMimeData(source, rectangular));
}

void TMyEdit::keyPressEvent(QKeyEvent *e) {
    // Line breaking: a space typed beyond the right edge starts a new line.
    if (look_.breakLine && look_.rightEdge > 0 && !isReadOnly() && e->text() == QLatin1String(" ") &&
        CaretX() > look_.rightEdge)
        replaceSelectedText(QStringLiteral("\n"));
    QsciScintilla::keyPressEvent(e);
    checkStatus();
}

void TMyEdit::checkStatus() {
    const Status now{CaretX(), CaretY(), isModified(), overwriteMode()};
    if (now == status_) return;
    status_ = now;
    emit StatusChanged();
}
