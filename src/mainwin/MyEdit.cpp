#include "mainwin/MyEdit.h"
#include "platform/FileIO.h"

#include "mainwin/DocumentText.h"
#include "platform/Prompt.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciprinter.h>
#include <QFile>
#include <QKeyEvent>
#include <QMarginsF>
#include <QSignalBlocker>
#include <algorithm>

TMyEdit::TMyEdit(QWidget *parent, const EditorLook &look) : QsciScintilla(parent), look_(look) {
    setUtf8(true);
    setEolMode(EolUnix);
    setIndentationsUseTabs(false);   // TAB key and indents insert spaces
    setIndentationWidth(0);          // indent by the tab width
    SendScintilla(SCI_SETPASTECONVERTENDINGS, 1);
    // Change notifications for text only: highlighting a large file would
    // otherwise send one for every block it styles.
    SendScintilla(SCI_SETMODEVENTMASK,
                  static_cast<unsigned long>(SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT | SC_MOD_BEFOREINSERT |
                                             SC_MOD_BEFOREDELETE));
    SendScintilla(SCI_SETSCROLLWIDTH, 1);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1);
    // Highlighting goes on in idle time beyond the lines shown.
    SendScintilla(SCI_SETIDLESTYLING, static_cast<unsigned long>(SC_IDLESTYLING_ALL));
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

QByteArray TMyEdit::documentBytes() const {
    const long len = SendScintilla(SCI_GETLENGTH);
    const auto *p = reinterpret_cast<const char *>(SendScintilla(SCI_GETCHARACTERPOINTER));
    return QByteArray(p, qsizetype(len));
}

void TMyEdit::setDocumentBytes(const QByteArray &utf8) {
    SendScintilla(SCI_SETUNDOCOLLECTION, 0);
    SendScintilla(SCI_CLEARALL);
    SendScintilla(SCI_ALLOCATE, static_cast<unsigned long>(utf8.size() + 1));
    SendScintilla(SCI_APPENDTEXT, uintptr_t(utf8.size()), utf8.constData());
    SendScintilla(SCI_SETUNDOCOLLECTION, 1);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETSAVEPOINT);
    SendScintilla(SCI_GOTOPOS, 0);
}

QString TMyEdit::DocumentText() const { return QString::fromUtf8(documentBytes()); }

void TMyEdit::SetDocumentText(const QString &text) {
    const QByteArray utf8 = text.toUtf8();
    SendScintilla(SCI_SETTARGETRANGE, 0UL, SendScintilla(SCI_GETLENGTH));
    SendScintilla(SCI_REPLACETARGET, uintptr_t(utf8.size()), utf8.constData());
    SendScintilla(SCI_GOTOPOS, 0);
    checkStatus();
}

// ---------------------------------------------------------------------------
// Load and save

bool TMyEdit::LoadFromFile(const QString &fileName) {
    QByteArray bytes;
    if (!ReadWholeFile(fileName, bytes)) {
        ShowError(QStringLiteral("Ошибка при загрузке файла ") + fileName);
        return false;
    }
    DocEncoding encoding = DocEncoding::Cp1251;
    setDocumentBytes(DecodeDocumentFileUtf8(bytes, &encoding));
    fileName_ = fileName;
    encoding_ = encoding;
    TimeStamp = Now();
    // A reload: the backup follows the file as it now is.
    if (backupOf_ == fileName && !writeBackup(bytes)) DeleteBackup();
    checkStatus();
    return true;
}

bool TMyEdit::SaveToFile(bool keepState) {
    if (fileName_.isEmpty()) return false;
    const EncodedDocument out = EncodeDocumentFile(DocumentText(), encoding_, fileType_ == 0);
    if (!out.ok) {
        ShowError(UnencodableMessage(fileName_, out.bad));
        return false;
    }
    if (!WriteWholeFile(fileName_, out.bytes)) {
        ShowError(QStringLiteral("Ошибка при сохранении файла ") + fileName_);
        return false;
    }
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
    return !backupOf_.isEmpty() && WriteWholeFile(BackupFileName(backupOf_), bytes);
}

bool TMyEdit::MakeBackup() {
    QByteArray bytes;
    if (fileName_.isEmpty() || !ReadWholeFile(fileName_, bytes)) return false;
    if (!WriteWholeFile(BackupFileName(fileName_), bytes)) return false;
    backupOf_ = fileName_;
    return true;
}

