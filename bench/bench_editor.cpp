// Opening a large HTML page in a document tab: read, decode, load transform,
// editor text and highlighting of the whole text; and the parts on their own.
// Runs on Qt's offscreen platform when no display is set.
#include <benchmark/benchmark.h>
#include "mainwin/DocumentText.h"
#include "mainwin/MyEdit.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr qsizetype kPageBytes = 20 * 1024 * 1024;

// A generated Windows-1251 page of about kPageBytes: indented with TABs,
// tags with attributes, entities, comments, Cyrillic text and a script.
QByteArray makePage() {
    QByteArray block;
    block += "\t<div class=\"item\" id=\"row\">\r\n";
    block += "\t\t<!-- \xEA\xEE\xEC\xEC\xE5\xED\xF2\xE0\xF0\xE8\xE9 -->\r\n";
    block += "\t\t<p align=\"left\">\xCF\xF0\xE8\xE2\xE5\xF2, &laquo;\xEC\xE8\xF0&raquo; &amp; "
             "<b>bold</b> <a href=\"page.html\">link</a></p>\r\n";
    block += "\t\t<table border=\"0\"><tr><td width=\"50%\">cell</td><td>    four spaces</td></tr></table>\r\n";
    block += "\t\t<script type=\"text/javascript\">var x = 1; if (x > 0) { x = 'str'; }</script>\r\n";
    block += "\t</div>\r\n";
    QByteArray page = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n<HTML><BODY>\r\n";
    page.reserve(kPageBytes + block.size() + 64);
    while (page.size() < kPageBytes) page += block;
    page += "</BODY></HTML>\r\n";
    return page;
}

struct PageFile {
    QTemporaryDir dir;
    QString path;
    QByteArray bytes;
    PageFile() : path(dir.path() + "/big.html"), bytes(makePage()) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    }
};

PageFile &page() {
    static PageFile p;
    return p;
}

void colouriseAll(TMyEdit &ed) { ed.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L); }

// What the user waits for: a new tab's editor, the HTML lexer, the file
// loaded and every line highlighted.
void BM_OpenHtmlHighlighted(benchmark::State &state) {
    const QString path = page().path;
    for (auto _ : state) {
        TMyEdit ed;
        ed.SetFileType(0);
        if (!ed.LoadFromFile(path)) state.SkipWithError("load failed");
        colouriseAll(ed);
        if (ed.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED) != ed.SendScintilla(QsciScintillaBase::SCI_GETLENGTH))
            state.SkipWithError("not highlighted to the end");
    }
    state.SetBytesProcessed(state.iterations() * page().bytes.size());
}
BENCHMARK(BM_OpenHtmlHighlighted)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The same with the file type chosen after the load (the text is set aside
// while the lexer is attached).
void BM_OpenHtmlHighlightedTypeAfterLoad(benchmark::State &state) {
    const QString path = page().path;
    for (auto _ : state) {
        TMyEdit ed;
        if (!ed.LoadFromFile(path)) state.SkipWithError("load failed");
        ed.SetFileType(0);
        colouriseAll(ed);
        if (ed.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED) != ed.SendScintilla(QsciScintillaBase::SCI_GETLENGTH))
            state.SkipWithError("not highlighted to the end");
    }
    state.SetBytesProcessed(state.iterations() * page().bytes.size());
}
BENCHMARK(BM_OpenHtmlHighlightedTypeAfterLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// What the user sees first: the tab opened and its first screen highlighted;
// the rest is highlighted as it is scrolled to.
void BM_OpenHtmlFirstScreen(benchmark::State &state) {
    const QString path = page().path;
    for (auto _ : state) {
        TMyEdit ed;
        if (!ed.LoadFromFile(path)) state.SkipWithError("load failed");
        ed.SetFileType(0);
        const long end = ed.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 100UL);
        ed.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, end);
        benchmark::DoNotOptimize(ed.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED));
    }
    state.SetBytesProcessed(state.iterations() * page().bytes.size());
}
BENCHMARK(BM_OpenHtmlFirstScreen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Reading and filling the editor without a lexer.
void BM_LoadPlain(benchmark::State &state) {
    const QString path = page().path;
    for (auto _ : state) {
        TMyEdit ed;
        if (!ed.LoadFromFile(path)) state.SkipWithError("load failed");
    }
    state.SetBytesProcessed(state.iterations() * page().bytes.size());
}
BENCHMARK(BM_LoadPlain)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Decoding and the load transform alone.
void BM_DecodeAndTransform(benchmark::State &state) {
    const QByteArray &bytes = page().bytes;
    for (auto _ : state) {
        DecodedDocument doc = DecodeDocumentFile(bytes);
        benchmark::DoNotOptimize(doc.text.size());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_DecodeAndTransform)->Unit(benchmark::kMillisecond)->UseRealTime();

// Saving the page back (save transform, encoding, write).
void BM_Save(benchmark::State &state) {
    TMyEdit ed;
    if (!ed.LoadFromFile(page().path)) state.SkipWithError("load failed");
    ed.SetFileName(page().dir.path() + "/saved.html");
    for (auto _ : state)
        if (!ed.SaveToFile()) state.SkipWithError("save failed");
    state.SetBytesProcessed(state.iterations() * page().bytes.size());
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
