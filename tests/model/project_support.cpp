#include "project_support.h"
#include "utilities/qorStr.h"
#include <functional>

FakeProjectHost::Editor *FakeProjectHost::AddEditor(const QString &fileName, int unitIndex, int rootIndex,
                                                    bool modified) {
    editors.push_back(std::make_unique<Editor>(Editor{fileName, unitIndex, rootIndex, modified}));
    return editors.back().get();
}

QStringList FakeProjectHost::TreeLines() const {
    QStringList out;
    std::function<void(const Node *, int)> walk = [&](const Node *parent, int depth) {
        for (const auto &n : nodes) {
            if (n->parent != parent) continue;
            out << QString(depth * 2, QLatin1Char(' ')) + n->text + QStringLiteral(" [%1]").arg(n->image);
            walk(n.get(), depth + 1);
        }
    };
    walk(nullptr, 0);
    return out;
}

FakeProjectHost::Editor *FakeProjectHost::EditorFor(int unitIndex, int rootIndex) const {
    for (const auto &e : editors)
        if (e->unitIndex == unitIndex && e->rootIndex == rootIndex) return e.get();
    return nullptr;
}

void FakeProjectHost::ClearProjectTree() {
    ++treeClears;
    nodes.clear();
}

TProjNode FakeProjectHost::AddProjectNode(TProjNode parent, TProjNodeKind kind, const QString &text, void *object,
                                          int imageIndex) {
    nodes.push_back(std::make_unique<Node>(Node{static_cast<Node *>(parent), kind, text, object, imageIndex}));
    return nodes.back().get();
}

TProjEditor FakeProjectHost::GetEditor(int index) {
    return index >= 0 && size_t(index) < editors.size() ? editors[size_t(index)].get() : nullptr;
}

TProjEditor FakeProjectHost::FindEditorByFileName(const QString &fileName) {
    for (const auto &e : editors)
        if (e->fileName == fileName) return e.get();
    return nullptr;
}

TProjEditor FakeProjectHost::FindEditorForUnit(int unitIndex, int rootIndex) { return EditorFor(unitIndex, rootIndex); }

void FakeProjectHost::GetEditorUnit(TProjEditor editor, int &unitIndex, int &rootIndex) {
    auto *e = static_cast<Editor *>(editor);
    unitIndex = e->unitIndex;
    rootIndex = e->rootIndex;
}

void FakeProjectHost::SetEditorUnit(TProjEditor editor, int unitIndex, int rootIndex) {
    auto *e = static_cast<Editor *>(editor);
    e->unitIndex = unitIndex;
    e->rootIndex = rootIndex;
}

bool FakeProjectHost::IsEditorModified(TProjEditor editor) { return static_cast<Editor *>(editor)->modified; }

bool FakeProjectHost::OpenFileInTab(const QString &fileName, int unitIndex, int rootIndex) {
    openedFiles << fileName;
    if (throwAtTabs >= 0 && int(editors.size()) >= throwAtTabs) throw std::runtime_error("Too many tabs");
    if (failingFiles.contains(fileName)) return false;
    AddEditor(fileName, unitIndex, rootIndex);
    return true;
}

void FakeProjectHost::AddMessage(const QString &text, const QString &fileName, int caretX, int caretY, int unitIndex,
                                 int rootIndex) {
    messages << Message{text, fileName, caretX, caretY, unitIndex, rootIndex};
}

TDateTime FixedNow() { return EncodeDate(2024, 3, 15) + EncodeTime(10, 20, 30); }

void ProjectTest::SetUp() {
    prompt = std::make_shared<ScriptedPrompt>();
    oldPrompt_ = SetPrompt(prompt);
    SetClock([] { return FixedNow(); });
    ResetProjectEnv();
    ProjectEnv().Backups = false;
    SetProjectHost(&host);
}

void ProjectTest::TearDown() {
    CloseProject();
    SetProjectHost(nullptr);
    SetClock({});
    ResetProjectEnv();
    SetPrompt(oldPrompt_);
}

std::unique_ptr<TProjectRoot> MakeRoot(const QString &alias, int type, const QString &dir, bool uploaded) {
    auto r = std::make_unique<TProjectRoot>();
    r->RootAlias = alias;
    r->RootType = type;
    r->RootDir = dir;
    r->Uploaded = uploaded;
    return r;
}

std::unique_ptr<TUnit> MakeUnit(const QString &name, const QString &dir, const QString &subDir, int type) {
    auto u = std::make_unique<TUnit>();
    u->Name = name;
    u->Dir = dir;
    u->SubDir = subDir;
    u->UnitType.TypeIndex = type;
    return u;
}

TUnit *AddUnitTo(TProject &p, int rootIndex, const QString &name, const QString &dir, const QString &subDir,
                 int type) {
    TProjectRoot *r = p.GetRoot(rootIndex);
    auto u = MakeUnit(name, dir, subDir, type);
    u->FilePath = AddSlash(r->FullFolder) + AddSlash(dir) + AddSlash(subDir) + name;
    TUnit *raw = u.get();
    return p.AddUnit(u, r) ? raw : nullptr;
}
