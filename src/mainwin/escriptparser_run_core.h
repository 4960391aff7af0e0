#pragma once
// A macro run: the lines of the console (or of a package command's macro)
// executed one after another by one interpreter, and what the command word
// of each line asks the main window to do. The console calls RunMacro with
// its text; nothing here touches a widget.
#include <QString>
#include <QStringList>

class IMacroHost;

// The lines of a macro text: CR LF, LF and CR end lines; one empty line after
// a final line break is no line of its own.
QStringList MacroLines(const QString &text);

// The parameters after "{$" of a maketag line: Mode is the first character
// as a digit, CaretBack the first character after the first "," (the first
// character again without a ","); a missing or non-digit character gives 0.
void ParseTagParams(const QString &params, int &mode, int &caretBack);

// The closing tag of an opening tag: "</NAME>" with the name from after "<"
// to the first space (or to the first ">" when that part holds a ">" or there
// is no space); "-->" for "<!--"; "?>" for a tag holding "<?".
QString ClosingTag(const QString &open);

// Runs the lines against the host's active document: nothing without one
// (returns 0), else 1. Per line, after the interpreter evaluated it:
//   cls                        the document is cleared
//   print ...                  the line is evaluated again; its value replaces the selection
//   application exit           the run ends, then the host closes the program
//   masters <keyword>          the host opens that dialog
//   editor maketag <expr>{$M,C the line is evaluated again; the tag pair goes to InsertTag
// Syntax errors show their box and the run goes on; a run-time error of the
// interpreter ends the run with an error box (no exception leaves).
int RunMacro(IMacroHost &host, const QString &text);
