#pragma once
// TMyEdit: the editor of one document tab. It holds the document's file name,
// project item and root indices, time stamp and format (encoding, line ends,
// indentation), loads and saves the file by the rules of
// platform/DocumentText.h, keeps the backup copy "<file>.~tmp" while the
// document is open, and highlights by file type (mainwin/Lexers.h).
//
// Text in the editor: UTF-8 inside Scintilla, lines separated by LF. Typing
// TAB indents with spaces; pasted and dropped text has the TABs of its
// leading white space turned into spaces. Caret coordinates of this class
// are 1-based: CaretX is the column (characters), CaretY the line.
//
// Highlighting happens as text is shown, up to the lines in view (in idle
// time when they lie far beyond what is styled), never for the whole text at
// once (also not when the file type changes); a text without highlighting is
// styled plain by Scintilla's null lexer, so idle styling ends. SCN_MODIFIED
// reports text changes only (insert and delete, before and after), not
// styling, and none while a file is loaded. Dropped files arrive as
// SCN_URIDROPPED.
#include "platform/DocumentText.h"
#include "mainwin/Lexers.h"
#include "model/UnitPlace.h"
#include "platform/Codec.h"
#include "platform/DateTime.h"
#include <Qsci/qsciscintilla.h>

class QsciPrinter;

class TMyEdit : public QsciScintilla {
    Q_OBJECT
public:
    explicit TMyEdit(QWidget *parent = nullptr, const EditorLook &look = DefaultEditorLook());
    ~TMyEdit() override;

    // The project item the document is (both -1 outside a project).
    int UnitIndex = -1;
    int RootIndex = -1;
    // The moment the tab last agreed with the file on disk: set to now on
    // load, on save and on every edit; the main window also sets it.
    TDateTime TimeStamp = 0;

    // Full path of the document; empty for a new blank tab.
    const QString &FileName() const { return fileName_; }
    void SetFileName(const QString &fileName) { fileName_ = fileName; }
    // Another name of the same file (through a link, another spelling): the
    // backup and what is known of the file on disk go with the name.
    void TakeFileName(const QString &fileName);
    TUnitPlace Place() const { return {.Root = RootIndex, .Unit = UnitIndex}; }
    void SetPlace(TUnitPlace place) {
        RootIndex = place.Root;
        UnitIndex = place.Unit;
    }
    bool IsProjectDocument() const { return !Place().IsNone(); }

    // How the document is saved: as it was loaded; new documents are
    // Windows-1251 with CR LF and indentation stored as TABs.
    const DocFormat &Format() const { return format_; }
    void SetFormat(const DocFormat &format) { format_ = format; }
    DocEncoding Encoding() const { return format_.encoding; }
    void SetEncoding(DocEncoding encoding) { format_.encoding = encoding; }

    // Reads the whole file and only then replaces the text (undo history
    // cleared, not modified, caret at the start); sets FileName, Format and
    // TimeStamp. When the file cannot be read: the error box "Ошибка при
    // загрузке файла " + name, false, and nothing changes.
    bool LoadFromFile(const QString &fileName);
    // Writes the text to FileName through a temporary file that replaces it;
    // when the file already holds exactly these bytes it is not touched (its
    // date stays). A character the encoding cannot hold is written as "&#N;"
    // in an HTML document (file type 0); in any other document the save
    // stops with a box naming the character. A write failure shows "Ошибка
    // при сохранении файла " + name and, on a second line, why
    // (SaveErrorMessage). That box is the failed save's only one: the
    // commands that save add none. On failure nothing is written and the document
    // stays modified. On success TimeStamp := now; unless keepState,
    // the document becomes unmodified and the backup (when one is kept)
    // takes the saved bytes. An empty FileName fails without a box (ask for a
    // name first).
    bool SaveToFile(bool keepState = false);

    // Copies the file to its backup, replacing an older one; from then on the
    // backup follows every load and every save that clears the modified flag.
    bool MakeBackup();
    // Copies the backup back over the file; false when there is none. Only
    // while the file is still the one this editor last loaded or saved (same
    // size, time and contents): a file another program has changed (or
    // removed) since is left alone, the message "Файл <name> изменен другой
    // программой; резервная копия не восстановлена." says so, and the
    // result is false. A file that already holds the backup's bytes is not
    // written at all (WriteDocumentFile): "No" to saving leaves it as it is.
    bool RestoreBackup();
    // Deletes the backup; false when there was none.
    bool DeleteBackup();
    bool HasBackup() const { return !backupOf_.isEmpty(); }

    // Highlighting by file-type index (0-9 highlighted, others plain text).
    // Changing it keeps the text, caret, undo history and modified flag.
    int FileType() const { return fileType_; }
    void SetFileType(int fileType);
    const EditorLook &Look() const { return look_; }
    void SetLook(const EditorLook &look);

    // The whole text as the editor holds it (NUL characters included).
    QString DocumentText() const;
    // Replaces the whole text as one undoable edit (the document is modified).
    void SetDocumentText(const QString &text);

    // Status facts.
    int CaretX() const;   // 1-based column
    int CaretY() const;   // 1-based line
    bool InsertMode() const { return !overwriteMode(); }

    // Editing commands (undo, redo, cut, copy, paste, select all and
    // replace-selection are QsciScintilla's own).
    bool CanUndo() const { return isUndoAvailable(); }
    bool CanRedo() const { return isRedoAvailable(); }
    // Sets the caret; a value of 0 or less keeps that coordinate. Both are
    // limited to the text.
    void SetCaretXY(int x, int y);
    void GotoLine(int line);
    // Adds dx to the caret column and dy to its line.
    void MoveCaretBy(int dx, int dy);
    // Indents or unindents the lines of the selection (or the caret's line)
    // by the tab width, as one undoable edit.
    void BlockIndent();
    void BlockUnindent();

    // Prints the text without highlighting, lines wrapped, 12 mm margins and
    // FileName as the job's title. False when nothing could be printed.
    bool PrintDocument(QsciPrinter &printer);

signals:
    // Caret position, modified flag or insert/overwrite mode changed.
    void StatusChanged();

public slots:
    // Restyles from start as the text is shown and in idle time, never the
    // whole text at once.
    void recolor(int start = 0, int end = -1) override;

protected:
    QByteArray fromMimeData(const QMimeData *source, bool &rectangular) const override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    // What the file on disk was when this editor last loaded or saved it.
    struct DiskState {
        QString path;   // empty: nothing known
        qint64 size = 0;
        qint64 modified = 0;   // ms since the epoch
        size_t hash = 0;
        bool operator==(const DiskState &) const = default;
    };
    static DiskState diskState(const QString &fileName, const QByteArray &bytes);
    bool stillAsLastLoadedOrSaved(const QString &fileName) const;

    void applyLook();
    void loadDocument(const DocumentDecoder &decoder);
    // The text as Scintilla holds it, valid until the text changes.
    QByteArrayView documentView() const;
    bool writeBackup(const QByteArray &bytes);
    void checkStatus();

    QString fileName_;
    DocFormat format_;
    DiskState disk_;
    int fileType_ = -1;
    EditorLook look_;
    QsciLexer *lexer_ = nullptr;
    QString backupOf_;   // the file whose backup is kept; empty when none

    struct Status {
        int x = 0, y = 0;
        bool modified = false, overwrite = false;
        bool operator==(const Status &) const = default;
    } status_;
};