bool TMyEdit::RestoreBackup() {
    QByteArray bytes;
    if (backupOf_.isEmpty() || !ReadWholeFile(BackupFileName(backupOf_), bytes)) return false;
    return WriteWholeFile(backupOf_, bytes);
}

bool TMyEdit::DeleteBackup() {
    if (backupOf_.isEmpty()) return false;
    const bool removed = QFile::remove(BackupFileName(backupOf_));
    backupOf_.clear();
    return removed;
}

// ---------------------------------------------------------------------------
// Look

void TMyEdit::applyLook() {
    // Attaching a lexer highlights the whole text at once, which for a large
    // file is most of a second spent on lines nobody may look at. The text is
    // taken out while the lexer is attached and put back unchanged, without
    // an undo step and without touching the modified flag; it is then
    // highlighted as it is shown.
    QByteArray held;
    long anchor = 0, caret = 0, topLine = 0, xOffset = 0;
    const bool hold = lexer_ && SendScintilla(SCI_GETLENGTH) > 0;
    const bool readOnly = isReadOnly();
    if (hold) {
        const QSignalBlocker quiet(this);
        if (readOnly) SendScintilla(SCI_SETREADONLY, 0UL);
        anchor = SendScintilla(SCI_GETANCHOR);
        caret = SendScintilla(SCI_GETCURRENTPOS);
        topLine = SendScintilla(SCI_GETFIRSTVISIBLELINE);
        xOffset = SendScintilla(SCI_GETXOFFSET);
        held = documentBytes();
        SendScintilla(SCI_SETUNDOCOLLECTION, 0UL);
        SendScintilla(SCI_SETTARGETRANGE, 0UL, long(held.size()));
        SendScintilla(SCI_REPLACETARGET, uintptr_t(0), "");
    }
    if (lexer_) {
        StyleLexer(*lexer_, fileType_, look_);
        setLexer(lexer_);
        // No fold margin is shown: spare the lexers the fold levels.
        SendScintilla(SCI_SETPROPERTY, "fold", "0");
        SendScintilla(SCI_SETPROPERTY, "fold.html", "0");
    } else {
        // Without a lexer QScintilla leaves styling to the container, which
        // never styles: idle styling would then run for as long as the
        // program does. The null lexer marks all text plain.
        setLexer(nullptr);
        SendScintilla(SCI_SETLEXER, static_cast<unsigned long>(SCLEX_NULL));
    }
    ApplyEditorLook(*this, look_);
    if (hold) {
        const QSignalBlocker quiet(this);
        SendScintilla(SCI_APPENDTEXT, uintptr_t(held.size()), held.constData());
        SendScintilla(SCI_SETUNDOCOLLECTION, 1UL);
        SendScintilla(SCI_SETSEL, static_cast<unsigned long>(anchor), caret);
        SendScintilla(SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(topLine));
        SendScintilla(SCI_SETXOFFSET, static_cast<unsigned long>(xOffset));
        if (readOnly) SendScintilla(SCI_SETREADONLY, 1UL);
    }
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

int TMyEdit::CaretY() const {
    return int(SendScintilla(SCI_LINEFROMPOSITION, SendScintilla(SCI_GETCURRENTPOS))) + 1;
}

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

void TMyEdit::MoveCaretBy(int dx, int dy) {
    SetCaretXY(std::max(1, CaretX() + dx), std::max(1, CaretY() + dy));
}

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
} // namespace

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
    const QByteArray bytes = documentBytes();
    plain.SendScintilla(SCI_APPENDTEXT, uintptr_t(bytes.size()), bytes.constData());

    printer.setDocName(fileName_);
    printer.setWrapMode(QsciScintilla::WrapWord);
    printer.setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
    return printer.printRange(&plain) != 0;
}

// ---------------------------------------------------------------------------
// Input

QByteArray TMyEdit::fromMimeData(const QMimeData *source, bool &rectangular) const {
    const QByteArray text = QsciScintilla::fromMimeData(source, rectangular);
    if (!text.contains('\t')) return text;
    return TabsToSpaces(QString::fromUtf8(text)).toUtf8();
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
